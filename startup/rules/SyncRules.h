#pragma once
// The rules of the server sync that need no screen and no network: how the
// server's numbers are read, how the upload's body is written, and how long
// the second request may take.
#include <cstdint>
#include <string>

namespace startup {

// A number of the server's answer. Every value the server sends is a JSON
// string holding a decimal integer, read the way C's atoi reads it: leading
// white space, an optional sign and the leading digits count; anything else
// ends the number; no leading digits gives 0. A number beyond the 32-bit range
// stops at its end (INT32_MAX or INT32_MIN) instead of being undefined.
int AtoiLike(const std::string& text);

// One value of a form body, encoded as browsers encode forms
// (application/x-www-form-urlencoded): letters, digits and "*-._" stay, a
// space becomes '+', every other byte becomes %XX. The body carries text the
// server chose (the user id) and the mission record's JSON; written raw, an
// '&' or '=' in either would add or change fields. Any form decoder on the
// server reads back exactly the original text.
std::string FormEncode(const std::string& value);

// The names of the four booster counts in the body and in the answer
// (BoosterTotal entries 1 to 4: x2, x3, x5, x10).
inline constexpr const char* kBoosterFields[4] = {"booster2x", "booster3x", "booster5x", "booster10x"};

// What the user update uploads: the two sync flags as the store holds them
// now, the ids and the totals.
struct UserUpload {
  std::string deviceId;
  bool isUpdateOnlineData = false;
  bool isUpdateFirstTimeData = false;
  std::string userId;  // USERID
  int totalCoin = 0;
  int totalGems = 0;
  int gameLevel = 0;
  int gameLevelPrgTotal = 0;
  int gameLevelPrgcaclulation = 0;
  int64_t globalWinTotal = 0;
  int boosters[4] = {0, 0, 0, 0};  // x2, x3, x5, x10
  std::string mission;             // the stored mission record, as stored
};

// The body of the user update, its parts in this order:
//   device_id                      always
//   isUpdateFirstTimeData=1        while neither flag is set (the first upload)
//   unique_id, totalCoin (printed unsigned), totalGems, gameLevel,
//   gameLevelProgTotal, gameLevelProgCalculation, globalWinAmount (64-bit),
//   booster2x, booster3x, booster5x, booster10x, mission
//                                  while "isUpdateOnlineData" is not set: after
//                                  a successful update the next one sends the
//                                  device id alone, and the server's values
//                                  replace the local ones.
// Every value is form-encoded (FormEncode).
std::string BuildUpdateBody(const UserUpload& upload);

// The whole sync (both requests) lasts at most the HTTP client's total
// time-out, so a server that hangs holds the splash screen for that long and
// not twice as long. The second request gets what is left of it after
// `elapsedMs` since the first request was sent; 0 when nothing is left (the
// update is then not sent and the sync ends as after a failed update).
long RemainingSyncBudgetMs(long totalTimeoutMs, long elapsedMs);

}  // namespace startup
