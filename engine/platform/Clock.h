#pragma once
// The wall clock in milliseconds since the Unix epoch. Normally the system
// clock; it can be shifted by an offset, started at a fixed time (then it runs
// on from there with the steady clock), or driven fully by hand for tests.
//
// Range: nowMs() is always a time a wall clock can show, from the epoch (0) to
// the last millisecond of the year 9999 (kMaxMs). Whatever offset, start or
// advance is given, the arithmetic saturates instead of overflowing and the
// result is held to that range; callers that take a time from outside (the
// runner's --clock-start) refuse values outside it with isWallClockMs().
#include <cstdint>

namespace engine {

class Clock {
 public:
  // 9999-12-31 23:59:59.999 UTC.
  static constexpr int64_t kMaxMs = 253402300799999LL;
  static constexpr bool isWallClockMs(int64_t ms) { return ms >= 0 && ms <= kMaxMs; }

  static int64_t nowMs();
  // From now on: now = ms + steady time elapsed since this call.
  static void setStart(int64_t ms);
  // System time shifted by `ms`.
  static void setOffset(int64_t ms);
  // Frozen at `ms` until advance() or another mode.
  static void setManual(int64_t ms);
  // Moves the clock forward (or back for negative `ms`) in any mode.
  static void advance(int64_t ms);
  // Back to the plain system clock.
  static void useSystem();
};

}  // namespace engine
