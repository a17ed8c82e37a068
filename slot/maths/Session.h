#pragma once
// A run of paid spins as the play screen plays them, for the simulator: the next
// outcome is drawn when a spin ends (before its evaluation, with the free spins
// left at that moment), the spin is evaluated and priced, free spins awarded by
// it are played on at no cost with their own draws and awards, and three bonus
// reels play the lucky-card game with the bet as stake. Only the rule code of
// slot/rules and bonus/rules decides anything here.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bonus/rules/LuckyCard.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Features.h"
#include "slot/rules/Outcome.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Payout.h"

namespace slot {

struct SessionParams {
  PricedRuns priced;  // PriceAllRuns of the pay table at the bet level
  PricedRunIds pricedIds{};  // the same by run id
  RunTable runs;             // BuildRunTable()
  std::array<Payline, kMaxLines> lines{};
  int lineTotal = 0;
  int gameLevel = 3;
  int betLevel = 0;
  int bet = 100;
  bool freeSpins = true;
  bool bonus = true;
  int boosterKind = 0;  // engaged for the whole run, never running out
};

// The parameters of a run on paylines `lines` and pay table `pay`.
inline SessionParams MakeSessionParams(const PayTable& pay, const std::vector<Payline>& lines,
                                       int gameLevel, int betLevel, bool freeSpins = true,
                                       bool bonusGame = true, int boosterKind = 0) {
  SessionParams p;
  p.priced = PriceAllRuns(pay, betLevel);
  p.pricedIds = PriceRunIds(p.priced);
  p.runs = BuildRunTable();
  p.lineTotal = static_cast<int>(lines.size() < kMaxLines ? lines.size() : kMaxLines);
  for (int i = 0; i < p.lineTotal; ++i) p.lines[i] = lines[i];
  p.gameLevel = gameLevel;
  p.betLevel = betLevel;
  p.bet = clampCoins(LadderBet(betLevel));
  p.freeSpins = freeSpins;
  p.bonus = bonusGame;
  p.boosterKind = boosterKind;
  return p;
}

// Sums of one component of the return, per paid spin, in coins.
struct Moments {
  int64_t sum = 0;
  unsigned __int128 sumSq = 0;
  void add(int64_t x) {
    sum += x;
    sumSq += static_cast<unsigned __int128>(static_cast<__int128>(x) * x);
  }
  void merge(const Moments& o) {
    sum += o.sum;
    sumSq += o.sumSq;
  }
};

struct SessionTotals {
  uint64_t sessions = 0;         // sessions played (each draws one outcome ahead)
  uint64_t paidSpins = 0;
  uint64_t freeSpinsPlayed = 0;
  uint64_t forcedLosses = 0;     // outcomes drawn as forced losses (all spins)
  uint64_t hits = 0;             // paid spins that returned anything
  uint64_t freeSpinTriggers = 0; // awards, retriggers included
  uint64_t freeSpinsAwarded = 0;
  uint64_t bonusGames = 0;
  uint64_t clampedWins = 0;      // spins whose total was cut to 32 bits
  int64_t largestWin = 0;        // coins returned by one paid spin with its features
  Moments line, freeSpin, bonusGame, total;

  void merge(const SessionTotals& o) {
    sessions += o.sessions;
    paidSpins += o.paidSpins;
    freeSpinsPlayed += o.freeSpinsPlayed;
    forcedLosses += o.forcedLosses;
    hits += o.hits;
    freeSpinTriggers += o.freeSpinTriggers;
    freeSpinsAwarded += o.freeSpinsAwarded;
    bonusGames += o.bonusGames;
    clampedWins += o.clampedWins;
    largestWin = std::max(largestWin, o.largestWin);
    line.merge(o.line);
    freeSpin.merge(o.freeSpin);
    bonusGame.merge(o.bonusGame);
    total.merge(o.total);
  }
};

namespace detail {

struct SpinResult {
  int64_t lineWin = 0;
  int64_t bonusWin = 0;
  int award = 0;
};

template <class URBG>
SpinResult EvaluateSpin(const SessionParams& p, const Grid& shown, URBG& g,
                        SessionTotals& t) {
  SpinResult r;
  const SpecialReelCounts special = CountSpecialReels(shown);
  const int freeCount = special.freeSymbolCount;
  const int bonusCount = special.bonusSymbolCount;
  PayoutInput in;
  in.lineWinSum = SumLinePrizes(p.runs, p.pricedIds, shown, p.lines.data(), p.lineTotal);
  in.useBoosterInt = p.boosterKind;
  in.boosterCount = p.boosterKind > 0 ? 1000000 : 0;
  in.boosterMultiplier = BoosterMultiplier(p.boosterKind);
  in.freeSymbolCount = freeCount;
  in.bonusSymbolCount = bonusCount;
  in.bet = p.bet;
  const Payout pay = LineScoreCalculate(in);
  r.lineWin = pay.total;
  t.clampedWins += pay.clamped;
  if (AwardsFreeSpins(freeCount)) {
    if (p.freeSpins) r.award = FreeSpinAward(freeCount);
  } else if (StartsBonusGame(freeCount, bonusCount) && p.bonus) {
    // The shuffle is seeded from the clock in the game; here from the run's generator.
    const uint32_t seed = static_cast<uint32_t>(drawClosed(g, 1, 2147483646));
    const int cardTotal = bonus::PlayLuckyCardGame(g, seed);
    const int64_t prize = bonus::LuckyCardPrize(cardTotal, p.bet);
    r.bonusWin = clampCoins(prize * BoosterMultiplier(p.boosterKind));
    ++t.bonusGames;
  }
  return r;
}

}  // namespace detail

// Plays `paidSpins` paid spins on generator `g`, adding to `t`.
template <class URBG>
void PlaySession(const SessionParams& p, uint64_t paidSpins, URBG& g, SessionTotals& t) {
  int freeSpinTotal = 0;
  Grid next{};
  ++t.sessions;
  t.forcedLosses += MiniScoreCreate(next, p.gameLevel, freeSpinTotal, g);
  for (uint64_t s = 0; s < paidSpins; ++s) {
    Grid shown = next;
    t.forcedLosses += MiniScoreCreate(next, p.gameLevel, freeSpinTotal, g);
    const detail::SpinResult paid = detail::EvaluateSpin(p, shown, g, t);
    int64_t fsWin = 0, bonusWin = paid.bonusWin;
    if (paid.award > 0) {
      ++t.freeSpinTriggers;
      t.freeSpinsAwarded += paid.award;
    }
    freeSpinTotal += paid.award;
    while (freeSpinTotal > 0) {
      --freeSpinTotal;
      ++t.freeSpinsPlayed;
      shown = next;
      t.forcedLosses += MiniScoreCreate(next, p.gameLevel, freeSpinTotal, g);
      const detail::SpinResult fs = detail::EvaluateSpin(p, shown, g, t);
      fsWin += fs.lineWin;
      bonusWin += fs.bonusWin;
      if (fs.award > 0) {
        ++t.freeSpinTriggers;
        t.freeSpinsAwarded += fs.award;
      }
      freeSpinTotal += fs.award;
    }
    const int64_t total = paid.lineWin + fsWin + bonusWin;
    ++t.paidSpins;
    t.hits += total > 0;
    t.largestWin = std::max(t.largestWin, total);
    t.line.add(paid.lineWin);
    t.freeSpin.add(fsWin);
    t.bonusGame.add(bonusWin);
    t.total.add(total);
  }
}

}  // namespace slot
