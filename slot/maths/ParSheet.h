#pragma once
// The PAR sheet of a simulator run: for a level band and a booster, the pay
// table, the exact and the simulated return by component, the distributions
// behind it and the return at every bet level the ladder reaches, as one
// self-contained HTML page with SVG charts and the same figures as CSV and JSON.
//
// A run without a booster gives the pages of every booster: an engaged booster
// multiplies every prize of a spin and changes no draw, and the ladder keeps
// every boosted prize inside 32 bits, so the same spins with the prizes
// multiplied are a run with the booster engaged throughout (never running out).
#include <array>
#include <string>
#include <vector>

#include "slot/maths/Exact.h"
#include "slot/maths/Run.h"
#include "slot/maths/ShardFile.h"

namespace slot {

struct LevelConfig;

// One component of the return, per paid spin in units of the bet.
struct ParReturn {
  double exact = 0, simulated = 0, ci95 = 0;
  double z = 0;  // (simulated - exact) in standard errors
};

struct ParRunShare {
  int symbol = 0, length = 0;
  double prizeBets = 0;    // coins of the run in bets
  double hitsPerSpin = 0;  // paylines showing it per paid spin (the paid spin itself)
  double lineRtp = 0, freeSpinRtp = 0;
};

struct ParFigures {
  std::string stem, title, bandName, boosterName;
  int booster = 0;      // kind 0..4
  int multiplier = 1;
  bool derived = false;  // from a run without a booster, prizes multiplied
  RunKey run;
  std::vector<uint64_t> shards;
  std::string plist;
  uint64_t paidSpins = 0;

  ParReturn line, freeSpins, luckyCard, total;
  double hitFrequency = 0, stdDevPerSpin = 0, volatilityIndex = 0;
  double largestWinBets = 0;      // largest return of a paid spin seen
  double largestLineWinBets = 0;  // every payline at its top prize (the largest one spin pays)
  // Win distribution: paid spins by whole-bet bin (0: no win; k: more than k-1, at most k bets).
  std::vector<uint64_t> winBins;
  // Convergence: paid spins so far and the total return so far.
  std::vector<double> convergenceSpins, convergenceRtp;
  std::vector<ParRunShare> runs;
  // Features per paid spin: awards by 3, 4, 5 reels; free spins per award; lucky-card games.
  std::array<double, 6> awardsExact{}, awardsSimulated{};
  double freeSpinsPerAwardExact = 0, freeSpinsPerAwardSimulated = 0;
  std::vector<uint64_t> seriesSpins;  // triggering paid spins by free spins played
  double luckyGamesExact = 0, luckyGamesSimulated = 0;
  std::array<double, 91> cardTotalExact{}, cardTotalSimulated{};
  double meanCardTotalExact = 0, meanCardTotalSimulated = 0;
  // Return at bet levels 0..top (exact), and the run's own bet level.
  std::vector<int64_t> ladderBets;
  std::vector<double> ladderRtp;
};

// The figures of every page of a run's sums (see the header comment). A run
// whose wins were cut to 32 bits gives no booster page of its own: false with
// the reason.
bool BuildParFigures(const LevelConfig& cfg, const ShardSums& sums, std::vector<ParFigures>& out,
                     std::string& error);

std::string ParHtml(const ParFigures& f, const LevelConfig& cfg);
std::string ParCsv(const ParFigures& f);
std::string ParJson(const ParFigures& f);

// Writes DIR/<stem>.html, .csv and .json for every page and DIR/index.html;
// creates DIR if needed. False with the reason.
bool WriteParSheet(const std::string& dir, const std::vector<ParFigures>& pages,
                   const LevelConfig& cfg, std::string& error);

}  // namespace slot
