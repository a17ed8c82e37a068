/*
 * Turns a spin's win into the way it is shown and credited. LineScoreCalculate chooses between no
 * win, a count-up, an instant credit and a popup, and applies boosters; WinPopCreate then supplies
 * the popup's tier, timing and files. Count-ups pay a remainder at once and equal steps
 * afterwards, and creditedTotal adds these up again to show that no coin is lost to integer
 * division.
 */
#include <gtest/gtest.h>

#include "slot/rules/Payout.h"

using namespace slot;

namespace {

// Each upper limit belongs to the lower tier: at bet 100 a win of 800 is still Big and 801 is
// Mega, 1200 is still Mega and 1201 is Super.
TEST(WinPopCreate, TierBoundariesAtFourEightAndTwelveTimesTheBet) {
  struct Case {
    int win;
    WinTier tier;
    int ticks;
    double duration;
    const char* sound;
    const char* title;
  } cases[] = {
      {400, WinTier::Big, 30, 3.0, "big_win.mp3", ""},
      {800, WinTier::Big, 30, 3.0, "big_win.mp3", ""},
      {801, WinTier::Mega, 40, 4.0, "mega_win.mp3", "WInPopText_2.png"},
      {1200, WinTier::Mega, 40, 4.0, "mega_win.mp3", "WInPopText_2.png"},
      {1201, WinTier::Super, 40, 5.0, "super_win.mp3", "WInPopText_3.png"},
  };
  for (const auto& c : cases) {
    const WinPopPlan p = WinPopCreate(c.win, 100);
    EXPECT_EQ(p.tier, c.tier) << c.win;
    EXPECT_EQ(p.ticks, c.ticks) << c.win;
    EXPECT_DOUBLE_EQ(p.duration, c.duration) << c.win;
    EXPECT_STREQ(p.sound, c.sound);
    EXPECT_STREQ(p.titlePicture, c.title);
    // The ticks fill the whole duration, so Super takes 5.0 / 40 = 0.125 s per tick and Big 3.0 /
    // 30 = 0.1 s.
    EXPECT_DOUBLE_EQ(p.interval, c.duration / c.ticks);
    EXPECT_DOUBLE_EQ(p.closeAt, c.duration + 1.5);
    EXPECT_DOUBLE_EQ(p.idlePictureAt, c.duration + 1.2);
    // 801 does not divide by 40 ticks; 1 at once and 40 steps of 20 is a split that reaches it.
    EXPECT_EQ(creditedTotal(p.remainder, p.step, p.ticks), c.win) << "the whole win is credited";
  }
}

// Wins up to 20 use 10 ticks of 0.2 s and larger ones 20 ticks of 0.1 s, so both count for 2 s.
// For 47 the step is 47 / 20 = 2 and the remaining 7 is paid first.
TEST(LineScoreCalculate, PresentationByWinSize) {
  // Bet 100: a win of exactly 4 x bet opens the popup; below it counts up.
  struct Case {
    int64_t win;
    PayoutKind kind;
    int remainder, step, ticks;
    double interval;
  } cases[] = {
      {0, PayoutKind::NoWin, 0, 0, 0, 0.0},
      {15, PayoutKind::CountUp, 5, 1, 10, 0.2},
      {20, PayoutKind::CountUp, 0, 2, 10, 0.2},
      {21, PayoutKind::CountUp, 1, 1, 20, 0.1},
      {47, PayoutKind::CountUp, 7, 2, 20, 0.1},
      {399, PayoutKind::CountUp, 19, 19, 20, 0.1},
      {400, PayoutKind::Popup, 0, 0, 0, 0.0},
  };
  for (const auto& c : cases) {
    PayoutInput in;
    in.lineWinSum = c.win;
    in.bet = 100;
    const Payout p = LineScoreCalculate(in);
    EXPECT_EQ(p.kind, c.kind) << c.win;
    EXPECT_EQ(p.total, c.win);
    EXPECT_EQ(p.doubleUp, c.win);
    EXPECT_EQ(p.remainder, c.remainder) << c.win;
    EXPECT_EQ(p.step, c.step) << c.win;
    EXPECT_EQ(p.ticks, c.ticks) << c.win;
    EXPECT_DOUBLE_EQ(p.interval, c.interval);
    if (c.kind == PayoutKind::CountUp) {
      EXPECT_EQ(creditedTotal(p.remainder, p.step, p.ticks), c.win);
      // Both delays lie beyond the 2 s of counting, and the idle picture comes before the controls
      // are enabled.
      EXPECT_DOUBLE_EQ(p.enableAfter, 3.2);
      EXPECT_DOUBLE_EQ(p.idlePictureAfter, 3.0);
    }
  }
}

// Three bonus reels or, in the second part, four free-spin reels take precedence over the popup
// limit of 400.
TEST(LineScoreCalculate, FeatureSpinsCreditAtOnceAndBonusJoinsTheDoubleUpOffer) {
  PayoutInput in;
  in.lineWinSum = 5000;  // far above 4 x bet, still no popup on a feature spin
  in.bet = 100;
  in.bonusSymbolCount = 3;
  in.bonusWinPrize = 1400;
  Payout p = LineScoreCalculate(in);
  EXPECT_EQ(p.kind, PayoutKind::Instant);
  EXPECT_DOUBLE_EQ(p.enableAfter, 2.0);
  // 5000 from the lines plus the bonus prize of 1400.
  EXPECT_EQ(p.doubleUp, 6400);

  // bonusWinPrize keeps its 1400 from the first call, so the second one shows that a leftover
  // prize is ignored without a bonus.
  in.bonusSymbolCount = 2;
  in.freeSymbolCount = 4;
  p = LineScoreCalculate(in);
  EXPECT_EQ(p.kind, PayoutKind::Instant);
  EXPECT_EQ(p.doubleUp, 5000) << "the bonus prize joins the offer only after a bonus";
}

// An engaged booster is used up by each spin, won or lost, and disengages when its count reaches
// 0. Kind 0 means none is engaged: the count of 7 stays and the win is not multiplied.
TEST(LineScoreCalculate, Boosters) {
  struct Case {
    const char* what;
    int64_t lines;
    int kind, count;
    int total, newCount;
    bool consumed, disengage;
  } cases[] = {
      {"x3 with one left triples and disengages", 50, 2, 1, 150, 0, true, true},
      {"x2 with one left doubles and disengages", 70, 1, 1, 140, 0, true, true},
      {"x10 with several left stays engaged", 30, 4, 5, 300, 4, true, false},
      {"a losing spin still uses a booster", 0, 3, 2, 0, 1, true, false},
      {"a losing spin can use up the last one", 0, 1, 1, 0, 0, true, true},
      {"no booster engaged", 50, 0, 7, 50, 7, false, false},
  };
  for (const auto& c : cases) {
    PayoutInput in;
    in.lineWinSum = c.lines;
    in.bet = 100;
    in.useBoosterInt = c.kind;
    in.boosterCount = c.count;
    // The multiplier is a separate input from the kind, so the expected totals also check
    // BoosterMultiplier: 30 coins with kind 4 give 300.
    in.boosterMultiplier = BoosterMultiplier(c.kind);
    const Payout p = LineScoreCalculate(in);
    EXPECT_EQ(p.total, c.total) << c.what;
    EXPECT_EQ(p.newBoosterCount, c.newCount) << c.what;
    EXPECT_EQ(p.boosterConsumed, c.consumed) << c.what;
    EXPECT_EQ(p.disengage, c.disengage) << c.what;
  }
}

TEST(CountUps, BonusAndDoubleUpResultsCountInTwentyTicks) {
  // A double-up result of 105 on a stake of 50 gains 55: 15 at once, then 20 ticks of 2.
  const CountUp gain = TwentyTickCountUp(105 - 50);
  EXPECT_EQ(gain.remainder, 15);
  EXPECT_EQ(gain.step, 2);
  EXPECT_EQ(gain.ticks, 20);
  EXPECT_DOUBLE_EQ(gain.interval, 0.1);
  const CountUp zero = TwentyTickCountUp(0);
  EXPECT_EQ(creditedTotal(zero.remainder, zero.step, zero.ticks), 0);
  // 1 and 19 are too small for a whole step over 20 ticks and must come through the remainder; 20
  // and 21 lie on either side of an exact division.
  for (int w : {1, 19, 20, 21, 1399, 141428}) {
    const CountUp c = TwentyTickCountUp(w);
    EXPECT_EQ(creditedTotal(c.remainder, c.step, c.ticks), w) << w;
  }
}

TEST(LineScoreCalculate, TotalBeyond32BitsIsClampedNotWrapped) {
  PayoutInput in;
  in.lineWinSum = 900000000;
  in.useBoosterInt = 4;
  in.boosterCount = 3;
  in.boosterMultiplier = 10;
  in.bet = 1000000;
  const Payout p = LineScoreCalculate(in);
  // 900000000 * 10 is 9000000000. Wrapped to 32 bits it would be 410065408, a believable but wrong
  // total, so the exact maximum is checked.
  EXPECT_EQ(p.total, INT32_MAX);
  EXPECT_TRUE(p.clamped);
  EXPECT_EQ(p.kind, PayoutKind::Popup);
}

}  // namespace
