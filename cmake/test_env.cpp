// Linked into every test program: SDL runs on its dummy video and audio drivers
// unless the caller chose others.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} g_testEnvironment;
}  // namespace
