#pragma once
// Running the session on worker threads and reading the figures out of it.
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "slot/maths/FastRng.h"
#include "slot/maths/Session.h"

namespace slot {

enum class RngKind { Game, Fast };

// Plays `spins` paid spins on `threads` workers. The spins are cut into chunks of
// kSessionChunk paid spins (the last one shorter); each chunk is a session of its
// own on a generator seeded from `seed` and the chunk's index, and the workers
// take the next chunk as they finish one, so a worker slowed down by other work
// on the machine holds up nobody. The totals are sums (and a maximum) over the
// chunks, so the same seed gives the same figures whatever the thread count and
// whichever worker played which chunk.
constexpr uint64_t kSessionChunk = uint64_t{1} << 14;

namespace detail {
// Each worker counts into its own totals on its own stack and hands them over
// at the end, into a slot of a cache line of its own.
struct alignas(64) WorkerTotals {
  SessionTotals t;
};

inline FastRng FastChunkRng(uint64_t seed, uint64_t chunk) {
  return FastRng(seed ^ (0x9e3779b97f4a7c15ull * (chunk + 1)));
}

template <class MakeRng>
void chunkWorker(const SessionParams& p, uint64_t spins, std::atomic<uint64_t>* nextChunk,
                 MakeRng makeRng, WorkerTotals* out) {
  SessionTotals local;
  const uint64_t chunks = (spins + kSessionChunk - 1) / kSessionChunk;
  for (;;) {
    const uint64_t c = nextChunk->fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks) break;
    const uint64_t first = c * kSessionChunk;
    const uint64_t n = spins - first < kSessionChunk ? spins - first : kSessionChunk;
    auto g = makeRng(c);
    PlaySession(p, n, g, local);
  }
  out->t = local;
}

template <class MakeRng>
SessionTotals runChunks(const SessionParams& p, uint64_t spins, int threads, MakeRng makeRng) {
  if (threads < 1) threads = 1;
  std::vector<WorkerTotals> parts(static_cast<size_t>(threads));
  std::atomic<uint64_t> nextChunk{0};
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(chunkWorker<MakeRng>, std::cref(p), spins, &nextChunk, makeRng,
                      &parts[static_cast<size_t>(t)]);
  for (auto& th : pool) th.join();
  SessionTotals all;
  for (const auto& part : parts) all.merge(part.t);
  return all;
}
}  // namespace detail

// (In the header so that the simulator can build it for its host's CPU.)
inline SessionTotals RunSession(const SessionParams& p, uint64_t spins, int threads, uint64_t seed,
                                RngKind rng) {
  if (rng == RngKind::Game) {
    return detail::runChunks(p, spins, threads, [seed](uint64_t chunk) {
      std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                        static_cast<uint32_t>(chunk), static_cast<uint32_t>(chunk >> 32)};
      return std::mt19937(seq);
    });
  }
  return detail::runChunks(p, spins, threads,
                           [seed](uint64_t chunk) { return detail::FastChunkRng(seed, chunk); });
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
