/*
 * Follows a payline from its symbols to its prize. MeasureLine reads a run from reel 1 onwards and
 * serves as the reference for the precomputed run table. LineChack collects one run per payline
 * behind a placeholder, and PlayLinePrizes prices such a list, so payline numbers from 1 index the
 * runs and the prizes directly.
 */
#include <gtest/gtest.h>

#include "slot/rules/Paylines.h"
#include "TestGrids.h"

using namespace slot;
using slottest::kMiddle;
using slottest::middleRow;

namespace {

// mid is what the payline reads on reels 1 to 5; expected is the run's symbol number followed by
// its length.
struct RunCase {
  const char* what;
  std::array<int, 5> mid;
  LineDataType expected;
};

// Leading wilds adopt the first ordinary symbol: 12, 12, 12, 5, 7 becomes four fives and stops at
// the 7. Symbols 10 and 11 cannot be adopted, so they end a run of wilds. On reel 1 they give
// number 0, which no later symbol matches, not even the same one; wilds alone can lengthen that
// run.
TEST(LineRun, RunsWithWildSubstitution) {
  const RunCase cases[] = {
      {"plain run of 3", {4, 4, 4, 1, 4}, {4, 3}},
      {"five of a kind", {9, 9, 9, 9, 9}, {9, 5}},
      {"wilds then a 5 extend to a run of 4 fives", {12, 12, 12, 5, 7}, {5, 4}},
      {"wild in the middle keeps the run", {6, 12, 6, 12, 6}, {6, 5}},
      {"wild then free-spin symbol ends at reel 1 as wild", {12, 11, 5, 5, 5}, {12, 1}},
      {"wild then bonus symbol ends at reel 1 as wild", {12, 10, 5, 5, 5}, {12, 1}},
      {"two wilds then free-spin symbol", {12, 12, 11, 3, 3}, {12, 2}},
      {"all wilds stay wild", {12, 12, 12, 12, 12}, {12, 5}},
      {"reel 1 bonus gives number 0", {10, 10, 10, 10, 10}, {0, 1}},
      {"reel 1 free spin gives number 0; wilds still lengthen it", {11, 12, 12, 3, 3}, {0, 3}},
      {"wild after a symbol adopts nothing new", {2, 12, 3, 3, 3}, {2, 2}},
      {"no match at reel 2", {7, 8, 7, 7, 7}, {7, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MeasureLine(middleRow(c.mid), kMiddle), c.expected) << c.what;
  }
}

// The run table gives MeasureLine's run for every one of the 12^5 symbol
// sequences a payline can show, and prices a grid as the per-line sum does.
TEST(LineRun, RunTableAgreesWithMeasureLineOnEverySequence) {
  const RunTable t = BuildRunTable();
  PricedRuns priced;
  // Number 0 and short runs are priced too, although a real table may pay nothing for them. A run
  // of {0, 3} gives 3 and {5, 4} gives 5004, so a wrong symbol or length cannot hide behind an
  // equal prize.
  for (int n = 0; n <= kSymbolCount; ++n)
    for (int c = 0; c <= kReels; ++c) priced.coins[n][c] = 1000 * n + c;  // distinct per run
  const PricedRunIds ids = PriceRunIds(priced);
  const Payline line = kMiddle;
  std::array<int, 5> m{};
  long checked = 0;
  for (m[0] = 1; m[0] <= 12; ++m[0])
    for (m[1] = 1; m[1] <= 12; ++m[1])
      for (m[2] = 1; m[2] <= 12; ++m[2])
        for (m[3] = 1; m[3] <= 12; ++m[3])
          for (m[4] = 1; m[4] <= 12; ++m[4]) {
            const Grid g = middleRow(m);
            const LineDataType run = MeasureLine(g, line);
            const int64_t want = priced.coins[run.number][run.count];
            // With a single payline the sum is that line's own price, and the assertion stops at
            // the first sequence that differs.
            ASSERT_EQ(SumLinePrizes(t, ids, g, &line, 1), want)
                << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " " << m[4];
            ++checked;
          }
  // 12 * 12 * 12 * 12 * 12 is 248832, so a shortened loop is noticed.
  EXPECT_EQ(checked, 248832);
}

TEST(LineChack, PlaceholderFirstThenOneElementPerPaylineAndSpecialReels) {
  // Reels: 11 on reels 1, 2 and 4; 10 on reel 5 only.
  Grid g{};
  g[1] = {11, 4, 4};
  g[2] = {1, 4, 11};
  g[3] = {2, 4, 2};
  g[4] = {11, 11, 3};
  g[5] = {10, 5, 6};
  const std::vector<Payline> lines = {{0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 2, 2, 2, 2, 2}};
  LineDataTypevector v;
  // The middle row reads 4, 4, 4, 11, 5 and gives {4, 3}. Row 2 reads 4 and then 11, so its run
  // ends at reel 1.
  const SpecialReelCounts counts = LineChack(g, lines, v);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], (LineDataType{0, 0}));
  EXPECT_EQ(v[1], (LineDataType{4, 3}));
  EXPECT_EQ(v[2], (LineDataType{0, 1}));  // reel 1 shows 11 on the bottom row
  EXPECT_EQ(v[3], (LineDataType{4, 1}));
  // Counted by reel over all rows, whether or not a payline crosses the symbol; the two 11s on
  // reel 4 add one.
  EXPECT_EQ(counts.freeSymbolCount, 3);
  EXPECT_EQ(counts.bonusSymbolCount, 1);
}

TEST(LineChack, ShownCellsRecordRowsFromOne) {
  const SpinDataTypevector cells = ShownCells(kOpeningGrid);
  EXPECT_TRUE(cells[0].empty());
  ASSERT_EQ(cells[1].size(), 3u);
  EXPECT_EQ(cells[1][0], (SpinDataType{12, 1}));
  EXPECT_EQ(cells[1][2], (SpinDataType{7, 3}));
  EXPECT_EQ(cells[2][2], (SpinDataType{11, 3}));
  EXPECT_EQ(cells[5][1], (SpinDataType{2, 2}));
}

// Gives symbols 1 to 9 the same prizes and leaves 10 to 12 at their defaults. Each bet level has a
// different base, so picking the wrong level changes the result.
PayTable samplePay() {
  PayTable p;
  for (int n = 1; n <= 9; ++n) {
    p.minValue[n] = 3;
    p.prize[n][3] = 5;
    p.prize[n][4] = 20;
    p.prize[n][5] = 100;
  }
  p.minValue[9] = 2;  // the top symbol pays a run of 2 ... but has no "Value" 2 entry
  for (int i = 0; i < kWinPrizeLevels; ++i) p.winPrize[i] = 10 + i;
  return p;
}

TEST(LinePrizes, PricingByRunAndBetLevel) {
  const PayTable pay = samplePay();
  // Element 0 is the placeholder, so the 6 passed below counts the paylines and not the elements.
  LineDataTypevector runs = {{0, 0}, {4, 3}, {9, 2}, {12, 5}, {0, 1}, {5, 2}, {3, 5}};
  struct Case {
    int betLevel;
    // A prize is the run's table value times the base of the bet level: level 7 has base 17, so
    // three fours pay 5 * 17 = 85. Levels past the last entry use the last base, 59.
    int64_t base;
  } cases[] = {{0, 10}, {7, 17}, {49, 59}, {50, 59}, {120, 59}};
  for (const auto& c : cases) {
    const LinePrizes p = PlayLinePrizes(pay, runs, 6, c.betLevel);
    EXPECT_EQ(p.lineWinPrize[1], 5 * c.base) << c.betLevel;
    EXPECT_EQ(p.lineWinPrize[2], 0) << "MinValue reached without a matching Value pays 0";
    EXPECT_EQ(p.lineWinPrize[3], 0) << "a wild-only run never pays";
    EXPECT_EQ(p.lineWinPrize[6], 100 * c.base);
    // The run of two nines still counts as winning and is presented.
    EXPECT_EQ(p.winLineList, (std::vector<int>{1, 2, 6}));
    EXPECT_FALSE(p.clamped);
  }
}

TEST(LinePrizes, ProductBeyond32BitsIsClamped) {
  PayTable pay = samplePay();
  pay.winPrize[3] = 100000000;
  LineDataTypevector runs = {{0, 0}, {4, 5}};
  const LinePrizes p = PlayLinePrizes(pay, runs, 1, 3);
  // 100 * 100000000 is 10000000000, far above the 32-bit maximum of 2147483647.
  EXPECT_EQ(p.lineWinPrize[1], INT32_MAX);
  EXPECT_TRUE(p.clamped);
}

}  // namespace
