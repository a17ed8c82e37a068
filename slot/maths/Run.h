#pragma once
// Running the session on worker threads and reading the figures out of it.
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "slot/maths/FastRng.h"
#include "slot/maths/Session.h"

namespace slot {

enum class RngKind { Game, Fast };

// Plays `spins` paid spins split over `threads` workers (one generator each,
// seeded apart from `seed` and the worker's index). The split and the merge are
// fixed, so the same seed and thread count give the same totals.
namespace detail {
// Each worker counts into its own totals on its own stack (no shared cache lines
// while it runs) and hands them over at the end.
template <class URBG>
void sessionWorker(const SessionParams& p, uint64_t spins, URBG g, SessionTotals* out) {
  SessionTotals local;
  PlaySession(p, spins, g, local);
  *out = local;
}

}  // namespace detail

// (In the header so that the simulator can build it for its host's CPU.)
inline SessionTotals RunSession(const SessionParams& p, uint64_t spins, int threads, uint64_t seed,
                         RngKind rng) {
  if (threads < 1) threads = 1;
  std::vector<SessionTotals> parts(static_cast<size_t>(threads));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    const uint64_t share = spins / threads + (static_cast<uint64_t>(t) < spins % threads ? 1 : 0);
    SessionTotals* out = &parts[static_cast<size_t>(t)];
    if (rng == RngKind::Game) {
      std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                        static_cast<uint32_t>(t)};
      std::mt19937 g(seq);
      pool.emplace_back(detail::sessionWorker<std::mt19937>, std::cref(p), share, g, out);
    } else {
      FastRng g(seed ^ (0x9e3779b97f4a7c15ull * static_cast<uint64_t>(t + 1)));
      pool.emplace_back(detail::sessionWorker<FastRng>, std::cref(p), share, g, out);
    }
  }
  for (auto& th : pool) th.join();
  SessionTotals all;
  for (const auto& part : parts) all.merge(part);
  return all;
}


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
