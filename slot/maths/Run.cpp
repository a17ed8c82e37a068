/*
 * Turns the summed totals of a run into averages, spreads and rates per paid spin, with money in
 * units of the bet. Each return component is worked out from its own sum and sum of squares, so
 * the single spins need not be kept.
 */
#include "slot/maths/Run.h"

#include <cmath>

namespace slot {
namespace {

// With unit 2, two spins paying 0 and 4 coins give mean 1 and variance 8 - 4 = 4, doubled to 8 by
// n/(n-1), so sd is about 1.41 bets.
void meanAndSd(const Moments& m, uint64_t n, double unit, double& mean, double& sd) {
  const long double dn = static_cast<long double>(n);
  const long double mu = static_cast<long double>(m.sum) / dn;
  const long double sq = static_cast<long double>(m.sumSq) / dn;
  long double var = sq - mu * mu;
  // Rounding can leave a tiny negative when the spins hardly differ, and its square root would be
  // NaN.
  if (var < 0) var = 0;
  if (n > 1) var *= dn / (dn - 1);
  mean = static_cast<double>(mu / unit);
  sd = static_cast<double>(std::sqrt(var) / unit);
}

}  // namespace

RunFigures ComputeFigures(const SessionTotals& t, int bet) {
  RunFigures f;
  const uint64_t n = t.paidSpins;
  // Every division below relies on this; the caller gets all zeros.
  if (n == 0 || bet <= 0) return f;
  const double unit = static_cast<double>(bet);
  const double root = std::sqrt(static_cast<double>(n));
  double sd = 0;
  meanAndSd(t.line, n, unit, f.lineRtp, sd);
  f.lineStdErr = sd / root;
  f.lineCi95 = 1.96 * f.lineStdErr;
  meanAndSd(t.freeSpin, n, unit, f.freeSpinRtp, sd);
  f.freeSpinCi95 = 1.96 * sd / root;
  meanAndSd(t.bonusGame, n, unit, f.bonusRtp, sd);
  f.bonusCi95 = 1.96 * sd / root;
  // Must stay the last of these calls, since the deviation and volatility below read the sd it
  // leaves.
  meanAndSd(t.total, n, unit, f.totalRtp, sd);
  f.totalCi95 = 1.96 * sd / root;
  f.stdDevPerSpin = sd;
  f.volatilityIndex = 1.65 * sd;
  f.hitFrequency = static_cast<double>(t.hits) / n;
  f.freeSpinTriggerRate = static_cast<double>(t.freeSpinTriggers) / n;
  f.meanFreeSpinsPerTrigger =
      t.freeSpinTriggers ? static_cast<double>(t.freeSpinsAwarded) / t.freeSpinTriggers : 0.0;
  f.bonusRate = static_cast<double>(t.bonusGames) / n;
  f.largestWinBets = static_cast<double>(t.largestWin) / unit;
  const uint64_t drawn = t.paidSpins + t.freeSpinsPlayed + t.sessions;
  f.forcedLossShare = static_cast<double>(t.forcedLosses) / drawn;
  return f;
}

}  // namespace slot
