// The coin, bet, progress and prize arithmetic at the ends of the 32-bit range
// (and of the 64-bit inputs some rules take): held, never wrapped, never
// negative where a balance is concerned, and no overflow under UBSan.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "bonus/rules/LuckyCard.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Payout.h"

using namespace slot;

namespace {

TEST(EdgeNumbers, LineScoreAtTheLimitsOfItsInputs) {
  const struct {
    const char* label;
    int64_t lineWinSum;
    int booster, multiplier;
    int bet;
    int total;
    PayoutKind kind;
  } cases[] = {
      {"largest 64-bit sum, x10 booster", INT64_MAX, 4, 10, 100, INT32_MAX, PayoutKind::Popup},
      {"largest multiplier", 15LL * INT32_MAX, 4, INT_MAX, 100, INT32_MAX, PayoutKind::Popup},
      {"negative multiplier", 1000, 4, -10, 100, 0, PayoutKind::NoWin},
      {"negative sum", INT64_MIN, 0, 1, 100, 0, PayoutKind::NoWin},
      {"exactly the coin range", INT32_MAX, 0, 1, INT32_MAX, INT32_MAX, PayoutKind::CountUp},
      {"largest bet, no win", 0, 0, 1, INT32_MAX, 0, PayoutKind::NoWin},
      {"win of one coin on the largest bet", 1, 0, 1, INT32_MAX, 1, PayoutKind::CountUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PayoutInput in;
    in.lineWinSum = c.lineWinSum;
    in.useBoosterInt = c.booster;
    in.boosterCount = INT_MIN;  // an edited store: the count stays at 0
    in.boosterMultiplier = c.multiplier;
    in.bet = c.bet;
    const Payout p = LineScoreCalculate(in);
    EXPECT_EQ(p.total, c.total);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_GE(p.doubleUp, 0);
    if (c.booster) {
      EXPECT_EQ(p.newBoosterCount, 0);
    }
    // The count-up pays exactly the total.
    if (p.kind == PayoutKind::CountUp) {
      EXPECT_EQ(creditedTotal(p.remainder, p.step, p.ticks), p.total);
    }
  }
}

TEST(EdgeNumbers, CountUpsAndPopupsCreditExactlyTheWin) {
  for (int w : {INT32_MAX, INT32_MAX - 1, INT32_MIN, INT32_MIN + 1, -1, 0}) {
    SCOPED_TRACE(w);
    const CountUp a = WinCountUp(w), b = TwentyTickCountUp(w);
    EXPECT_EQ(creditedTotal(a.remainder, a.step, a.ticks), w);
    EXPECT_EQ(creditedTotal(b.remainder, b.step, b.ticks), w);
    for (int bet : {0, 1, INT32_MAX}) {
      const WinPopPlan p = WinPopCreate(w, bet);
      EXPECT_EQ(creditedTotal(p.remainder, p.step, p.ticks), w) << bet;
    }
  }
  EXPECT_EQ(WinPopCreate(INT32_MAX, INT32_MAX / 13).tier, WinTier::Super);
  EXPECT_EQ(WinPopCreate(INT32_MAX, INT32_MAX / 4).tier, WinTier::Big);
}

TEST(EdgeNumbers, PricesOfTheLargestPayTable) {
  PayTable pay;
  for (int n = kFirstRegular; n <= kLastRegular; ++n) {
    pay.minValue[n] = 1;
    for (int c = 0; c <= kReels; ++c) pay.prize[n][c] = INT32_MAX;  // the loader's cut
  }
  for (auto& w : pay.winPrize) w = INT32_MAX;
  EXPECT_EQ(PriceRun(pay, {9, 5}, 73).coins, int64_t{INT32_MAX} * INT32_MAX);
  const PricedRuns priced = PriceAllRuns(pay, 49);
  EXPECT_EQ(priced.coins[9][5], INT32_MAX);
  LineDataTypevector runs(kMaxLines + 1, LineDataType{9, 5});
  const LinePrizes lp = PlayLinePrizes(pay, runs, kMaxLines, 49);
  EXPECT_TRUE(lp.clamped);
  EXPECT_EQ(lp.lineWinPrize[kMaxLines], INT32_MAX);
  // Fifteen lines at the top of the coin range, through the x10 booster.
  PayoutInput in;
  in.lineWinSum = int64_t{kMaxLines} * INT32_MAX;
  in.useBoosterInt = 4;
  in.boosterCount = 1;
  in.boosterMultiplier = BoosterMultiplier(4);
  in.bet = INT32_MAX;
  EXPECT_EQ(LineScoreCalculate(in).total, INT32_MAX);
  // The ladder of this table offers no bet at all rather than overflowing.
  const LadderFigures f = MachineLadderFigures(pay, kMaxLines);
  EXPECT_EQ(TopBetLevel(f), -1);
  EXPECT_FALSE(MayUnlockNextBet(f, 1, INT32_MAX));
  EXPECT_EQ(OfferedBetCount(f, {INT32_MAX, INT32_MIN, -1}), 0);
}

TEST(EdgeNumbers, ProgressBetsAndPrizesAtTheEnds) {
  EXPECT_EQ(GrownRequirement(0, INT64_MAX), uint32_t{kCoinMax});
  EXPECT_EQ(GrownRequirement(UINT32_MAX, INT64_MAX), UINT32_MAX);
  EXPECT_EQ(GrownRequirement(12000, INT64_MIN), 12000u);
  EXPECT_EQ(LadderBet(kMaxBets - 1), LadderBet(kMaxBets + 1000));  // held past the coin range
  EXPECT_GT(LadderBet(kMaxBets - 1), kCoinMax);
  EXPECT_EQ(bonus::LuckyCardPrize(bonus::kLargestCardTotal, INT32_MAX), INT32_MAX);
  EXPECT_EQ(bonus::LuckyCardPrize(INT32_MAX, INT32_MIN), INT32_MIN);  // cut, not wrapped
  EXPECT_EQ(bonus::LuckyCardPrize(0, INT32_MAX), 0);
  EXPECT_FALSE(GambleFits(INT64_MAX, 3));
  EXPECT_FALSE(GambleFits(0, -1));
  EXPECT_TRUE(GambleFits(INT64_MAX, 0));
  // A credit of any prize never makes a balance negative or wrap it.
  for (int balance : {INT32_MIN, -1, 0, 1, INT32_MAX})
    for (int64_t amount : {INT64_MIN, int64_t{INT32_MIN}, int64_t{-1}, int64_t{0}, int64_t{INT32_MAX}, INT64_MAX}) {
      const CoinCredit c = CreditCoins(balance, amount);
      EXPECT_GE(c.balance, 0) << balance << " + " << amount;
      EXPECT_LE(c.balance, kCoinMax) << balance << " + " << amount;
      EXPECT_EQ(int64_t{balance} + c.credited, c.balance) << balance << " + " << amount;
    }
}

}  // namespace
