// The play screen's per-frame update cost (no drawing): while all five reels
// move, while a win is counted up into the coins, and in the busiest frames of
// the win presentation (eight paylines with their stars, the mega-win popup
// with its particles and its count-up); the one-off cost of the frame in
// which the last reel stops (new strips and the next outcome); and the busiest
// frame drawn by the software renderer at 1136 x 640 and, when a display is
// there (xvfb-run), by the SDL renderer of a window.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameScenes.h"
#include "app/GameState.h"
#include "app/SpriteSheets.h"
#include "app/Store.h"
#include "engine/app/DesktopWindow.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderContext.h"
#include "engine/render/Viewport.h"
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
  size_t winningLines() const { return p->WinLineList.size(); }
  bool winPopOpen() const { return p->isWinPop; }
  std::string title() const { return p->WinTitleSprite ? p->WinTitleSprite->getResourceName() : ""; }
  bool atRest() const {
    return !p->spinInFlight_ && p->SpinBtn->getOpacity() == 255 && !p->isWinPop && p->touchListener()->isEnabled();
  }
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

// Each iteration: `setup` untimed (false: the benchmark stops with an error),
// then `frames` timed frames, then the count-ups paid out untimed. Reports
// the time per frame.
void TimeFrames(benchmark::State& state, PlayAreaProbe& s, int frames, const std::function<bool()>& setup) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!setup()) {
      state.SkipWithError("the screen did not reach the measured state");
      break;
    }
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) engine::Director::getInstance()->mainLoop(kFrame);
    state.PauseTiming();
    s.settle();
    state.ResumeTiming();
  }
  state.counters["frame_time"] = benchmark::Counter(double(state.iterations()) * frames,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlayAreaFrame_CountUp(benchmark::State& state) {
  Screen screen;
  auto& s = screen.probe;
  // The 2 s of the count-up.
  TimeFrames(state, s, 120, [&s] {
    s.startCountUp();
    return true;
  });
}
BENCHMARK(BM_PlayAreaFrame_CountUp);

void BM_PlayArea_StripRebuild(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) screen.probe.rebuildStrips();
}
BENCHMARK(BM_PlayArea_StripRebuild)->Unit(benchmark::kMicrosecond);

// Eight winning paylines worth 1060 coins on the first bet of 100: a mega win.
const slot::Grid kMegaOfEightLines = {{{0, 0, 0}, {12, 12, 12}, {2, 2, 12}, {2, 12, 1}, {1, 3, 2}, {3, 3, 12}}};

// Spins onto the mega win and steps to `after` seconds into its presentation.
bool startMegaWin(PlayAreaProbe& s, double after) {
  engine::Director* d = engine::Director::getInstance();
  for (int f = 0; f < 60 * 20 && !s.atRest(); ++f) d->mainLoop(kFrame);
  // No level-up panel in the way, and coins for the bet.
  GameLevelPrgcaclulation = 0;
  TotalCoin = 100000;
  s.force(kMegaOfEightLines);
  s.tapSpin();
  for (int f = 0; f < 60 * 10 && s.winningLines() == 0; ++f) d->mainLoop(kFrame);
  if (s.winningLines() != 8 || !s.winPopOpen() || s.title() != "WInPopText_2.png") return false;
  d->runFixed(after);
  return true;
}

// The frames from 0.5 s to 2.0 s after the line prizes: 24 stars running over
// eight paylines, the popup's rays, sparkles and two particle emitters, the
// count-up's ticks and the symbol animations.
void BM_PlayAreaFrame_PresentationMegaWin(benchmark::State& state) {
  Screen screen;
  auto& s = screen.probe;
  TimeFrames(state, s, 90, [&s] { return startMegaWin(s, 0.5); });
}
BENCHMARK(BM_PlayAreaFrame_PresentationMegaWin)->Iterations(200);

// A 1136 x 640 view for the drawing benchmarks, while it lives.
struct DesignView {
  DesignView() {
    engine::Viewport::install(std::make_unique<engine::Viewport>(1136, 640));
    engine::Viewport::getInstance()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::FixedWidth);
  }
  ~DesignView() { engine::Viewport::install(nullptr); }
};

// The play screen 1.0 s into the mega win's presentation, standing still.
struct MegaWinFrame {
  DesignView view;
  Screen screen;
  bool ok = startMegaWin(screen.probe, 1.0);
  engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }
};

// That frame drawn again and again by the software renderer at 1136 x 640 on
// `threads` threads.
void BM_PlayAreaDraw_PresentationMegaWin(benchmark::State& state) {
  MegaWinFrame frame;
  if (!frame.ok) {
    state.SkipWithError("the forced grid is not an eight-line mega win");
    return;
  }
  engine::OffscreenRenderer off(1136, 640);
  off.context()->setThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = off.context()->threads();
  for (auto _ : state) off.render(frame.scene());
  // MG_BENCH_SHOT=file.png: the frame that was measured, to look at.
  if (const char* shot = getenv("MG_BENCH_SHOT")) off.savePNG(shot);
}
BENCHMARK(BM_PlayAreaDraw_PresentationMegaWin)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same frame in a 1136 x 640 window through SDL's renderer, presented
// (skipped without a display). A vsync'd window waits for the display's
// interval: the wall time is then that interval, the process CPU time (all
// threads, a GL driver's included) what the frame costs. SDL_RENDER_DRIVER
// chooses the renderer.
void BM_PlayAreaDraw_PresentationMegaWinSdl(benchmark::State& state) {
  auto window = engine::DesktopWindow::create(1136, 640, "bench");
  if (!window) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  MegaWinFrame frame;
  if (!frame.ok) {
    state.SkipWithError("the forced grid is not an eight-line mega win");
    return;
  }
  engine::SdlRenderContext* ctx = window->context();
  state.counters["vsync"] = window->vsync();
  for (auto _ : state) {
    ctx->beginFrame();
    frame.scene()->visit(*ctx, engine::Affine::identity(), 255);
    ctx->endFrame();
  }
}
BENCHMARK(BM_PlayAreaDraw_PresentationMegaWinSdl)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
