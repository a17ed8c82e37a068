#pragma once
// A card game pushed over a plain stand-in for the play screen, on the built
// art and sound pack, with a recording audio backend, a manual wall clock and
// the fixed-step director.
#include <gtest/gtest.h>

#include <string>

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/FixedStep.h"
#include "tests/support/ScratchDir.h"

namespace cardtest {

// 1 Jan 2027 00:00 UTC: the shuffle's seed is the clock's low 32 bits.
constexpr long long kClockMs = 1798761600000LL;

class CardGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setSearchPaths({std::string(MG_BINARY_DIR) + "/resources"});
    engine::UserDefault::setStorePath(scratch_.path() + "/store.sqlite");
    engine::Clock::setManual(kClockMs);
    ResetGameState();
    engine::resetLogOnce();
    // The splash screen fills the sprite-frame cache with these sheets.
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"GreenBtnAnimation.plist", "GemsAnimation.plist", "DoublePenalAnimation.plist",
                              "YouWinTextAnimation.plist", "CongratulationTextAnimation.plist"})
      cache->addSpriteFramesWithFile(sheet);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    audio_ = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));
    engine::Director::getInstance()->reset();
    auto play = engine::Scene::create();
    play->setName("PlayArea");
    engine::Director::getInstance()->runWithScene(play);
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::UserDefault::reset();
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::Clock::useSystem();
  }

  template <class Screen>
  static Screen* push(engine::RefPtr<engine::Scene> scene) {
    return mgtest::PushScreen<Screen>(scene);
  }
  static void frame() { mgtest::Frame(); }
  static void advance(double seconds) { mgtest::Advance(seconds); }
  static void tap(const engine::Vec2& p) { mgtest::Tap(p); }
  static void tapNode(const engine::Node* n) { mgtest::TapNode(n); }
  static void back() { mgtest::BackKey(); }
  static std::string running() {
    auto* s = engine::Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
  }
  static size_t scenes() { return engine::Director::getInstance()->getSceneCount(); }

  // Effects played under `name` so far.
  int played(const std::string& name) const {
    int n = 0;
    for (const auto& c : audio_->calls()) n += c.op == "playEffect" && c.name == name;
    return n;
  }

  mgtest::ScratchDir scratch_{"bonus"};
  engine::NullAudioBackend* audio_ = nullptr;
};

}  // namespace cardtest
