/*
 * Turns a finished round into one line of JSON by appending to a single string, with no JSON
 * library. FormatRoundLine takes the timestamp text from FormatUtcTime, which splits milliseconds
 * into a day number for CivilFromDays and a remainder for the clock. Nothing is shared between
 * calls.
 */
#include "slot/rules/RoundRecord.h"

#include <cstdio>

namespace slot {

namespace {

// The proleptic Gregorian date of a day counted from 1970-01-01 (day 0), by
// whole eras of 400 years, so no calendar table and no C time functions.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  // Moves day 0 to 0000-03-01, so a leap day falls at the end of a year. Day 20809 becomes 740277:
  // era 5, doe 9792, yoe 26, doy 296, mp 9, giving 2026-12-22.
  z += 719468;
  // Division truncates towards zero, so a negative z is lowered first to round down: -1 gives era
  // -1, not 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;                                 // [0, 146096]
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);          // [0, 365]
  const int64_t mp = (5 * doy + 2) / 153;                               // [0, 11]
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

std::string FormatUtcTime(int64_t ms) {
  if (ms < 0) ms = 0;
  const int64_t secs = ms / 1000;
  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(secs / 86400, year, month, day);
  const int64_t t = secs % 86400;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<long long>(year), month,
                day, static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60), static_cast<int>(t % 60),
                static_cast<int>(ms % 1000));
  return text;
}

std::string FormatRoundLine(const RoundRecord& r) {
  auto num = [](int64_t v) { return std::to_string(v); };
  std::string s;
  s.reserve(512);
  s += "{\"time\":\"" + FormatUtcTime(r.timeMs) + "\",\"time_ms\":" + num(r.timeMs);
  s += ",\"level\":" + num(r.level) + ",\"bet\":" + num(r.bet);
  s += std::string(",\"free_spin\":") + (r.freeSpin ? "true" : "false");
  s += ",\"grid\":[";
  // Row 0 is the bottom, so counting down writes the top row first.
  for (int row = kRows - 1; row >= 0; --row) {
    s += row == kRows - 1 ? "[" : ",[";
    for (int reel = 1; reel <= kReels; ++reel) s += (reel > 1 ? "," : "") + num(r.grid[reel][row]);
    s += "]";
  }
  s += "],\"lines\":[";
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const RoundWinLine& l = r.lines[i];
    s += (i ? ",{" : "{") + std::string("\"line\":") + num(l.line) + ",\"symbol\":" + num(l.symbol) +
         ",\"run\":" + num(l.run) + ",\"prize\":" + num(l.prize) + "}";
  }
  s += "],\"booster\":" + num(r.booster) + ",\"win\":" + num(r.win);
  s += ",\"free_spins_awarded\":" + num(r.freeSpinsAwarded);
  s += ",\"bonus\":";
  s += r.bonusGame ? "{\"stake\":" + num(r.bonusStake) + ",\"result\":" + num(r.bonusResult) + "}" : "null";
  s += ",\"coins_before\":" + num(r.coinsBefore) + ",\"coins_after\":" + num(r.coinsAfter) + "}";
  return s;
}

}  // namespace slot
