#pragma once
// The game launched in this process as the runner launches it (settings, the
// application object, the splash screen as the first scene) on a fresh store,
// with the built resource pack and a headless director stepped by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "StartupTestSupport.h"
#include "ads/AdNetwork.h"
#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/GameSettings.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "engine/core/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "host/api/HostServices.h"
#include "host/testing/RecordingHost.h"
#include "startup/SplashScreen.h"
#include "tests/support/ScratchDir.h"

namespace starttest {

class LaunchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    engine::Director::getInstance()->reset();
    ResetGameState();
    ResetDisplayGlobals();
    AdNetwork::reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::UserDefault::setStorePath(dir_ + "/store.sqlite");
    DeclareGameSettings();
    engine::Settings::getInstance().reset();
    engine::HttpClient::getInstance().resetSettings();
    // The host the game asks for its device id ("recording-device").
    host::RecordingHost::install();
  }
  void TearDown() override {
    app_.reset();  // stops the HTTP client
    AdNetwork::reset();
    engine::Director::getInstance()->reset();
    engine::UserDefault::reset();
    engine::Settings::getInstance().reset();
    engine::HttpClient::getInstance().resetSettings();
    host::installHost(nullptr);
  }

  // "key = value" lines of the settings file.
  void settings(const std::string& text) {
    engine::Settings::getInstance().loadString(text, "test settings");
    engine::Settings::getInstance().applyToPlatform();
  }
  // The game's server: a development server at `url`, trusting its certificate.
  void useServer(const DevServer& server, bool https = false) {
    settings("server.base_url = " + server.url(https) + "\nhttp.ca_file = " + server.certFile() + "\n");
  }

  void launch() {
    app_.reset(new AppDelegate);
    ASSERT_TRUE(app_->applicationDidFinishLaunching());
    // The splash screen alone: the home screen it hands over to is a plain
    // scene here (the home screen has tests of its own).
    RegisterScene("MainScreen", [] {
      auto s = engine::Scene::create();
      s->setName("MainScreen");
      return s;
    });
    ASSERT_NE(splash(), nullptr);
  }

  // The splash screen while it is the running screen.
  SplashScreen* splash() const {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (const auto& c : s->getChildren())
      if (auto* sp = dynamic_cast<SplashScreen*>(c.get())) return sp;
    return nullptr;
  }
  double now() const { return engine::Director::getInstance()->getTotalTime(); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
  }
  // Fixed steps until the game time reaches `seconds`.
  void advanceTo(double seconds) {
    while (now() + 1e-6 < seconds) step();
  }

  // Fixed steps until the splash screen has gone or `limit` seconds of game
  // time have passed; true when it has gone. With `paced`, frames are held to
  // the wall clock while the sync's requests are in flight, so that the HTTP
  // client's real time-outs and the game's clock agree (everything else runs
  // as fast as it can).
  bool runUntilHandedOver(double limit, bool paced) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (now() < limit) {
      SplashScreen* s = splash();
      if (!s) return true;
      const bool inFlight = now() >= 0.2 - 1e-6 && !s->isDataSyncComplete;
      if (paced && inFlight) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
      } else {
        next = Clock::now();
      }
      step();
    }
    return splash() == nullptr;
  }

  mgtest::ScratchDir scratch_{"startup"};
  std::string dir_;
  std::unique_ptr<AppDelegate> app_;
};

}  // namespace starttest
