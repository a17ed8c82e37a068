// Frame cost of the home screen: a resting frame (offers available), a frame
// with both countdowns running (labels and the per-frame flag writes), the
// same drawn through the offscreen renderer at 1136 x 640, and one build of
// the missions list with fourteen quests.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"
#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/GameScenes.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "home/MainScreen.h"

using namespace engine;

namespace {

std::string scratchStore() {
  std::string t = std::filesystem::temp_directory_path().string() + "/mg-bench-home-XXXXXX";
  char* dir = mkdtemp(t.data());
  return std::string(dir ? dir : ".") + "/store.sqlite";
}

// A launched game on a fresh store with the home screen running.
struct Home {
  RefPtr<MainScreen> screen;
  explicit Home(bool countdowns) {
    setLogHook([](const std::string&) {});
    AudioEngine::getInstance().setBackend(std::make_unique<NullAudioBackend>());
    UserDefault::setStorePath(scratchStore());
    Director::getInstance()->reset();
    const DisplayFit fit = ComputeDisplayFit(1136, 640);
    screenSize = Size(fit.screenW, fit.screenH);
    ViewResolutionSize = Size(fit.viewW, fit.viewH);
    ResetGameState();
    AppDelegate::UserDefaultLoad();
    RegisterGameScenes();
    if (!spritecache) {
      spritecache = SpriteFrameCache::getInstance();
      for (int b = 1; b <= 9; ++b)
        for (const auto& sheet : resources::sheetBatch(b)) spritecache->addSpriteFramesWithFile(sheet);
    }
    if (countdowns) {
      isMiniSpinEnable = false;
      CommanBridge::startTimer(1.0f, nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds", "nextMiniSpinTime");
      isRewordEnable = false;
      CommanBridge::startTimer(5.0f / 60, nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds",
                               "nextRewardAdTime");
    }
    auto scene = MainScreen::createScene();
    screen.reset(static_cast<MainScreen*>(scene->getChildren().front().get()));
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 120; ++i) Director::getInstance()->mainLoop(1 / 60.0f);
  }
  ~Home() {
    screen = nullptr;
    Director::getInstance()->reset();
    UserDefault::reset();
    setLogHook(nullptr);
  }
};

void BM_HomeFrame(benchmark::State& st) {
  Home home(st.range(0) != 0);
  for (auto _ : st) Director::getInstance()->mainLoop(1 / 60.0f);
  st.SetLabel(st.range(0) ? "countdowns running" : "offers available");
}
BENCHMARK(BM_HomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameDrawn(benchmark::State& st) {
  Home home(true);
  OffscreenRenderer off(1136, 640);
  for (auto _ : st) {
    Director::getInstance()->mainLoop(1 / 60.0f);
    off.render(Director::getInstance()->getRunningScene());
  }
}
BENCHMARK(BM_HomeFrameDrawn)->Unit(benchmark::kMillisecond);

void BM_MissionListBuild(benchmark::State& st) {
  Home home(false);
  home.screen->MissionTableCreate();
  for (auto _ : st) home.screen->MissionScrollCreate();
}
BENCHMARK(BM_MissionListBuild)->Unit(benchmark::kMillisecond);

// What the hand-over from the splash costs the home screen: building the scene
// and its first frame, drawn (sheets loaded, their frames' texels warm).
void BM_HomeScreenBuild(benchmark::State& st) {
  Home home(false);
  OffscreenRenderer off(1136, 640);
  const bool drawn = st.range(0) != 0;
  for (auto _ : st) {
    auto scene = MainScreen::createScene();
    Director::getInstance()->replaceScene(scene);
    Director::getInstance()->mainLoop(1 / 60.0f);
    if (drawn) off.render(Director::getInstance()->getRunningScene());
  }
  st.SetLabel(drawn ? "built, one frame drawn" : "built, one frame run");
}
BENCHMARK(BM_HomeScreenBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
