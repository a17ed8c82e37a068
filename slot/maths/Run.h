#pragma once
// Running the session on worker threads and reading the figures out of it.
#include <cstdint>
#include <string>

#include "slot/maths/Session.h"

namespace slot {

enum class RngKind { Game, Fast };

// Plays `spins` paid spins split over `threads` workers (one generator each,
// seeded apart from `seed` and the worker's index). The split and the merge are
// fixed, so the same seed and thread count give the same totals.
SessionTotals RunSession(const SessionParams& p, uint64_t spins, int threads, uint64_t seed,
                         RngKind rng);

// Figures of a run, per paid spin and in units of the bet.
struct RunFigures {
  double lineRtp = 0, freeSpinRtp = 0, bonusRtp = 0, totalRtp = 0;
  // Half-widths of the 95 % confidence intervals (1.96 standard errors).
  double lineCi95 = 0, freeSpinCi95 = 0, bonusCi95 = 0, totalCi95 = 0;
  double lineStdErr = 0;  // one standard error of the line RTP
  double hitFrequency = 0;
  double freeSpinTriggerRate = 0;  // awards (retriggers included) per paid spin
  double meanFreeSpinsPerTrigger = 0;
  double bonusRate = 0;            // bonus games per paid spin
  double stdDevPerSpin = 0;        // of a paid spin's whole return, in bets
  double volatilityIndex = 0;      // 1.65 x stdDevPerSpin
  double largestWinBets = 0;
  double forcedLossShare = 0;      // of all outcomes drawn
};
RunFigures ComputeFigures(const SessionTotals& t, int bet);

}  // namespace slot
