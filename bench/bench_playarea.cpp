// The play screen's per-frame update cost (no drawing): while all five reels
// move, and while a win is counted up into the coins; and the one-off cost of
// the frame in which the last reel stops (new strips and the next outcome).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameScenes.h"
#include "app/GameState.h"
#include "app/SpriteSheets.h"
#include "app/Store.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "slot/BetTable.h"
#include "slot/PlayArea.h"

// The benchmark's look inside the screen (a friend of PlayArea).
struct PlayAreaProbe {
  PlayArea* p;
  void slowReels(float secondsPerSymbol) { p->ReelSpeed = secondsPerSymbol; }
  bool allReelsMoving() const {
    for (int r = 1; r <= 5; ++r)
      if (p->reelPhase_[r] != 1) return false;
    return true;
  }
  void force(const slot::Grid& g) { p->forceNextOutcome(g); }
  void tapSpin() {
    const engine::Size c = p->SpinBtn->getContentSize();
    engine::Director::getInstance()->tap(p->SpinBtn->convertToWorldSpace(engine::Vec2(c.width / 2, c.height / 2)));
  }
  // A win of 399 on a bet of 100: the normal-win panel counts it up in 20 ticks over 2 s.
  void startCountUp() {
    p->LineWinPrize.fill(0);
    p->LineWinPrize[1] = 399;
    p->LineScoreCalculate();
  }
  void settle() { p->settleCountUps(); }
  // What the frame of the last reel's stop adds: new strips, the next outcome
  // and the payline measurement.
  void rebuildStrips() {
    LineDataTypevector.clear();
    for (auto& cells : SpinDataTypevector) cells.clear();
    p->SpinCreate();
  }
};

namespace {

const double kFrame = 1.0 / 60;

class Screen {
 public:
  Screen() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-playarea-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    engine::UserDefault::setStorePath(dir_ + "/store.sqlite");
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::NullAudioBackend>());
    AppDelegate::UserDefaultLoad();
    PrepareBetTable();
    store::setBool("isPlayareaFirstTime", true);
    LoadAllSpriteSheets();
    RegisterGameScenes();
    engine::Director::getInstance()->runWithScene(PlayArea::createScene());
    engine::Director::getInstance()->mainLoop(kFrame);
    for (const auto& c : engine::Director::getInstance()->getRunningScene()->getChildren())
      if (auto* p = dynamic_cast<PlayArea*>(c.get())) probe.p = p;
  }
  ~Screen() {
    engine::Director::getInstance()->reset();
    engine::UserDefault::reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PlayAreaProbe probe{nullptr};

 private:
  std::string dir_;
};

const slot::Grid kLosing = {{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}}};

void BM_PlayAreaFrame_ReelsMoving(benchmark::State& state) {
  Screen screen;
  auto& s = screen.probe;
  s.force(kLosing);
  s.slowReels(100.0f);  // the reels keep moving for the whole measurement
  s.tapSpin();
  engine::Director::getInstance()->runFixed(0.3);
  if (!s.allReelsMoving()) state.SkipWithError("the reels are not moving");
  for (auto _ : state) engine::Director::getInstance()->mainLoop(kFrame);
  if (!s.allReelsMoving()) state.SkipWithError("a reel stopped during the measurement");
  state.counters["frame_time"] = benchmark::Counter(double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayAreaFrame_ReelsMoving)->Iterations(30000);

void BM_PlayAreaFrame_CountUp(benchmark::State& state) {
  Screen screen;
  auto& s = screen.probe;
  const int frames = 120;  // the 2 s of the count-up
  for (auto _ : state) {
    state.PauseTiming();
    s.startCountUp();
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) engine::Director::getInstance()->mainLoop(kFrame);
    state.PauseTiming();
    s.settle();
    state.ResumeTiming();
  }
  state.counters["frame_time"] = benchmark::Counter(double(state.iterations()) * frames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayAreaFrame_CountUp);

void BM_PlayArea_StripRebuild(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.probe.rebuildStrips();
}
BENCHMARK(BM_PlayArea_StripRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
