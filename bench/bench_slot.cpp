// Spins per second of the slot rules: outcome draws, payline evaluation (stepped
// and by the run table) and a whole paid spin with its features, on the game's
// generator and on the fast one.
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

}  // namespace

BENCHMARK(BM_MiniScoreCreate<std::mt19937>);
BENCHMARK(BM_MiniScoreCreate<slot::FastRng>);
BENCHMARK(BM_LineChack);
BENCHMARK(BM_SumLinePrizes);
BENCHMARK(BM_SumLinePrizesByTable);
BENCHMARK(BM_PaidSpin<std::mt19937>);
BENCHMARK(BM_PaidSpin<slot::FastRng>);
BENCHMARK_MAIN();
