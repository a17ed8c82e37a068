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

// Shard k (0-based) of n plays the chunks whose index is k modulo n, each on the
// generator it would have in a run on one machine, so the shards of a run add up
// to exactly that run.
struct Shard {
  uint64_t index = 0;
  uint64_t count = 1;
};

// The stretch of the run that chunk c falls in, for the return's convergence:
// stretches end after 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, ...
// chunks (four per doubling), the same for every shard and thread count.
constexpr size_t ConvergenceBlock(uint64_t chunk) {
  if (chunk < 8) return static_cast<size_t>(chunk);
  size_t block = 8;
  for (uint64_t scale = 2;; scale *= 2) {  // ends at 4, 5, 6, 7 x scale chunks
    for (uint64_t m = 5; m <= 8; ++m) {
      if (chunk < m * scale) return block;
      ++block;
    }
  }
}
// The chunk count at which stretch `block` ends.
constexpr uint64_t ConvergenceBlockEnd(size_t block) {
  if (block < 8) return block + 1;
  const uint64_t scale = uint64_t{2} << ((block - 8) / 4);
  return (5 + (block - 8) % 4) * scale;
}

namespace detail {
// Each worker counts into its own totals on its own stack and hands them over
// at the end, into a slot of a cache line of its own.
struct alignas(64) WorkerTotals {
  SessionTotals t;
};

// Chunk c of the fast generator starts c x 2^36 outputs along the seed's stream
// (a jump of the counter): chunks never share an output while each draws fewer
// than 2^36 outputs (one draws a few hundred thousand) and a run has fewer than
// 2^28 chunks (4.4 x 10^12 paid spins; the simulator plays at most 10^12).
constexpr int kFastChunkStride = 36;
inline FastRng FastChunkRng(uint64_t seed, uint64_t chunk) {
  FastRng g(seed);
  g.jump(chunk << kFastChunkStride);
  return g;
}

template <class MakeRng>
void chunkWorker(const SessionParams& p, uint64_t spins, Shard shard,
                 std::atomic<uint64_t>* nextChunk, MakeRng makeRng, WorkerTotals* out) {
  SessionTotals local;
  const uint64_t chunks = (spins + kSessionChunk - 1) / kSessionChunk;
  for (;;) {
    const uint64_t c = shard.index + shard.count * nextChunk->fetch_add(1, std::memory_order_relaxed);
    if (c >= chunks) break;
    const uint64_t first = c * kSessionChunk;
    const uint64_t n = spins - first < kSessionChunk ? spins - first : kSessionChunk;
    auto g = makeRng(c);
    const int64_t before = local.total.sum;
    PlaySession(p, n, g, local);
    const size_t b = ConvergenceBlock(c);
    if (b >= local.blocks.size()) local.blocks.resize(b + 1);
    local.blocks[b].spins += n;
    local.blocks[b].sum += local.total.sum - before;
  }
  out->t = local;
}

template <class MakeRng>
SessionTotals runChunks(const SessionParams& p, uint64_t spins, int threads, Shard shard,
                        MakeRng makeRng) {
  if (threads < 1) threads = 1;
  std::vector<WorkerTotals> parts(static_cast<size_t>(threads));
  std::atomic<uint64_t> nextChunk{0};
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(threads));
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(chunkWorker<MakeRng>, std::cref(p), spins, shard, &nextChunk, makeRng,
                      &parts[static_cast<size_t>(t)]);
  for (auto& th : pool) th.join();
  SessionTotals all;
  for (const auto& part : parts) all.merge(part.t);
  return all;
}
}  // namespace detail

// (In the header so that the simulator can build it for its host's CPU.)
// With a shard, only that shard's chunks of the run of `spins` paid spins.
inline SessionTotals RunSession(const SessionParams& p, uint64_t spins, int threads, uint64_t seed,
                                RngKind rng, Shard shard = {}) {
  if (shard.count < 1 || shard.index >= shard.count) return {};
  if (rng == RngKind::Game) {
    // The game's generator type, seeded per chunk through std::seed_seq from the
    // seed and the chunk index. Its streams are distinct but not disjoint by
    // construction: taking the seeded states as random points of its period of
    // 2^19937 - 1, two chunks of a run of 10^11 paid spins share an output with a
    // probability below 2^-19800.
    return detail::runChunks(p, spins, threads, shard, [seed](uint64_t chunk) {
      std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                        static_cast<uint32_t>(chunk), static_cast<uint32_t>(chunk >> 32)};
      return std::mt19937(seq);
    });
  }
  return detail::runChunks(p, spins, threads, shard,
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
