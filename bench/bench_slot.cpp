// Spins per second of the slot rules: outcome draws, payline evaluation (stepped
// and by the run table) and a whole paid spin with its features, on the game's
// generator and on the fast one, against bare spins as yardsticks. Built with
// the simulator's flags (mg_sim_flags).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/platform/FileUtils.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/FastRng.h"
#include "slot/maths/Session.h"

namespace {

const slot::LevelConfig& config() {
  static const slot::LevelConfig cfg =
      slot::LevelConfig::loadFile(engine::FileUtils::defaultResourceDir() + "/LevelInfo.plist");
  return cfg;
}

template <class G>
void BM_MiniScoreCreate(benchmark::State& state) {
  G g(1);
  slot::Grid next{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(slot::MiniScoreCreate(next, 3, 0, g));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// Grids as the game draws them (forced losses included), so that branches are
// as hard to predict as in play.
const std::vector<slot::Grid>& grids() {
  static const std::vector<slot::Grid> v = [] {
    std::vector<slot::Grid> out(4096);
    std::mt19937 g(2);
    for (auto& grid : out) slot::MiniScoreCreate(grid, 3, 0, g);
    return out;
  }();
  return v;
}

void BM_LineChack(benchmark::State& state) {
  const auto& cfg = config();
  slot::LineDataTypevector runs;
  runs.reserve(16);
  size_t i = 0;
  for (auto _ : state) {
    runs.clear();
    runs.push_back({0, 0});
    benchmark::DoNotOptimize(slot::LineChack(grids()[i++ & 4095], cfg.lines, runs));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SumLinePrizes(benchmark::State& state) {
  const auto& cfg = config();
  const slot::SessionParams p = slot::MakeSessionParams(cfg.pay, cfg.lines, 3, 0);
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        slot::SumLinePrizes(p.priced, grids()[i++ & 4095], p.lines.data(), p.lineTotal));
  state.SetItemsProcessed(state.iterations());
}

void BM_SumLinePrizesByTable(benchmark::State& state) {
  const auto& cfg = config();
  const slot::SessionParams p = slot::MakeSessionParams(cfg.pay, cfg.lines, 3, 0);
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(slot::SumLinePrizes(p.runs, p.pricedIds, grids()[i++ & 4095],
                                                 p.lines.data(), p.lineTotal));
  state.SetItemsProcessed(state.iterations());
}

template <class G>
void BM_PaidSpin(benchmark::State& state) {
  const auto& cfg = config();
  const slot::SessionParams p = slot::MakeSessionParams(cfg.pay, cfg.lines, 3, 0);
  G g(3);
  slot::SessionTotals t;
  // 1000 paid spins per iteration (a session draws one outcome ahead when it starts).
  for (auto _ : state) slot::PlaySession(p, 1000, g, t);
  benchmark::DoNotOptimize(t.total.sum);
  state.SetItemsProcessed(state.iterations() * 1000);
}

// Yardsticks for the rules' cost: a bare 5 x 3 spin as the simplest simulator
// of a line machine would play it. Fifteen cells, each one draw from [1, 12] by
// Lemire's multiply-and-reject on xoshiro256** (one 64-bit output per cell),
// the line win, and the win added to the sums. No forced losses, no
// exclusions, no features. The line win is taken by the run table (the
// fastest way there is here) or through LineChack as the play screen records
// the runs; BM_BareDraws is the draws alone.
class Xoshiro256ss {
 public:
  explicit Xoshiro256ss(uint64_t seed) {
    for (auto& w : s_) {  // splitmix64
      seed += 0x9e3779b97f4a7c15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      w = z ^ (z >> 31);
    }
  }
  uint64_t operator()() {
    const uint64_t r = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return r;
  }
  // Uniform in [0, n): the top 32 bits times n, redrawn below 2^32 mod n.
  uint32_t below(uint32_t n) {
    uint64_t m = ((*this)() >> 32) * n;
    if (static_cast<uint32_t>(m) < n) {
      const uint32_t reject = static_cast<uint32_t>(-n) % n;
      while (static_cast<uint32_t>(m) < reject) m = ((*this)() >> 32) * n;
    }
    return static_cast<uint32_t>(m >> 32);
  }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

void drawBareGrid(Xoshiro256ss& g, slot::Grid& grid) {
  for (int reel = 1; reel <= slot::kReels; ++reel)
    for (int row = 0; row < slot::kRows; ++row) grid[reel][row] = 1 + int(g.below(12));
}

struct ByRunTable {
  int64_t operator()(const slot::SessionParams& p, const slot::Grid& grid) {
    return slot::SumLinePrizes(p.runs, p.pricedIds, grid, p.lines.data(), p.lineTotal);
  }
};
struct ByLineChack {
  slot::LineDataTypevector runs;
  int64_t operator()(const slot::SessionParams& p, const slot::Grid& grid) {
    runs.clear();
    runs.push_back({0, 0});
    slot::LineChack(grid, config().lines, runs);
    int64_t win = 0;
    for (size_t i = 1; i < runs.size(); ++i) win += p.priced.coins[runs[i].number][runs[i].count];
    return win;
  }
};

template <class LineWin>
void BM_BareSpin(benchmark::State& state) {
  const auto& cfg = config();
  const slot::SessionParams p = slot::MakeSessionParams(cfg.pay, cfg.lines, 3, 0);
  Xoshiro256ss g(4);
  LineWin lineWin;
  slot::Moments m;
  slot::Grid grid{};
  for (auto _ : state) {
    drawBareGrid(g, grid);
    m.add(lineWin(p, grid));
  }
  benchmark::DoNotOptimize(m.sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_BareDraws(benchmark::State& state) {
  Xoshiro256ss g(4);
  slot::Grid grid{};
  for (auto _ : state) {
    drawBareGrid(g, grid);
    benchmark::DoNotOptimize(grid);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BareDraws);
BENCHMARK(BM_BareSpin<ByLineChack>);
BENCHMARK(BM_BareSpin<ByRunTable>);
BENCHMARK(BM_MiniScoreCreate<std::mt19937>);
BENCHMARK(BM_MiniScoreCreate<slot::FastRng>);
BENCHMARK(BM_LineChack);
BENCHMARK(BM_SumLinePrizes);
BENCHMARK(BM_SumLinePrizesByTable);
BENCHMARK(BM_PaidSpin<std::mt19937>);
BENCHMARK(BM_PaidSpin<slot::FastRng>);
BENCHMARK_MAIN();
