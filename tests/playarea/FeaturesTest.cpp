// Free spins, the bonus hand-over, the double-up returns and the boosters.
#include "PlayAreaTestSupport.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;
using playtest::ScriptedGame;

// Each inner list is one reel, counted from 1. No symbol occurs twice on reels 1 to 3, which hold
// 1 to 3, 4 to 6 and 7 to 9.
const slot::Grid kLosing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});
// Three bonus reels (the bonus symbol on the top row of reels 1 to 3), no line win.
const slot::Grid kBonus = GridOf({{1, 2, 10}, {4, 5, 10}, {7, 8, 10}, {1, 2, 3}, {4, 5, 6}});
// Nines across the middle row of every reel: a line win, nothing special.
const slot::Grid kNines = GridOf({{1, 9, 2}, {3, 9, 4}, {5, 9, 6}, {7, 9, 8}, {1, 9, 2}});


class Features : public PlayFixture {};

TEST_F(Features, FreeSpinSymbolsAwardFiveTenOrTwentyFreeSpinsThatCostNothing) {
  struct Case {
    int reels, award;
  } cases[] = {{3, 5}, {4, 10}, {5, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reels);
    auto s = open();
    slot::Grid g = kLosing;
    // Index 0 of a reel is replaced on the first c.reels reels only, so the case with 3 changes
    // reels 1, 2 and 3 and leaves 4 and 5 as they were.
    for (int r = 1; r <= c.reels; ++r) g[r][0] = slot::kFreeSpin;
    s.forceNext(g);
    tap(s.spin());
    // Tag 10 on the round button marks a free-spin series and tag 0 its end, so the same tag
    // serves as the start signal here and as the stop condition below.
    ASSERT_GE(until([&] { return s.spinRound()->getTag() == 10; }, 10), 0);
    EXPECT_EQ(s.freeSpins(), c.award);
    EXPECT_EQ(MissonComplateData[3], c.award);
    // The series plays itself; no coin leaves the balance, taps do nothing.
    int low = TotalCoin, spins = AdsShowSpinCounter;
    const int betIndex = s.betIndex();
    bool tapped = false;
    const double t = until(
        [&] {
          if (TotalCoin < low) ADD_FAILURE() << "a free spin cost coins";
          // The mark follows the balance upwards after a win, so a later drop is caught even when
          // the balance is still above its value at the start of the series.
          low = TotalCoin;
          // The taps wait until the spin counter has moved past its value at the award, so they
          // hit a free spin and not the paid one. They are made once, and the bet index and auto
          // tag checked after the series show that they changed nothing.
          if (!tapped && s.spinInFlight() && AdsShowSpinCounter > spins) {
            tap(s.betPlus());
            tap(s.spin());
            tap(s.autoBtn());
            tapped = true;
            EXPECT_EQ(s.spin()->getOpacity(), 254) << "no quick stop during free spins";
            EXPECT_EQ(s.modeLabel()->getString(), "Free");
          }
          return s.spinRound()->getTag() == 0 && !s.spinInFlight();
        },
        600);
    ASSERT_GE(t, 0) << "stalled with " << s.freeSpins() << " free spins left; " << s.state();
    // Only the first grid is forced. What the free spins land on is left open, so the count is
    // checked as a minimum and not as an exact number.
    EXPECT_GE(AdsShowSpinCounter - spins, c.award);
    EXPECT_EQ(s.betIndex(), betIndex);
    EXPECT_EQ(s.autoBtn()->getTag(), 0);
    closeScreen();
  }
}

TEST_F(Features, TheBonusGameResultIsBoostedAndCountedUpAndZeroCreditsNothing) {
  struct Case {
    int result;     // what the game hands back
    int booster;    // engaged kind, 0 = none
    int expected;   // coins credited
  } cases[] = {{0, 0, 0}, {730, 0, 730}, {500, 2, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    auto s = open();
    int stake = -1;
    // The scripted game uses DoubleWInPrize in both directions: it holds the stake on entry and
    // the result on return. The callback writes to the local stake by reference, so it has to run
    // within this pass of the loop.
    PlayArea::pushedScreens().bonusGame = ScriptedGame(true, [&stake, c] {
      stake = DoubleWInPrize;
      DoubleWInPrize = c.result;
    });
    if (c.booster) {
      tap(s.boosterBtn());
      advance(0.5);
      tap(s.boosterUse(c.booster));
      advance(0.6);
      tap(s.boosterClose());
      advance(1.0);
    }
    s.forceNext(kBonus);
    const int before = TotalCoin;
    const int64_t wins = GlobalWinTotal;
    tap(s.spin());
    ASSERT_GE(until([&] { return !s.spinInFlight(); }, 20), 0);
    EXPECT_EQ(stake, 100) << "the stake is the bet";
    // Each case expects exactly 1, so the counter has to start from zero for every case.
    EXPECT_EQ(MissonComplateData[5], 1);
    advance(2.05);  // the count-up: 20 ticks of 0.1 s
    EXPECT_EQ(TotalCoin, before - 100 + c.expected);
    EXPECT_EQ(GlobalWinTotal, wins + c.expected);
    EXPECT_EQ(s.bonusWin(), c.expected);
    EXPECT_EQ(s.winLabel()->getString(), std::to_string(c.expected));
    EXPECT_EQ(DoubleWInPrize, c.expected) << "the double-up offer: line win (none) plus the result";
    EXPECT_TRUE(s.doubleBtn()->isVisible());
    closeScreen();
  }
}

TEST_F(Features, ADoubleUpLossTakesTheStakeBackOnceAndAWinPaysTheGain) {
  struct Case {
    int factor;  // the game hands back factor x the stake
  } cases[] = {{0}, {2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    auto s = open();
    PlayArea::pushedScreens().doubleUp = ScriptedGame(false, [c] { DoubleWInPrize *= c.factor; });
    s.forceNext(kNines);
    const int before = TotalCoin;
    const int64_t wins = GlobalWinTotal;
    const int64_t win = playtest::LinePrize(s.config(), kNines, 0);
    ASSERT_GT(win, 0);
    tap(s.spin());
    ASSERT_GE(until([&] { return !s.spinInFlight(); }, 20), 0);
    advance(0.5);  // the count-up is still running: the stake is paid in full first
    ASSERT_TRUE(s.doubleBtn()->isVisible());
    tap(s.doubleBtn());
    // Two waits are needed: without the first, the second would be met at once by the play screen
    // that has not been left yet, and the result would be checked too early.
    ASSERT_GE(until([&] { return !onPlayScreen(); }, 2), 0);
    ASSERT_GE(until([&] { return onPlayScreen(); }, 2), 0);
    advance(2.5);
    EXPECT_EQ(MissonComplateData[2], 1);
    // The line win is credited first, then the difference between result and stake. A loss gives
    // win - win = 0 and leaves only the bet gone; a factor of 2 gives win + win, so twice the line
    // win remains.
    EXPECT_EQ(TotalCoin, before - 100 + c.factor * win);
    EXPECT_EQ(GlobalWinTotal, wins + c.factor * win);
    EXPECT_EQ(s.winLabel()->getString(), std::to_string(c.factor * win));
    EXPECT_EQ(s.doubleBtn()->isVisible(), c.factor > 0) << "nothing is left to gamble after a loss";
    closeScreen();
  }
}

TEST_F(Features, ABoosterWithOneLeftMultipliesOneSpinAndDisengages) {
  struct Case {
    int kind, multiplier;
    bool winning;
  } cases[] = {{2, 3, true}, {1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto s = open();
    BoosterTotal[c.kind] = 1;
    tap(s.boosterBtn());
    advance(0.5);
    ASSERT_TRUE(s.boosterPanelOpen());
    tap(s.boosterUse(c.kind));
    EXPECT_EQ(UseBoosterInt, c.kind);
    // The icon's tag carries the multiplier, not the kind: kind 2 shows 3 and kind 1 shows 2.
    EXPECT_EQ(s.boosterIcon()->getTag(), c.multiplier);
    EXPECT_TRUE(s.boosterIcon()->isVisible());
    EXPECT_EQ(BoosterTotal[c.kind], 1) << "engaging costs nothing";
    advance(0.6);
    tap(s.boosterClose());
    advance(1.0);
    const slot::Grid g = c.winning ? kNines : kLosing;
    s.forceNext(g);
    const int before = TotalCoin;
    tap(s.spin());
    ASSERT_GE(until([&] { return !s.spinInFlight(); }, 20), 0);
    advance(6.0);  // a big win counts up for 5 s
    EXPECT_EQ(TotalCoin, before - 100 + c.multiplier * playtest::LinePrize(s.config(), g, 0));
    EXPECT_EQ(BoosterTotal[c.kind], 0) << "used up, won or lost";
    EXPECT_EQ(UseBoosterInt, 0);
    EXPECT_FALSE(s.boosterIcon()->isVisible());
    EXPECT_EQ(MissonComplateData[6], 1);
    EXPECT_EQ(MissonComplateData[7], 1);
    closeScreen();
  }
}

}  // namespace
