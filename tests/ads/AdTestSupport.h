#pragma once
// A new process for the ad flow: a fresh store, a manual wall clock, a
// recording host, the mediator forgotten and its callbacks connected, a
// 1920 x 1080 screen, and the log captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "ads/AdSettings.h"
#include "ads/Loading_Screen.h"
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/api/HostCallbacks.h"
#include "host/testing/RecordingHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDir.h"

namespace adtest {

// 20 December 2026, noon UTC, in milliseconds.
constexpr long long kStartMs = 1797768000000LL;

class AdFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::UserDefault::setStorePath(dir_.file("store.sqlite"));
    engine::Clock::setManual(kStartMs);
    ResetGameState();
    ResetDisplayGlobals();
    CurscreenSize = engine::Size(1920, 1080);
    AdSettings::declare();
    engine::Settings::getInstance().reset();
    host::clearHandlers();
    AdNetwork::reset();
    AdNetwork::connect();
    host_ = &host::RecordingHost::install();
    engine::FileUtils::getInstance().setSearchPaths({std::string(MG_BINARY_DIR) + "/resources"});
  }
  void TearDown() override {
    AdNetwork::reset();
    host::installHost(nullptr);
    host::clearHandlers();
    engine::Settings::getInstance().reset();
    engine::Director::getInstance()->reset();
    engine::UserDefault::reset();
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::Clock::useSystem();
  }
  static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }
  static void advance(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) frame();
  }
  static void advanceClock(int seconds) { engine::Clock::advance(seconds * 1000LL); }
  // Stores a sequence as the configuration does ("rewardAdSequence", {...}).
  static void storeSequence(const std::string& name, const std::vector<std::string>& entries) {
    store::setInt(name + "_counter", static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
      store::setString(store::key((name + "_%d").c_str(), static_cast<int>(i + 1)), entries[i]);
  }
  int messageBoxes() const { return logs_.count("message box: No Ads To Display: Please Try After Sometime"); }

  mgtest::ScratchDir dir_{"ads"};
  mgtest::LogCapture logs_;
  host::RecordingHost* host_ = nullptr;
};

// The screens' fixture: the green button frames in the cache, probe scenes for
// the play and home screens, the banner's scale as the launch writes it.
class ScreensFixture : public AdFixture {
 protected:
  void SetUp() override {
    AdFixture::SetUp();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("GreenBtnAnimation.plist");
    for (const char* name : {"PlayArea", "MainScreen"}) {
      RegisterScene(name, [name] {
        auto s = engine::Scene::create();
        s->setName(name);
        return s;
      });
    }
    store::setFloat("AdScaleRatio", 1.0f);
  }
  static std::string running() {
    auto* s = engine::Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
  }
  static void tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Director::getInstance()->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
  }
  static void backKey() {
    engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
  }
  // The play screen with the ad break pushed over it.
  Loading_Screen* openAdBreak() {
    engine::Director::getInstance()->runWithScene(CreateSceneNamed("PlayArea"));
    LoadingViewVistBool = false;
    auto scene = Loading_Screen::createScene();
    engine::Director::getInstance()->pushScene(scene);
    frame();
    return static_cast<Loading_Screen*>(scene->getChildren().at(0).get());
  }
  // The next day, a new process on the same store.
  static void relaunchNextDay() {
    engine::Clock::advance(24LL * 3600 * 1000);
    engine::UserDefault::reset();
    ResetGameState();
    AppDelegate::UserDefaultLoad();
  }
  int calls(host::Method m) const {
    int n = 0;
    for (const auto& c : host_->calls()) n += c.method == m;
    return n;
  }
};

}  // namespace adtest
