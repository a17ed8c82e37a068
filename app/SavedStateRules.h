#pragma once
// Pure rules of the saved state: no store, no clock, no engine. The launch-time
// load (SavedState.cpp) and the tests use these one versions.
#include <cstdio>
#include <ctime>
#include <string>

// The day marker of a local calendar date: years since 1900, month from 0 and
// day of the month run together. Those digits alone are ambiguous for
// 11-19 February and 1-9 December (1 + 11 reads like 11 + 1), so those
// December days carry 1 instead of 0 in the last field; every other date keeps
// the plain form.
inline std::string DayMarkerKey(const std::tm& date) {
  const int tail = (date.tm_mon == 11 && date.tm_mday < 10) ? 1 : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Last_Date_%d%d%d_%d", date.tm_year, date.tm_mon, date.tm_mday, tail);
  return buf;
}

enum class Countdown { NotRunning, Running, Ended };

// A countdown from its stored length and end: it runs when both are set and
// the feature's flag says "not available"; it has ended once `now` reaches its
// end.
constexpr Countdown CountdownState(long long length, long long end, bool flag, long long now) {
  if (length == 0 || end == 0 || flag) return Countdown::NotRunning;
  return now >= end ? Countdown::Ended : Countdown::Running;
}
