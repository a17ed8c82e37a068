#pragma once
// The home screen on the fixed-step director: a fresh store per test, the
// built art pack with every sprite sheet loaded (hit tests need the real
// image sizes), a manual wall clock that advances with game time, a silent
// audio backend that records what plays, and the display fit of a window.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "ads/AdNetwork.h"
#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/GameScenes.h"
#include "app/GameSettings.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "bridge/CommanBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "home/MainScreen.h"
#include "host/api/HostCallbacks.h"
#include "host/testing/RecordingHost.h"
#include "tests/support/ScratchDir.h"

namespace hometest {

using engine::Director;
using engine::Vec2;

// 22 December 2026, noon UTC.
constexpr long long kStartMs = 1797940800000LL;

// "LevelInfo.plist" with only quests: target i and reward coins per quest.
struct QuestSpec {
  int target;
  int coins;
};
inline std::string QuestPlist(const std::vector<QuestSpec>& quests) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Quest</key><dict>";
  for (size_t i = 0; i < quests.size(); ++i) {
    s += "<key>Quest_" + std::to_string(i) + "</key><dict>";
    s += "<key>String_1</key><string>Quest " + std::to_string(i) + "</string>";
    s += "<key>String_2</key><string>Do it</string><key>String_3</key><string>Reward</string>";
    s += "<key>String_4</key><string>" + std::to_string(quests[i].target) + "</string>";
    s += "<key>String_5</key><string>" + std::to_string(quests[i].coins) + "</string></dict>";
  }
  return s + "</dict></dict></plist>\n";
}

class HomeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setSearchPaths({scratch_.path(), std::string(MG_BINARY_DIR) + "/resources"});
    engine::UserDefault::setStorePath(scratch_.file("store.sqlite"));
    engine::Clock::setManual(kStartMs);
    engine::Random::seed(18);
    ResetGameState();
    engine::resetLogOnce();
    auto audio = std::make_unique<engine::NullAudioBackend>();
    audio_ = audio.get();
    engine::AudioEngine::getInstance().setBackend(std::move(audio));
    Director::getInstance()->reset();
    DeclareGameSettings();
    // The launch's connections: the host, the bridge's and the ad mediator's callbacks.
    host::clearHandlers();
    host_ = &host::RecordingHost::install();
    CommanBridge::registerHostCallbacks();
    AdNetwork::reset();
    AdNetwork::connect();
    // Links go to a script that writes them down.
    const std::string opener = scratch_.write(
        "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + scratch_.file("links.txt") + "'\nexit 0\n");
    ::chmod(opener.c_str(), 0755);
    engine::Device::setOpener(opener);
    RegisterGameScenes();
    useWindow(1136, 640);
    // The sheets of the home screen's animations (the splash loads all nine batches).
    spritecache = engine::SpriteFrameCache::getInstance();
    for (int batch = 1; batch <= 3; ++batch) {
      for (const auto& sheet : resources::sheetBatch(batch)) spritecache->addSpriteFramesWithFile(sheet);
    }
    spritecache->addSpriteFramesWithFile("RateAsPenalAnimation.plist");
  }
  void TearDown() override {
    screen_ = nullptr;
    Director::getInstance()->reset();
    AdNetwork::reset();
    host::installHost(nullptr);
    host::clearHandlers();
    engine::Device::setOpener("");
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::UserDefault::reset();
    engine::FileUtils::getInstance().resetSearchPaths();
    ResetDisplayGlobals();
  }

  // The display fit of a window, as the launch publishes it.
  void useWindow(float w, float h) {
    ResetDisplayGlobals();
    const DisplayFit fit = ComputeDisplayFit(w, h);
    PublishDisplayFit(fit);
    Director::getInstance()->setVisibleSize(engine::Size(fit.viewW, fit.viewH));
    Director::getInstance()->setDesignSize(engine::Size(fit.viewW, fit.viewH));
  }

  void writeQuests(const std::vector<QuestSpec>& quests) {
    scratch_.write("LevelInfo.plist", QuestPlist(quests));
  }

  // A first launch of the installation (the store's defaults), as the launch runs it.
  void firstLaunch() { AppDelegate::UserDefaultLoad(); }
  // A new process on the same store, `laterMs` after the last one.
  void relaunch(long long laterMs) {
    screen_ = nullptr;
    Director::getInstance()->reset();
    engine::UserDefault::reset();
    ResetGameState();
    engine::Clock::advance(laterMs);
    AppDelegate::UserDefaultLoad();
  }

  // Opens the home screen as the running scene and lets its first frame run.
  MainScreen& open() {
    auto scene = MainScreen::createScene();
    screen_.reset(static_cast<MainScreen*>(scene->getChildren().front().get()));
    Director::getInstance()->runWithScene(scene);
    advance(1.0 / 60);
    return *screen_;
  }

  // Game time in exact 1/60 s frames; the wall clock follows to the millisecond.
  void advance(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
      const double before = clockMs_;
      clockMs_ += 1000.0 / 60.0;
      engine::Clock::advance(static_cast<long long>(clockMs_) - static_cast<long long>(before));
      Director::getInstance()->mainLoop(1.0f / 60);
    }
  }

  // Where a node's centre is on the screen (design units of the visible area).
  static Vec2 onScreen(const engine::Node* n) {
    return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
  }
  void tap(const Vec2& p) { Director::getInstance()->tap(p); }
  void tap(const engine::Node* n) { tap(onScreen(n)); }
  // A touch pressed at `from` and released at `to`.
  void press(const Vec2& from, const Vec2& to) {
    Director::getInstance()->dispatchTouches(engine::TouchPhase::Began, {engine::Touch(0, from)});
    Director::getInstance()->dispatchTouches(engine::TouchPhase::Moved, {engine::Touch(0, to, from, from)});
    Director::getInstance()->dispatchTouches(engine::TouchPhase::Ended, {engine::Touch(0, to, from, from)});
  }
  void back() {
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
  }

  // How many times a sound effect played since the last clear.
  int played(const std::string& sound) const {
    int n = 0;
    for (const auto& c : audio_->calls()) n += c.op == "playEffect" && c.name == sound ? 1 : 0;
    return n;
  }
  std::string runningScreen() const {
    engine::Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return "";
    if (dynamic_cast<MainScreen*>(s->getChildren().empty() ? nullptr : s->getChildren().front().get()))
      return "MainScreen";
    return s->getName();
  }

  // The host's calls so far, by name.
  int hostCalls(host::Method m) const {
    int n = 0;
    for (const auto& c : host_->calls()) n += c.method == m ? 1 : 0;
    return n;
  }
  std::string links() const {
    std::ifstream in(scratch_.file("links.txt"));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  mgtest::ScratchDir scratch_{"home"};
  host::RecordingHost* host_ = nullptr;
  engine::NullAudioBackend* audio_ = nullptr;
  engine::RefPtr<MainScreen> screen_;
  double clockMs_ = 0;
};

}  // namespace hometest

namespace hometest {

// The image or frame a sprite shows.
inline std::string ImageOf(const engine::Node* n) {
  std::vector<std::pair<std::string, std::string>> facts;
  n->describe(facts);
  for (const auto& f : facts)
    if (f.first == "image" || f.first == "frame") return f.second;
  return "";
}

}  // namespace hometest
