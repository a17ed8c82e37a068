// Automation scripts are typed by people: any text must give commands or a
// clear error, never a crash; every command parsed is within the runner's
// limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "desktop/Options.h"
#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<desktop::ScriptCommand> commands;
  std::string error;
  if (desktop::parseScript(fuzzsupport::text(data, size), commands, error)) {
    for (const desktop::ScriptCommand& c : commands)
      if (!(c.at >= 0 && c.at <= desktop::kMaxRunSeconds) || !(c.duration >= 0) ||
          c.file.find('\0') != std::string::npos)
        std::abort();
  } else if (error.rfind("line ", 0) != 0) {
    std::abort();  // every refusal names its line
  }
  return 0;
}
