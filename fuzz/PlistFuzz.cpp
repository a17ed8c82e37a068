// Property lists from outside (level configuration, sprite sheets, particle
// descriptions) must never crash the reader, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::setLogHook([](const std::string&) {}), true);
  (void)quiet;
  engine::ValueMap m = engine::parsePlistString(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  // Walk what came back, as the game's readers do.
  size_t n = 0;
  for (const auto& kv : m) n += kv.first.size() + kv.second.asString().size() + kv.second.asMap().size();
  return n == size_t(-1);
}
