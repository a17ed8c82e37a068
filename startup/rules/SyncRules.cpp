/*
 * Reads the server's numbers and prepares the second request of the sync: its form body and its
 * time limit. BuildUpdateBody sends every value through addPart, which joins the pairs and has
 * FormEncode escape the value, so the order of the calls is the order of the fields. Nothing here
 * keeps state; each result depends on the arguments alone.
 */
#include "startup/rules/SyncRules.h"

#include <climits>

namespace startup {

int AtoiLike(const std::string& text) {
  size_t i = 0;
  // The white space of C's isspace in the "C" locale.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated in 64 bits and held at the limit, so a long run of digits
  // cannot overflow.
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the value after each digit keeps the next multiplication far inside 64 bits:
    // "2147483649" ends at 2147483647, and further digits are held there again.
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string FormEncode(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Unsigned, so that a byte above 127 still gives table indexes from 0 to 15: 0xE9 becomes %E9.
  for (unsigned char c : value) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '*' || c == '-' || c == '.' || c == '_';
    if (kept) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {
void addPart(std::string& body, const char* name, const std::string& value) {
  // An empty body marks the first field, which gets no '&' before it.
  if (!body.empty()) body += '&';
  body += name;
  body += '=';
  body += FormEncode(value);
}
}  // namespace

std::string BuildUpdateBody(const UserUpload& u) {
  std::string body;
  addPart(body, "device_id", u.deviceId);
  if (!u.isUpdateOnlineData && !u.isUpdateFirstTimeData) addPart(body, "isUpdateFirstTimeData", "1");
  if (u.isUpdateOnlineData) return body;
  addPart(body, "unique_id", u.userId);
  // Coins go out unsigned, as the server has always read them.
  addPart(body, "totalCoin", std::to_string(static_cast<uint32_t>(u.totalCoin)));
  addPart(body, "totalGems", std::to_string(u.totalGems));
  addPart(body, "gameLevel", std::to_string(u.gameLevel));
  addPart(body, "gameLevelProgTotal", std::to_string(u.gameLevelPrgTotal));
  addPart(body, "gameLevelProgCalculation", std::to_string(u.gameLevelPrgcaclulation));
  addPart(body, "globalWinAmount", std::to_string(u.globalWinTotal));
  for (int i = 0; i < 4; ++i) addPart(body, kBoosterFields[i], std::to_string(u.boosters[i]));
  addPart(body, "mission", u.mission);
  return body;
}

long RemainingSyncBudgetMs(long totalTimeoutMs, long elapsedMs) {
  if (elapsedMs < 0) elapsedMs = 0;
  // With 30000 ms in total and 12000 gone, 18000 remain; from 30000 on the result is 0, never
  // negative, which startDataGet tests for before it posts.
  return totalTimeoutMs > elapsedMs ? totalTimeoutMs - elapsedMs : 0;
}

}  // namespace startup
