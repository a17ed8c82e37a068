/*
 * Prints a failed assertion and aborts, or logs it and lets the caller carry on.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
#if MG_ASSERTIONS_ABORT
  std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
#else
  // The file:line key limits a check failing every frame to one log line.
  logOnce(std::string(file) + ":" + std::to_string(line), "%s:%d: assertion failed: %s: %s", file,
          line, condition, message);
#endif
}

}  // namespace engine
