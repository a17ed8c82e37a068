#pragma once
// The game server's two answers, read into plain values. Every value the
// server sends is a JSON string; a member that is missing, not a string, or
// (for the numbers and the user id) empty is left out. A body that is not JSON,
// or whose root is not an object, reads as an object without "gamedata" or
// "user". Types are checked before every read, so no input reaches a RapidJSON
// assertion, and parsing is iterative, so deep nesting cannot exhaust the stack.
#include <optional>
#include <string>

namespace startup {

// POST /marigold/users/gameData: {"gamedata": {...}}.
struct GameDataAnswer {
  std::optional<int> nextRewardAdTime;       // NextWatchVideoRewardAdShowTime (minutes)
  std::optional<int> nextMiniSpinTime;       // NextMiniSpinShowTime (minutes)
  std::optional<int> totalFullAdShowPerDay;  // ParDayNumberofFullAd
  std::optional<int> numberOfSpinAdShow;     // TotalNumberofSpinAfterAd
  std::optional<int> afterDayAdShow;         // TotalNumberOfDayAfterShowAd
};
GameDataAnswer ReadGameDataAnswer(const std::string& body);

// POST /marigold/users/updateUser: {"user": {...}}.
struct UserAnswer {
  bool hasUser = false;  // the root holds "user" as an object
  std::optional<std::string> uniqueId;
  std::optional<int> totalCoin;
  std::optional<int> totalGems;
  std::optional<int> gameLevel;
  std::optional<int> gameLevelProgTotal;
  std::optional<int> gameLevelProgCalculation;
  // Read as a 32-bit number; the game widens it with its sign.
  std::optional<int> globalWinAmount;
  std::optional<int> boosters[4];  // booster2x, booster3x, booster5x, booster10x
  // The mission record's text: present when "mission" is a string (an empty
  // one included); null or any other type leaves the stored record.
  std::optional<std::string> mission;
};
UserAnswer ReadUserAnswer(const std::string& body);

}  // namespace startup
