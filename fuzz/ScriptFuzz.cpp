// Automation scripts are typed by people: any text must give commands or a
// clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<desktop::ScriptCommand> commands;
  std::string error;
  desktop::parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error);
  return 0;
}
