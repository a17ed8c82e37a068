// The server's answers read into plain values: strings only, types checked
// before every read, any body at all.
#include <gtest/gtest.h>

#include <string>

#include "startup/ServerAnswers.h"

using namespace startup;

// Feeds literal bodies to the two readers and checks which optional members come back filled. A
// member that is missing, not a string or, for a number, empty stays without a value, which keeps
// it apart from a real 0. Here afterDayAdShow is absent and stays unset, and the extra member
// "other" changes nothing.
TEST(ServerAnswers, GameDataTakesThePresentStringMembers) {
  const auto a = ReadGameDataAnswer(
      R"({"gamedata":{"nextRewardAdTime":"7","nextMiniSpinTime":"45","totalFullAdShowPerDay":"30",)"
      R"("numberOfSpinAdShow":"12"},"other":1})");
  EXPECT_EQ(a.nextRewardAdTime, 7);
  EXPECT_EQ(a.nextMiniSpinTime, 45);
  EXPECT_EQ(a.totalFullAdShowPerDay, 30);
  EXPECT_EQ(a.numberOfSpinAdShow, 12);
  EXPECT_FALSE(a.afterDayAdShow.has_value());
}

TEST(ServerAnswers, UserMembersReadAsTheGameTakesThem) {
  const auto a = ReadUserAnswer(
      R"({"user":{"unique_id":"srv42","totalCoin":"","totalGems":"abc","gameLevel":" 12x",)"
      R"("gameLevelProgTotal":"-5","globalWinAmount":"4294967295","booster2x":"1","booster10x":"9",)"
      R"("mission":"{\"Mission_1\":{}}"}})");
  EXPECT_TRUE(a.hasUser);
  EXPECT_EQ(a.uniqueId, "srv42");
  EXPECT_FALSE(a.totalCoin.has_value());  // empty: left as it is
  EXPECT_EQ(a.totalGems, 0);              // no digits: 0
  EXPECT_EQ(a.gameLevel, 12);
  EXPECT_EQ(a.gameLevelProgTotal, -5);
  EXPECT_FALSE(a.gameLevelProgCalculation.has_value());
  // 4294967295 is beyond int, so the result stops at 2147483647, the largest int, instead of
  // wrapping to -1.
  EXPECT_EQ(a.globalWinAmount, 2147483647);
  // Slots 0 to 3 hold 2x, 3x, 5x and 10x; the body leaves out 3x and 5x, so slots 1 and 2 stay
  // unset.
  EXPECT_EQ(a.boosters[0], 1);
  EXPECT_FALSE(a.boosters[1].has_value());
  EXPECT_FALSE(a.boosters[2].has_value());
  EXPECT_EQ(a.boosters[3], 9);
  EXPECT_EQ(a.mission, "{\"Mission_1\":{}}");
}

TEST(ServerAnswers, MembersThatAreNotStringsAreSkipped) {
  const auto g = ReadGameDataAnswer(
      R"({"gamedata":{"nextRewardAdTime":5,"nextMiniSpinTime":true,"totalFullAdShowPerDay":null,)"
      R"("numberOfSpinAdShow":{"v":"1"},"afterDayAdShow":["1"]}})");
  // An optional used as a condition tells whether it holds a value, so even a member read as 0
  // would fail this check.
  EXPECT_FALSE(g.nextRewardAdTime || g.nextMiniSpinTime || g.totalFullAdShowPerDay || g.numberOfSpinAdShow ||
               g.afterDayAdShow);
  const auto u = ReadUserAnswer(
      R"({"user":{"unique_id":123,"totalCoin":5,"totalGems":[],"gameLevel":{},"gameLevelProgTotal":false,)"
      R"("gameLevelProgCalculation":null,"globalWinAmount":1.5,"booster2x":2,"booster3x":"","mission":{}}})");
  // hasUser depends on the user object being there, even when none of its members can be used.
  EXPECT_TRUE(u.hasUser);
  EXPECT_FALSE(u.uniqueId || u.totalCoin || u.totalGems || u.gameLevel || u.gameLevelProgTotal ||
               u.gameLevelProgCalculation || u.globalWinAmount || u.boosters[0] || u.boosters[1] || u.mission);
}

TEST(ServerAnswers, MissionNullOrMissingKeepsTheStoredRecord) {
  EXPECT_FALSE(ReadUserAnswer(R"({"user":{"mission":null}})").mission.has_value());
  EXPECT_FALSE(ReadUserAnswer(R"({"user":{}})").mission.has_value());
  // Unlike an empty number, an empty mission counts as present.
  EXPECT_EQ(ReadUserAnswer(R"({"user":{"mission":""}})").mission, "");
}

TEST(ServerAnswers, BodiesWithoutTheObjectReadAsAnswersWithoutIt) {
  // 100000 nested arrays can exhaust the stack of a parser that recurses once per level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& body :
       {std::string(""), std::string("<html>502</html>"), std::string("[{\"user\":{\"totalCoin\":\"1\"}}]"),
        std::string("\"user\""), std::string("{\"user\":\"abc\"}"), std::string("{\"user\":[1]}"),
        std::string("{\"user\":{\"totalCoin\":\"1\"}"), std::string("{\"gamedata\":null}"), deep,
        "{\"user\":" + deep + ",\"gamedata\":" + deep + "}"}) {
    const auto u = ReadUserAnswer(body);
    const auto g = ReadGameDataAnswer(body);
    EXPECT_FALSE(u.hasUser) << body.substr(0, 60);
    // One body has a readable totalCoin but lacks its last closing brace; the value must not
    // survive from the broken text.
    EXPECT_FALSE(u.totalCoin.has_value()) << body.substr(0, 60);
    EXPECT_FALSE(g.nextRewardAdTime.has_value()) << body.substr(0, 60);
  }
}
