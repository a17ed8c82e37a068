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
  long long remainingMs;  // end - now while running, else 0
};

// The flag wins over a stored countdown; a countdown counts only when both its
// length and its end are non-zero.
constexpr CountdownView ReadCountdown(bool available, long long length, long long end, long long now) {
  if (available) return {CountdownPhase::Available, 0};
  if (length == 0 || end == 0) return {CountdownPhase::Idle, 0};
  if (now < end) return {CountdownPhase::Running, end - now};
  return {CountdownPhase::Ended, 0};
}

}  // namespace home
