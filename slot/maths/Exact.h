#pragma once
// The exact expected return of the machine, without sampling: each reel's cell
// combinations are enumerated into distributions of (payline cell, special-reel
// flags); the reels are combined per payline, and the whole-grid redraw of the
// regular outcome is applied as conditioning on the counts of special reels.
// Line prizes and lucky-card prizes are cut to 32 bits as the game cuts them; a
// spin total beyond 32 bits (from bet level 19 on) is not modelled.
#include <array>
#include <vector>

#include "slot/rules/Paylines.h"

namespace slot {

// Runs by id (RunId: number x 6 + count).
constexpr int kRunIds = (kSymbolCount + 1) * (kReels + 1);

// Expectations for one drawn outcome of a kind.
struct OutcomeExpectation {
  double lineWin = 0.0;  // expected sum of the positive line prizes, in coins
  // Probability of exactly k reels showing the free-spin symbol (k = 0..5).
  std::array<double, kReels + 1> freeReels{};
  double bonusStart = 0.0;  // probability of 3+ bonus reels with fewer than 3 free-spin reels
  double redraw = 0.0;      // probability that one draw of the grid is thrown away
  // Expected number of paylines showing each paying run (0 for runs that pay nothing).
  std::array<double, kRunIds> runHits{};
};

struct ExactReturn {
  int betLevel = 0;
  int64_t bet = 0;
  std::array<double, kRunIds> runPrize{};  // coins of each run at this bet level
  OutcomeExpectation regular;         // regular outcome, no free spins running
  OutcomeExpectation regularInFree;   // regular outcome while free spins run
  OutcomeExpectation forcedLoss;      // forced losing outcome

  // Per paid spin, in units of the bet, for a level band (forced-loss share q).
  struct Band {
    double forcedShare = 0.0;
    double lineRtp = 0.0;       // line wins of the paid spins
    double freeSpinRtp = 0.0;   // line wins of the free spins they award
    double bonusRtp = 0.0;      // lucky-card prizes (paid and free spins)
    double totalRtp = 0.0;
    double freeSpinTriggerRate = 0.0;  // awards per paid spin, retriggers included
    double meanFreeSpinsPerTrigger = 0.0;
    double bonusRate = 0.0;            // bonus games per paid spin
    std::array<double, kReels + 1> awardsByReels{};  // awards per paid spin by 3, 4, 5 reels
    // Per run id: paylines showing it per paid spin (the paid spin itself), and
    // its share of the line and the free-spin return.
    std::array<double, kRunIds> hitsByRun{}, lineRtpByRun{}, freeSpinRtpByRun{};
  };
  Band low;   // levels 1 and 2
  Band high;  // levels 3 and above
};

// Computes everything for paylines `lines` (payline i = lines[i - 1]) at a bet level.
ExactReturn ComputeExactReturn(const PayTable& pay, const std::vector<Payline>& lines,
                               int betLevel);
// The same at another bet level, from the run probabilities of a computed
// return (no bet level changes them; only the prices differ): microseconds.
ExactReturn PriceExactReturn(const ExactReturn& computed, const PayTable& pay, int betLevel);

}  // namespace slot
