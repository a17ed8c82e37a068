/*
 * Finds how far bets can grow before a single credit leaves the coin range. A pay table is first
 * reduced to plain figures, and each ladder question then asks BetFits about them. Products and
 * sums stop at 2^62, so an amount too large to compute still compares as too large.
 */
#include "slot/rules/BetLadder.h"

#include "slot/rules/Payout.h"

namespace slot {
namespace {

// a x b for non-negative factors, held at 2^62 (far above any coin amount).
int64_t satMul(int64_t a, int64_t b) {
  constexpr int64_t kFar = int64_t{1} << 62;
  if (a <= 0 || b <= 0) return 0;
  // Dividing first finds an overflow without ever making the product.
  return a > kFar / b ? kFar : a * b;
}
int64_t satAdd(int64_t a, int64_t b) {
  constexpr int64_t kFar = int64_t{1} << 62;
  return a > kFar - b ? kFar : a + b;
}

}  // namespace

LadderFigures MachineLadderFigures(const PayTable& pay, int lineTotal) {
  LadderFigures f;
  int64_t top = 0;
  for (int n = kFirstRegular; n <= kLastRegular; ++n)
    for (int c = 1; c <= kReels; ++c) {
      const int64_t m = pay.multiplier({n, c});
      top = m > top ? m : top;
    }
  for (int level = 0; level < kWinPrizeLevels; ++level)
    f.largestLinePrize[level] = satMul(pay.basePrize(level), top);
  f.lineTotal = lineTotal;
  f.largestBoosterFactor = BoosterMultiplier(4);
  return f;
}

int64_t LargestSingleCredit(const LadderFigures& f, int betLevel, int64_t bet) {
  const int64_t boost = f.largestBoosterFactor > 1 ? f.largestBoosterFactor : 1;
  const int64_t lines = satMul(satMul(f.lineTotal, f.linePrizeAt(betLevel)), boost);
  const int64_t lucky = satMul(satMul(f.luckyCardFactor, bet), boost);
  // At bet 100 with the machine's factors this is 90 x 100 x 10 = 90000.
  const int64_t offer = satAdd(lines, lucky);
  const int64_t doubled = satMul(offer, f.doubleUpFactor);
  return doubled > offer ? doubled : offer;
}

int TopBetLevel(const LadderFigures& f) {
  // Stops at the first bet that does not fit, so no gap can lie below the top.
  int top = -1;
  while (top + 1 < kMaxBets && BetFits(f, top + 1, LadderBet(top + 1))) ++top;
  return top;
}

bool MayUnlockNextBet(const LadderFigures& f, int betCount, int64_t lastBet) {
  // Bounding lastBet first keeps the doubling below within 64 bits.
  if (betCount < 1 || betCount >= kMaxBets || lastBet <= 0 || lastBet > kCoinMax) return false;
  return BetFits(f, betCount, 2 * lastBet);
}

int OfferedBetCount(const LadderFigures& f, const std::vector<int>& bets) {
  int n = 0;
  while (n < static_cast<int>(bets.size()) && n < kMaxBets && BetFits(f, n, bets[n])) ++n;
  return n;
}

}  // namespace slot
