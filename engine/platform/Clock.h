#pragma once
// The wall clock in milliseconds since the Unix epoch. Normally the system
// clock; it can be shifted by an offset, started at a fixed time (then it runs
// on from there with the steady clock), or driven fully by hand for tests.
#include <cstdint>

namespace engine {

class Clock {
 public:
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
