// The bet table in the store: first-launch keys, the every-start read, and
// the play screen's guard against an empty table.
#include "PlayAreaTestSupport.h"
#include "slot/rules/BetLadder.h"

namespace {

class BetTable : public playtest::PlayFixture {
 protected:
  // Plays a later start of the game: with the first-launch flag off and the vector emptied first,
  // BetPrize afterwards holds only what PrepareBetTable put there.
  void reread() {
    isFirstTimeSetData = false;
    BetPrize.clear();
    PrepareBetTable();
  }
};

TEST_F(BetTable, TheFirstLaunchWritesTheFirstFiveBetsAndZerosUpToFifty) {
  EXPECT_EQ(BetPrize, (std::vector<int>{100, 200, 500, 1000, 1500}));
  for (int i = 5; i <= 50; ++i) EXPECT_EQ(store::getInt(store::key("BetPrize_%d", i)), 0) << i;
  EXPECT_TRUE(store::has("BetPrize_50"));
  EXPECT_FALSE(store::has("BetPrize_51"));
}

TEST_F(BetTable, EveryStartReadsUpToTheFirstZeroAndStopsBeforeABetPastTheTop) {
  struct Case {
    const char* what;
    std::vector<int> stored;  // BetPrize_0.. (the rest 0)
    size_t offered;
  } cases[] = {
      {"a zero at index 3", {100, 200, 500, 0, 1500}, 3},
      {"grown by level-ups", {100, 200, 500, 1000, 1500, 3000, 6000}, 7},
      {"a bet past the coin range", {100, 200, 500, 1000, 1500, 3000, 2000000000}, 6},
      {"a negative bet", {100, -5, 500}, 1},
  };
  for (const Case& c : cases) {
    // All 51 keys are written for each case, so nothing of a longer table survives into a shorter
    // one: the third case stores seven bets, the fourth only three.
    for (int i = 0; i <= 50; ++i)
      store::setInt(store::key("BetPrize_%d", i), i < int(c.stored.size()) ? c.stored[i] : 0);
    reread();
    EXPECT_EQ(BetPrize.size(), c.offered) << c.what;
    // Reading must leave alone what it does not offer. In the first case three bets are offered,
    // yet BetPrize_4, behind the zero, must still hold 1500.
    EXPECT_EQ(store::getInt(store::key("BetPrize_%d", int(c.stored.size()) - 1)), c.stored.back())
        << c.what << ": nothing stored is erased";
  }
}

TEST_F(BetTable, AScreenOpenedWithoutATableGetsTheFirstLaunchBets) {
  for (int i = 0; i <= 50; ++i) store::setInt(store::key("BetPrize_%d", i), 0);
  // Both the store and the vector are empty before open(), so neither gives the screen a bet to
  // start with.
  BetPrize.clear();
  auto s = open();
  EXPECT_EQ(BetPrize, (std::vector<int>{100, 200, 500, 1000, 1500}));
  EXPECT_EQ(store::getInt("BetPrize_4"), 1500);
  EXPECT_EQ(s.betLabel()->getString(), "100");
}

}  // namespace
