/*
 * Draws reel outcomes from seeded generators and checks them three ways: rules that must hold on
 * each sampled grid, frequencies over the whole sample, and exact replay of the draw stream. The
 * grids are indexed by reel 1 to 5 and row 0 to 2. The tests share the sample size and the reel
 * lookup but no generator, so each one can run alone. The strip test at the end repeats the
 * planner's draws by hand, which ties the order of its steps to the expected result.
 */
#include <gtest/gtest.h>

#include <random>

#include "slot/rules/Outcome.h"
#include "slot/rules/Paylines.h"

using namespace slot;

namespace {

// The 0.006 tolerance in the share test depends on this size: sqrt(0.4 * 0.6 / 200000) is about
// 0.0011, and five times that is 0.0055. A smaller sample needs a wider tolerance.
constexpr int kDraws = 200000;

// Answers per reel, not per cell, so a symbol shown twice on one reel still counts as one reel.
bool reelHas(const Grid& g, int reel, int sym) {
  return g[reel][0] == sym || g[reel][1] == sym || g[reel][2] == sym;
}

TEST(Outcome, OpeningGridIsTheFixedOne) {
  const int expected[5][3] = {{12, 1, 7}, {2, 1, 11}, {12, 2, 1}, {12, 7, 12}, {7, 2, 2}};
  for (int reel = 1; reel <= 5; ++reel)
    for (int row = 0; row < 3; ++row) EXPECT_EQ(kOpeningGrid[reel][row], expected[reel - 1][row]);
}

// Reels 1 to 3 hold 1 to 9, so no wild (12) can bridge a run, and reels 2 and 3 share no symbol
// with reel 1. Together these rules end each run at reel 1.
TEST(Outcome, ForcedLossNeverRunsPastReelOne) {
  std::mt19937 g(12345);
  for (int i = 0; i < kDraws; ++i) {
    Grid o{};
    ZeroScoreCreate(o, g);
    for (int reel = 1; reel <= 3; ++reel)
      for (int row = 0; row < 3; ++row) ASSERT_TRUE(o[reel][row] >= 1 && o[reel][row] <= 9);
    for (int reel = 2; reel <= 3; ++reel)
      for (int row = 0; row < 3; ++row) ASSERT_FALSE(reelHas(o, 1, o[reel][row]));
    for (int reel = 4; reel <= 5; ++reel)
      for (int row = 0; row < 3; ++row) ASSERT_TRUE(o[reel][row] >= 1 && o[reel][row] <= 12);
    // Whatever rows a payline takes on reels 1 and 2, its run is 1.
    for (int r1 = 0; r1 < 3; ++r1)
      for (int r2 = 0; r2 < 3; ++r2) {
        const Payline line = {0, r1, r2, 0, 0, 0};
        ASSERT_EQ(MeasureLine(o, line).count, 1);
      }
    // With 10 and 11 kept off reels 1 to 3, just reels 4 and 5 can show them, one short of the
    // three reels a feature needs.
    ASSERT_LE(CountSymbolReels(o, kBonus), 2);
    ASSERT_LE(CountSymbolReels(o, kFreeSpin), 2);
  }
}

TEST(Outcome, ForcedLossShareByLevel) {
  struct Case {
    int level;
    double share;
  } cases[] = {{1, 0.4}, {2, 0.4}, {3, 0.6}, {40, 0.6}};
  for (const auto& c : cases) {
    // Reseeding for each case keeps its result independent of the cases before it.
    std::mt19937 g(777);
    int forced = 0;
    Grid o{};
    for (int i = 0; i < kDraws; ++i) forced += MiniScoreCreate(o, c.level, 0, g);
    // 5 standard deviations of a binomial share at this size is about 0.0055.
    EXPECT_NEAR(static_cast<double>(forced) / kDraws, c.share, 0.006) << c.level;
  }
}

TEST(Outcome, RegularOutcomeNeverShowsBonusAndFreeSpinsTogether) {
  std::mt19937 g(2024);
  int freeTriggers = 0, bonusTriggers = 0;
  for (int i = 0; i < kDraws; ++i) {
    Grid o{};
    SetNumberMethod(o, 0, g);
    const int f = CountSymbolReels(o, kFreeSpin), b = CountSymbolReels(o, kBonus);
    ASSERT_FALSE(f >= 3 && b >= 3);
    freeTriggers += f >= 3;
    bonusTriggers += b >= 3;
  }
  // Each feature alone still appears (about 8 % of regular outcomes).
  EXPECT_GT(freeTriggers, kDraws / 20);
  // Without these lower bounds the exclusion above would also pass if a feature had stopped
  // appearing; each must occur more than 10000 times.
  EXPECT_GT(bonusTriggers, kDraws / 20);
}

TEST(Outcome, DuringFreeSpinsNoRegularOutcomeReachesThreeFreeSpinReels) {
  std::mt19937 g(99);
  int limited = 0;
  for (int i = 0; i < kDraws; ++i) {
    Grid o{};
    SetNumberMethod(o, 1 + i % 20, g);
    ASSERT_LT(CountSymbolReels(o, kFreeSpin), 3);
    // After the second free-spin reel the remaining reels draw from [1, 10].
    int r11 = 0;
    for (int reel = 1; reel <= 5; ++reel) {
      // Tested before the current reel is added to r11, so the reel that brings the second 11 is
      // itself not held to the limit.
      if (r11 >= 2) {
        ++limited;
        for (int row = 0; row < 3; ++row) ASSERT_LE(o[reel][row], 10);
      }
      r11 += reelHas(o, reel, kFreeSpin);
    }
  }
  // Shows that the limited branch really ran; otherwise its assertions could pass unexecuted.
  EXPECT_GT(limited, 1000);
}

TEST(Outcome, SameSeedSameOutcomes) {
  std::mt19937 a(5), b(5);
  for (int i = 0; i < 1000; ++i) {
    Grid x{}, y{};
    MiniScoreCreate(x, 3, i % 3, a);
    MiniScoreCreate(y, 3, i % 3, b);
    ASSERT_EQ(x, y);
  }
}

// The game's stream is pinned: these outcomes were recorded from the draws one at
// a time on std::mt19937 (with this standard library's uniform distribution), so
// a change of draw order or range in the rules shows here.
TEST(Outcome, GameStreamGivesTheRecordedOutcomes) {
  std::mt19937 g(20261222);
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the cells
  int forced = 0;
  for (int i = 0; i < 5000; ++i) {
    Grid o{};
    forced += MiniScoreCreate(o, 1 + i % 4, i % 3, g);
    // Cells are folded in reel and row order, and the multiply makes position matter, so two
    // swapped cells change the hash as well.
    for (int reel = 1; reel <= 5; ++reel)
      for (int row = 0; row < 3; ++row) {
        hash ^= static_cast<uint64_t>(o[reel][row]);
        hash *= 1099511628211ull;
      }
  }
  Grid o{};
  RepeteNumberDelete(o, 2, 5, 9, 1, 9, 3, 1, g);
  EXPECT_EQ(hash, 10420164269020669130ull);
  // Levels 1 to 4 come equally often with shares 0.4, 0.4, 0.6 and 0.6, so about 2500 of 5000 are
  // expected.
  EXPECT_EQ(forced, 2475);
  EXPECT_EQ(o[3][1], 6);
  // The next raw value shows how many draws were consumed; an extra draw that left the cells above
  // unchanged would still fail here.
  EXPECT_EQ(g(), 546605136u);
}

TEST(Outcome, RepeteNumberDeleteExcludesAndNeverHangs) {
  std::mt19937 g(1);
  Grid o{};
  for (int i = 0; i < 2000; ++i) {
    // Excludes 2, 5 and 9 from the range 1 to 9 and writes reel 3, row 1, which leaves 1, 3, 4, 6,
    // 7 and 8.
    RepeteNumberDelete(o, 2, 5, 9, 1, 9, 3, 1, g);
    ASSERT_NE(o[3][1], 2);
    ASSERT_NE(o[3][1], 5);
    ASSERT_NE(o[3][1], 9);
    ASSERT_GE(o[3][1], 1);
    ASSERT_LE(o[3][1], 9);
  }
  RepeteNumberDelete(o, 4, 4, 4, 4, 4, 2, 0, g);  // nothing left to draw
  // The range 4 to 4 holds just the excluded value, so the call has to give up the exclusion to
  // return.
  EXPECT_EQ(o[2][0], 4);
}

TEST(Strips, ShownBelowNextOnTopFillersBetweenInDrawOrder) {
  std::mt19937 g(31337);
  const Grid shown = kOpeningGrid;
  const SpinCreatePlan plan = PlanSpinCreate(shown, 3, 0, g);

  // The same draws by hand, in SpinCreate's order.
  std::mt19937 h(31337);
  // Loop counts come first, then the outcome, then the fillers. Swapping any two shifts the stream
  // and breaks the comparisons.
  const ReelLoopCounts loop = DrawReelLoopCount(h);
  Grid next{};
  const bool forced = MiniScoreCreate(next, 3, 0, h);
  EXPECT_EQ(plan.reelLoopCount, loop);
  EXPECT_EQ(plan.next, next);
  EXPECT_EQ(plan.forcedLoss, forced);

  for (int reel = 1; reel <= 5; ++reel) {
    const int last = plan.reelLoopCount[reel];
    EXPECT_GE(last, kReelLoopMin[reel]);
    EXPECT_LE(last, kReelLoopMax[reel]);
    const auto& s = plan.strips[reel];
    // If last were 20, positions 0 to 2 would hold the shown rows, 3 to 17 fillers and 18 to 20
    // the next rows.
    ASSERT_EQ(static_cast<int>(s.size()), last + 1);
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(s[row], shown[reel][row]);
      EXPECT_EQ(s[last - 2 + row], next[reel][row]);
    }
    // h carries on from reel to reel, so fillers must be drawn for a whole strip before the next
    // reel starts.
    for (int pos = 3; pos < last - 2; ++pos) {
      EXPECT_EQ(s[pos], drawClosed(h, 1, 12)) << "filler " << reel << "/" << pos;
    }
  }
}

}  // namespace
