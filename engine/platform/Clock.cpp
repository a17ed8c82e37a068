/*
 * Answers the current time from one mode and one base number, both guarded by the same mutex. The
 * setters choose the mode and replace the base, advance() only moves the base, and nowMs()
 * combines it with whatever clock the mode uses and limits the result to 0..kMaxMs.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

enum class Mode { System, Start, Manual };

std::mutex g_mutex;
Mode g_mode = Mode::System;
int64_t g_base = 0;  // offset (System), start (Start) or the time (Manual)
std::chrono::steady_clock::time_point g_steadyStart;

// a + b, held at the ends of int64_t instead of overflowing.
int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // An overflow needs two operands of the same sign, so the sign of b tells which end was passed:
  // INT64_MAX + 1 gives INT64_MAX.
  return b > 0 ? INT64_MAX : INT64_MIN;
}

int64_t wallClock(int64_t ms) { return ms < 0 ? 0 : (ms > Clock::kMaxMs ? Clock::kMaxMs : ms); }

int64_t systemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t Clock::nowMs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  switch (g_mode) {
    case Mode::System: return wallClock(saturatingAdd(systemMs(), g_base));
    case Mode::Start:
      return wallClock(saturatingAdd(g_base, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - g_steadyStart)
                                                 .count()));
    case Mode::Manual: return wallClock(g_base);
  }
  return wallClock(systemMs());
}

void Clock::setStart(int64_t ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_mode = Mode::Start;
  g_base = ms;
  g_steadyStart = std::chrono::steady_clock::now();
}

void Clock::setOffset(int64_t ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_mode = Mode::System;
  g_base = ms;
}

void Clock::setManual(int64_t ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_mode = Mode::Manual;
  g_base = ms;
}

void Clock::advance(int64_t ms) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The base is stored unclamped; the limit applies only when nowMs() reads it. After
  // setManual(-5000) and advance(3000) the base is -2000, so the clock still reads 0.
  g_base = saturatingAdd(g_base, ms);
}

void Clock::useSystem() { setOffset(0); }

}  // namespace engine
