#pragma once
// A screen of the home screen's pushed over a plain stand-in scene, on the
// built art and sound pack: a fresh store, a recording audio backend, a
// recording host with the bridge's handlers, an opener program that records
// the links it is given, a manual wall clock and the fixed-step director.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/GameState.h"
#include "bridge/CommanBridge.h"
#include "bridge/LinkSettings.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/api/HostCallbacks.h"
#include "host/testing/RecordingHost.h"
#include "tests/support/FixedStep.h"
#include "tests/support/ScratchDir.h"

namespace hometest {

// Milliseconds of a local date and time.
inline long long LocalMs(int year, int month, int day, int hour = 12, int minute = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t)) * 1000LL;
}

class PushedScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setSearchPaths({std::string(MG_BINARY_DIR) + "/resources"});
    engine::UserDefault::setStorePath(dir_.file("store.sqlite"));
    engine::Clock::setManual(LocalMs(2026, 12, 22));
    ResetGameState();
    ResetDisplayGlobals();
    engine::resetLogOnce();
    // The splash screen fills the sprite-frame cache with these sheets.
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"GreenBtnAnimation.plist", "BigSpinTitleAnimation.plist", "DailyBonusAnimation.plist"})
      cache->addSpriteFramesWithFile(sheet);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    audio_ = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));

    LinkSettings::declare();
    engine::Settings::getInstance().reset();
    host::clearHandlers();
    CommanBridge::registerHostCallbacks();
    host_ = &host::RecordingHost::install();
    const std::string opener = dir_.write(
        "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir_.file("links.txt") + "'\nexit 0\n");
    ::chmod(opener.c_str(), 0755);
    engine::Device::setOpener(opener);

    engine::Director::getInstance()->reset();
    auto home = engine::Scene::create();
    home->setName("MainScreen");
    engine::Director::getInstance()->runWithScene(home);
    frame();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::Device::setOpener("");
    host::installHost(nullptr);
    host::clearHandlers();
    engine::Settings::getInstance().reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::UserDefault::reset();
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::Clock::useSystem();
    ResetDisplayGlobals();
  }

  // Fits the design to a window of w x h pixels as the launch does.
  static void fitWindow(float w, float h) {
    const DisplayFit fit = ComputeDisplayFit(w, h);
    screenSize = engine::Size(fit.screenW, fit.screenH);
    ViewResolutionSize = engine::Size(fit.viewW, fit.viewH);
    GameLayerPositionX = fit.gameLayerX;
    GameLayerPositionY = fit.gameLayerY;
    BackgroundScale = fit.backgroundScale;
    LongdeviceScaleXDiff = fit.longDeviceX;
    LongdeviceScaleYDiff = fit.longDeviceY;
    engine::Director::getInstance()->setDesignSize(engine::Size(fit.viewW, fit.viewH));
    engine::Director::getInstance()->setVisibleSize(engine::Size(fit.viewW, fit.viewH));
  }

  template <class Screen>
  static Screen* push(engine::RefPtr<engine::Scene> scene) {
    return mgtest::PushScreen<Screen>(scene);
  }
  static void frame() { mgtest::Frame(); }
  static void advance(double seconds) { mgtest::Advance(seconds); }
  static void tapNode(const engine::Node* n) { mgtest::TapNode(n); }
  static void back() { mgtest::BackKey(); }
  static size_t scenes() { return engine::Director::getInstance()->getSceneCount(); }

  // Effects played under `name` so far.
  int played(const std::string& name) const {
    int n = 0;
    for (const auto& c : audio_->calls()) n += c.op == "playEffect" && c.name == name;
    return n;
  }
  // Links handed to the device's opener, in order.
  std::vector<std::string> openedLinks() const {
    std::ifstream in(dir_.file("links.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  mgtest::ScratchDir dir_{"home"};
  engine::NullAudioBackend* audio_ = nullptr;
  host::RecordingHost* host_ = nullptr;
};

}  // namespace hometest
