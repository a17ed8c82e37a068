#pragma once
// What a feature with a persistent countdown shows on a frame: the mini spin
// and the free-coins offer both read their flag and countdown this way.
namespace home {

enum class CountdownPhase {
  Available,  // the flag is set: the feature may be used
  Idle,       // no countdown is stored (a length or end of 0): nothing to do
  Running,    // the end lies ahead: show the remaining time
  Ended,      // the end is reached: stop the countdown and set the flag
};

struct CountdownView {
  CountdownPhase phase;
  long long remainingMs;  // end - now while running, held to 0 .. length; else 0
};

// The flag wins over a stored countdown; a countdown counts only when both its
// length and its end are non-zero. The time shown is never negative and never
// longer than the countdown: a clock moved back (a year, or to 0) would make
// end - now longer than the countdown itself. The difference is taken in
// unsigned arithmetic, where it always fits (end > now), so no stored end
// overflows it.
constexpr CountdownView ReadCountdown(bool available, long long length, long long end, long long now) {
  if (available) return {CountdownPhase::Available, 0};
  if (length == 0 || end == 0) return {CountdownPhase::Idle, 0};
  if (now < end) {
    const unsigned long long left = static_cast<unsigned long long>(end) - static_cast<unsigned long long>(now);
    const long long shown = length < 0 ? 0 : (left < static_cast<unsigned long long>(length) ? static_cast<long long>(left) : length);
    return {CountdownPhase::Running, shown};
  }
  return {CountdownPhase::Ended, 0};
}

}  // namespace home
