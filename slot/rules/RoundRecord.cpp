#include "slot/rules/RoundRecord.h"

#include <cstdio>
#include <ctime>

namespace slot {

std::string FormatUtcTime(int64_t ms) {
  if (ms < 0) ms = 0;
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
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
