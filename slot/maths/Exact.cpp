#include "slot/maths/Exact.h"

#include <algorithm>

#include "bonus/rules/LuckyCard.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Features.h"
#include "slot/rules/Outcome.h"

namespace slot {
namespace {

constexpr int kCap = 3;  // special-reel counts are only compared with 2 and 3

// Distribution of one reel: for each row, probability of (cell symbol, flags),
// flags bit 0 = the reel shows 10, bit 1 = it shows 11. Built by enumerating the
// reel's cell combinations, each cell uniform over `allowed`.
struct ReelDist {
  std::array<std::array<std::array<double, 4>, kSymbolCount + 1>, kRows> p{};
  std::array<double, 4> flags{};
};

ReelDist enumerateReel(const std::vector<int>& allowed) {
  ReelDist d;
  const double w = 1.0 / (static_cast<double>(allowed.size()) * allowed.size() * allowed.size());
  for (int a : allowed)
    for (int b : allowed)
      for (int c : allowed) {
        const int cells[3] = {a, b, c};
        const int f = ((a == kBonus || b == kBonus || c == kBonus) ? 1 : 0) |
                      ((a == kFreeSpin || b == kFreeSpin || c == kFreeSpin) ? 2 : 0);
        for (int row = 0; row < kRows; ++row) d.p[row][cells[row]][f] += w;
        d.flags[f] += w;
      }
  return d;
}

ReelDist fixedReel(const std::array<int, 3>& cells) {
  ReelDist d;
  const int f = 0;  // a forced loss's reel 1 holds regular symbols only
  for (int row = 0; row < kRows; ++row) d.p[row][cells[row]][f] = 1.0;
  d.flags[f] = 1.0;
  return d;
}

std::vector<int> range(int low, int high, const std::array<int, 3>& except = {0, 0, 0}) {
  std::vector<int> v;
  for (int s = low; s <= high; ++s)
    if (s != except[0] && s != except[1] && s != except[2]) v.push_back(s);
  return v;
}

// The reels of one kind of outcome: reel k uses `normal[k]`, or `limited[k]`
// once two reels have shown the free-spin symbol (when limited is set).
struct Reels {
  std::array<const ReelDist*, kReels + 1> normal{};
  std::array<const ReelDist*, kReels + 1> limited{};
  const ReelDist* pick(int reel, int r11) const {
    return (r11 >= 2 && limited[reel]) ? limited[reel] : normal[reel];
  }
};

// Which final special-reel counts are redrawn.
using Redraw = bool (*)(int r10, int r11);
bool redrawRegular(int r10, int r11) { return r10 >= 3 && r11 >= 3; }
bool redrawInFree(int, int r11) { return r11 >= 3; }
bool redrawNever(int, int) { return false; }

int64_t runPrize(const PayTable& pay, int n, int c, int betLevel) {
  const LinePrize p = PriceRun(pay, {n, c}, betLevel);
  const int v = clampCoins(p.coins);
  return v > 0 ? v : 0;
}

// Alive states of a payline's run: symbol 1..9 or the wild (index 10).
constexpr int kAlive = 11;
int aliveIndex(int n) { return n == kWild ? 10 : n; }
int aliveSymbol(int i) { return i == 10 ? kWild : i; }

// E[1{the payline's run is r} x 1{kept}] for one payline, for every winning
// run id r (the others stay 0). No bet level enters: the prices come after.
using RunHits = std::array<double, kRunIds>;
RunHits lineExpectation(const PayTable& pay, const Payline& line, const Reels& reels,
                        Redraw redraw) {
  std::array<bool, kRunIds> pays{};
  for (int n = 0; n <= kSymbolCount; ++n)
    for (int c = 1; c <= kReels; ++c) pays[RunId({n, c})] = pay.wins({n, c});
  // alive[i][r10][r11]: probability that the run is alive with symbol i after the reels so far.
  double alive[kAlive][kCap + 1][kCap + 1] = {};
  // Ended runs: their probability by flags, and that of each paying run.
  double deadProb[kCap + 1][kCap + 1] = {};
  double deadHit[kRunIds][kCap + 1][kCap + 1] = {};
  auto capped = [](int v) { return v > kCap ? kCap : v; };

  const ReelDist* d1 = reels.pick(1, 0);
  for (int e = 1; e <= kSymbolCount; ++e)
    for (int f = 0; f < 4; ++f) {
      const double w = d1->p[line[1]][e][f];
      if (w == 0.0) continue;
      const int r10 = f & 1, r11 = (f >> 1) & 1;
      if (isSpecial(e))
        deadProb[r10][r11] += w;  // number 0: never pays
      else
        alive[aliveIndex(e)][r10][r11] += w;
    }

  for (int reel = 2; reel <= kReels; ++reel) {
    double nextAlive[kAlive][kCap + 1][kCap + 1] = {};
    double nextProb[kCap + 1][kCap + 1] = {};
    double nextHit[kRunIds][kCap + 1][kCap + 1] = {};
    for (int r10 = 0; r10 <= kCap; ++r10)
      for (int r11 = 0; r11 <= kCap; ++r11) {
        const ReelDist* d = reels.pick(reel, r11);
        // Ended runs only collect the new reel's flags.
        if (deadProb[r10][r11] != 0.0)
          for (int f = 0; f < 4; ++f) {
            const double w = d->flags[f];
            if (w == 0.0) continue;
            const int a = capped(r10 + (f & 1)), b = capped(r11 + ((f >> 1) & 1));
            nextProb[a][b] += deadProb[r10][r11] * w;
            for (int id = 0; id < kRunIds; ++id)
              if (deadHit[id][r10][r11] != 0.0) nextHit[id][a][b] += deadHit[id][r10][r11] * w;
          }
        for (int i = 1; i < kAlive; ++i) {
          const double pa = alive[i][r10][r11];
          if (pa == 0.0) continue;
          const int n = aliveSymbol(i);
          const int endedId = RunId({n, reel - 1});
          for (int e = 1; e <= kSymbolCount; ++e)
            for (int f = 0; f < 4; ++f) {
              const double w = d->p[line[reel]][e][f];
              if (w == 0.0) continue;
              const double q = pa * w;
              const int a = capped(r10 + (f & 1)), b = capped(r11 + ((f >> 1) & 1));
              // The same step as MeasureLine.
              int nn = -1;
              if (n == kWild && !isSpecial(e))
                nn = e;
              else if (e == n || e == kWild)
                nn = n;
              if (nn >= 0) {
                nextAlive[aliveIndex(nn)][a][b] += q;
              } else {
                nextProb[a][b] += q;
                if (pays[endedId]) nextHit[endedId][a][b] += q;
              }
            }
        }
      }
    std::copy(&nextAlive[0][0][0], &nextAlive[0][0][0] + kAlive * (kCap + 1) * (kCap + 1),
              &alive[0][0][0]);
    std::copy(&nextProb[0][0], &nextProb[0][0] + (kCap + 1) * (kCap + 1), &deadProb[0][0]);
    std::copy(&nextHit[0][0][0], &nextHit[0][0][0] + kRunIds * (kCap + 1) * (kCap + 1),
              &deadHit[0][0][0]);
  }
  RunHits kept{};
  for (int a = 0; a <= kCap; ++a)
    for (int b = 0; b <= kCap; ++b) {
      if (redraw(a, b)) continue;
      for (int id = 0; id < kRunIds; ++id) kept[id] += deadHit[id][a][b];
      for (int i = 1; i < kAlive; ++i) {
        const int id = RunId({aliveSymbol(i), kReels});
        if (pays[id]) kept[id] += alive[i][a][b];
      }
    }
  return kept;
}

// Joint distribution of the exact numbers of bonus and free-spin reels.
using Counts = std::array<std::array<double, kReels + 1>, kReels + 1>;  // [r10][r11]
Counts specialCounts(const Reels& reels) {
  Counts c{};
  c[0][0] = 1.0;
  for (int reel = 1; reel <= kReels; ++reel) {
    Counts n{};
    for (int a = 0; a <= kReels; ++a)
      for (int b = 0; b <= kReels; ++b) {
        if (c[a][b] == 0.0) continue;
        const ReelDist* d = reels.pick(reel, b);
        for (int f = 0; f < 4; ++f) n[a + (f & 1)][b + ((f >> 1) & 1)] += c[a][b] * d->flags[f];
      }
    c = n;
  }
  return c;
}

// Adds w x the expectations of outcome kind `reels` to `out`.
void addOutcome(const PayTable& pay, const std::vector<Payline>& lines, const Reels& reels,
                Redraw redraw, double w, OutcomeExpectation& out) {
  const Counts c = specialCounts(reels);
  double keptProb = 0.0;
  for (int a = 0; a <= kReels; ++a)
    for (int b = 0; b <= kReels; ++b)
      if (!redraw(a > kCap ? kCap : a, b > kCap ? kCap : b)) keptProb += c[a][b];
  // Conditioning on the kept grids: E[X | kept] = E[X 1{kept}] / P(kept).
  for (const Payline& l : lines) {
    const RunHits hits = lineExpectation(pay, l, reels, redraw);
    for (int id = 0; id < kRunIds; ++id) out.runHits[id] += w * hits[id] / keptProb;
  }
  for (int a = 0; a <= kReels; ++a)
    for (int b = 0; b <= kReels; ++b) {
      if (redraw(a > kCap ? kCap : a, b > kCap ? kCap : b)) continue;
      const double q = w * c[a][b] / keptProb;
      out.freeReels[b] += q;
      if (StartsBonusGame(b, a)) out.bonusStart += q;
    }
  out.redraw += w * (1.0 - keptProb);
}

ExactReturn::Band band(const ExactReturn& x, double q) {
  ExactReturn::Band r;
  r.forcedShare = q;
  const double p = 1.0 - q, bet = static_cast<double>(x.bet);
  // Mean prize of one lucky-card game in bets (the stake is the bet; prizes beyond
  // 32 bits are cut, which matters from bet level 18 on).
  const double bonusMean = bonus::MeanLuckyCardPrize(clampCoins(x.bet)) / bet;
  auto mix = [&](const OutcomeExpectation& reg, auto field) {
    return p * field(reg) + q * field(x.forcedLoss);
  };
  auto lineOf = [](const OutcomeExpectation& o) { return o.lineWin; };
  auto bonusOf = [](const OutcomeExpectation& o) { return o.bonusStart; };
  const double eU = mix(x.regular, lineOf) / bet, eL = mix(x.regularInFree, lineOf) / bet;
  const double bU = mix(x.regular, bonusOf), bL = mix(x.regularInFree, bonusOf);
  double tau = 0.0, alpha = 0.0;  // trigger rate and awarded spins per outcome (regular draw)
  std::array<double, kReels + 1> trig{};
  for (int k = 3; k <= kReels; ++k) {
    trig[k] = p * x.regular.freeReels[k] + q * x.forcedLoss.freeReels[k];
    tau += trig[k];
    alpha += trig[k] * FreeSpinAward(k);
  }
  // A series of N awarded spins: its first spin is drawn before the award (no
  // free-spin limit) and may award `alpha` more on average; every later spin is
  // drawn while free spins run.
  double fsLine = 0.0, fsBonus = 0.0, fsBonusGames = 0.0;
  for (int k = 3; k <= kReels; ++k) {
    const double later = FreeSpinAward(k) - 1 + alpha;
    fsLine += trig[k] * (eU + later * eL);
    fsBonusGames += trig[k] * (bU + later * bL);
  }
  fsBonus = fsBonusGames * bonusMean;
  // Per run: the paid spin's share, and the free spins' by the same series weights.
  for (int id = 0; id < kRunIds; ++id) {
    const double prize = x.runPrize[id] / bet;
    const double hU = p * x.regular.runHits[id] + q * x.forcedLoss.runHits[id];
    const double hL = p * x.regularInFree.runHits[id] + q * x.forcedLoss.runHits[id];
    r.hitsByRun[id] = hU;
    r.lineRtpByRun[id] = hU * prize;
    for (int k = 3; k <= kReels; ++k)
      r.freeSpinRtpByRun[id] += trig[k] * (hU + (FreeSpinAward(k) - 1 + alpha) * hL) * prize;
  }
  // Awards by reels: the paid spin's, and the retriggers on the first spin of its series.
  for (int k = 3; k <= kReels; ++k) r.awardsByReels[k] = trig[k] * (1.0 + tau);
  r.lineRtp = eU;
  r.freeSpinRtp = fsLine;
  r.bonusRtp = bU * bonusMean + fsBonus;
  r.totalRtp = r.lineRtp + r.freeSpinRtp + r.bonusRtp;
  r.freeSpinTriggerRate = tau * (1.0 + tau);
  r.meanFreeSpinsPerTrigger = tau > 0.0 ? alpha / tau : 0.0;
  r.bonusRate = bU + fsBonusGames;
  return r;
}

}  // namespace

ExactReturn PriceExactReturn(const ExactReturn& hits, const PayTable& pay, int betLevel) {
  ExactReturn x = hits;
  x.betLevel = betLevel;
  x.bet = LadderBet(betLevel);
  for (int id = 0; id < kRunIds; ++id)
    x.runPrize[id] = static_cast<double>(runPrize(pay, id / (kReels + 1), id % (kReels + 1), betLevel));
  for (OutcomeExpectation* o : {&x.regular, &x.regularInFree, &x.forcedLoss}) {
    o->lineWin = 0.0;
    for (int id = 0; id < kRunIds; ++id) o->lineWin += o->runHits[id] * x.runPrize[id];
  }
  x.low = band(x, 0.4);
  x.high = band(x, 0.6);
  return x;
}

ExactReturn ComputeExactReturn(const PayTable& pay, const std::vector<Payline>& lines,
                               int betLevel) {
  ExactReturn x;
  const ReelDist full = enumerateReel(range(1, 12));
  const ReelDist noFree = enumerateReel(range(1, 10));
  Reels regular, inFree;
  for (int reel = 1; reel <= kReels; ++reel) {
    regular.normal[reel] = &full;
    inFree.normal[reel] = &full;
    inFree.limited[reel] = &noFree;
  }
  addOutcome(pay, lines, regular, redrawRegular, 1.0, x.regular);
  addOutcome(pay, lines, inFree, redrawInFree, 1.0, x.regularInFree);

  // Forced loss: every reel-1 combination, then reels 2..5 uniform over what it leaves.
  const double w1 = 1.0 / (9.0 * 9.0 * 9.0);
  for (int a = 1; a <= 9; ++a)
    for (int b = 1; b <= 9; ++b)
      for (int c = 1; c <= 9; ++c) {
        const std::array<int, 3> first = {a, b, c};
        const ReelDist r1 = fixedReel(first);
        const ReelDist low = enumerateReel(range(1, 9, first));
        const ReelDist high = enumerateReel(range(1, 12, first));
        Reels forced;
        forced.normal = {nullptr, &r1, &low, &low, &high, &high};
        addOutcome(pay, lines, forced, redrawNever, w1, x.forcedLoss);
      }
  return PriceExactReturn(x, pay, betLevel);
}

}  // namespace slot
