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
#include <utility>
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
  bool operator==(const Moments& o) const { return sum == o.sum && sumSq == o.sumSq; }
};

// Whole returns of paid spins are binned in thirtieths of the bet: bin j holds
// the spins whose return w (coins) has ceil(30 w / bet) = j, so bin 0 is a return
// of 0. Thirty is a multiple of every booster factor (2, 3, 5, 10), so the same
// bins give the whole-bet bins of the same spins with any booster engaged.
constexpr int kWinBinsPerBet = 30;
constexpr size_t WinBin(int64_t win, int64_t bet) {
  return win <= 0 ? 0 : static_cast<size_t>((win * kWinBinsPerBet + bet - 1) / bet);
}

// The return of the chunks of one stretch of the run, for its convergence: the
// stretches end at fixed chunk counts (ConvergenceBlock), so any set of shards
// adds up to the same stretches as one machine.
struct ChunkBlock {
  uint64_t spins = 0;
  int64_t sum = 0;  // whole return, coins
  bool operator==(const ChunkBlock& o) const { return spins == o.spins && sum == o.sum; }
};

// Adds o's entries to v's element by element, growing v.
template <class T, class Add>
void mergeVector(std::vector<T>& v, const std::vector<T>& o, Add&& add) {
  if (v.size() < o.size()) v.resize(o.size());
  for (size_t i = 0; i < o.size(); ++i) add(v[i], o[i]);
}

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
  std::array<uint64_t, kReels + 1> awardsByReels{};  // free-spin awards by 3, 4, 5 reels
  std::array<uint64_t, bonus::kLargestCardTotal + 1> cardTotals{};  // lucky-card games by total
  std::vector<uint64_t> winBins;      // paid spins by WinBin of their whole return
  std::vector<uint64_t> seriesSpins;  // paid spins that awarded free spins, by spins played
  std::vector<ChunkBlock> blocks;     // by ConvergenceBlock of the chunk

  void addWin(int64_t win, int64_t bet) {
    const size_t j = WinBin(win, bet);
    if (j >= winBins.size()) winBins.resize(j + 1);
    ++winBins[j];
  }
  void addSeries(uint64_t played) {
    if (played >= seriesSpins.size()) seriesSpins.resize(played + 1);
    ++seriesSpins[played];
  }

  bool operator==(const SessionTotals& o) const {
    return sessions == o.sessions && paidSpins == o.paidSpins &&
           freeSpinsPlayed == o.freeSpinsPlayed && forcedLosses == o.forcedLosses &&
           hits == o.hits && freeSpinTriggers == o.freeSpinTriggers &&
           freeSpinsAwarded == o.freeSpinsAwarded && bonusGames == o.bonusGames &&
           clampedWins == o.clampedWins && largestWin == o.largestWin && line == o.line &&
           freeSpin == o.freeSpin && bonusGame == o.bonusGame && total == o.total &&
           awardsByReels == o.awardsByReels && cardTotals == o.cardTotals &&
           winBins == o.winBins && seriesSpins == o.seriesSpins && blocks == o.blocks;
  }

  // Adds o's sums to these, each through add(field, value) (so that a caller
  // can check the ranges); the largest win is the larger of the two.
  template <class Add>
  void mergeWith(const SessionTotals& o, Add add) {
    add(sessions, o.sessions);
    add(paidSpins, o.paidSpins);
    add(freeSpinsPlayed, o.freeSpinsPlayed);
    add(forcedLosses, o.forcedLosses);
    add(hits, o.hits);
    add(freeSpinTriggers, o.freeSpinTriggers);
    add(freeSpinsAwarded, o.freeSpinsAwarded);
    add(bonusGames, o.bonusGames);
    add(clampedWins, o.clampedWins);
    largestWin = std::max(largestWin, o.largestWin);
    for (auto [m, om] : {std::pair{&line, &o.line}, std::pair{&freeSpin, &o.freeSpin},
                         std::pair{&bonusGame, &o.bonusGame}, std::pair{&total, &o.total}}) {
      add(m->sum, om->sum);
      add(m->sumSq, om->sumSq);
    }
    for (size_t i = 0; i < awardsByReels.size(); ++i) add(awardsByReels[i], o.awardsByReels[i]);
    for (size_t i = 0; i < cardTotals.size(); ++i) add(cardTotals[i], o.cardTotals[i]);
    mergeVector(winBins, o.winBins, add);
    mergeVector(seriesSpins, o.seriesSpins, add);
    mergeVector(blocks, o.blocks, [&add](ChunkBlock& x, const ChunkBlock& y) {
      add(x.spins, y.spins);
      add(x.sum, y.sum);
    });
  }
  void merge(const SessionTotals& o) {
    mergeWith(o, [](auto& x, auto y) { x += y; });
  }
};

namespace detail {

struct SpinResult {
  int64_t lineWin = 0;
  int64_t bonusWin = 0;
  int award = 0;
  int freeReels = 0;   // reels showing the free-spin symbol
  int cardTotal = -1;  // the lucky-card game's total, -1 when none was played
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
  r.freeReels = freeCount;
  if (AwardsFreeSpins(freeCount)) {
    if (p.freeSpins) r.award = FreeSpinAward(freeCount);
  } else if (StartsBonusGame(freeCount, bonusCount) && p.bonus) {
    // The shuffle is seeded from the clock in the game; here from the run's generator.
    const uint32_t seed = static_cast<uint32_t>(drawClosed(g, 1, 2147483646));
    const int cardTotal = bonus::PlayLuckyCardGame(g, seed);
    r.cardTotal = cardTotal;
    const int64_t prize = bonus::LuckyCardPrize(cardTotal, p.bet);
    r.bonusWin = clampCoins(prize * BoosterMultiplier(p.boosterKind));
    ++t.bonusGames;
  }
  return r;
}

// Counts a spin's free-spin award and lucky-card game.
inline void countFeatures(const SpinResult& r, SessionTotals& t) {
  if (r.award > 0) {
    ++t.freeSpinTriggers;
    t.freeSpinsAwarded += r.award;
    ++t.awardsByReels[r.freeReels > kReels ? kReels : r.freeReels];
  }
  if (r.cardTotal >= 0 && r.cardTotal <= bonus::kLargestCardTotal) ++t.cardTotals[r.cardTotal];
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
    detail::countFeatures(paid, t);
    freeSpinTotal += paid.award;
    const uint64_t playedBefore = t.freeSpinsPlayed;
    while (freeSpinTotal > 0) {
      --freeSpinTotal;
      ++t.freeSpinsPlayed;
      shown = next;
      t.forcedLosses += MiniScoreCreate(next, p.gameLevel, freeSpinTotal, g);
      const detail::SpinResult fs = detail::EvaluateSpin(p, shown, g, t);
      fsWin += fs.lineWin;
      bonusWin += fs.bonusWin;
      detail::countFeatures(fs, t);
      freeSpinTotal += fs.award;
    }
    if (paid.award > 0) t.addSeries(t.freeSpinsPlayed - playedBefore);
    const int64_t total = paid.lineWin + fsWin + bonusWin;
    ++t.paidSpins;
    t.hits += total > 0;
    t.largestWin = std::max(t.largestWin, total);
    t.line.add(paid.lineWin);
    t.freeSpin.add(fsWin);
    t.bonusGame.add(bonusWin);
    t.total.add(total);
    t.addWin(total, p.bet);
  }
}

}  // namespace slot
