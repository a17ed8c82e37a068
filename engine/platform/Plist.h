#pragma once
// Property-list (XML) reading into a value map.
//
// Limits, because these files may come from outside: a file larger than
// kMaxPlistBytes is not read; a DOCTYPE with an internal subset (entity
// declarations, the way to entity expansion and external entities) is refused,
// while the usual DOCTYPE line naming Apple's DTD is accepted and never
// fetched; nesting deeper than kMaxPlistDepth is refused. Each refusal is one
// log line naming the file, and the result is an empty map.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/Value.h"

namespace engine {

constexpr size_t kMaxPlistBytes = 4 * 1024 * 1024;
constexpr int kMaxPlistDepth = 256;

// What a successful read noticed without refusing the file: a key repeated in
// one dictionary (the last value is kept), named by its path from the root
// ("LineValue/3").
struct PlistReport {
  std::vector<std::string> duplicateKeys;
};

// Reads an XML property list whose root is a dictionary. A missing or malformed
// file logs one line naming the file and gives an empty map. A repeated key is
// logged once per file and path.
ValueMap readPlistFile(const std::string& path, PlistReport* report = nullptr);
// The same for text already in memory; `nameForLog` names it in the log line.
ValueMap parsePlistString(const std::string& xml, const std::string& nameForLog,
                          PlistReport* report = nullptr);

}  // namespace engine
