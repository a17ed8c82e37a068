#pragma once
// Property-list (XML) reading into a value map.
#include <string>

#include "engine/platform/Value.h"

namespace engine {

// Reads an XML property list whose root is a dictionary. A missing or malformed
// file logs one line naming the file and gives an empty map.
ValueMap readPlistFile(const std::string& path);
// The same for text already in memory; `nameForLog` names it in the log line.
ValueMap parsePlistString(const std::string& xml, const std::string& nameForLog);

}  // namespace engine
