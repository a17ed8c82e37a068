// The whole pack through the engine's own loaders, the way the game reads it:
// every sheet into the sprite-frame cache with every frame found by name,
// every image file through the texture cache at its size, every particle
// description into an emitter, every sound through the audio engine. Nothing
// may log a missing or broken resource.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceCatalog.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ParticleSystem.h"

namespace {

class EngineLoadsPack : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().setSearchPaths({std::string(MG_BINARY_DIR) + "/resources"});
    engine::resetLogOnce();
    engine::setLogHook([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    engine::setLogHook(nullptr);
    engine::FileUtils::getInstance().resetSearchPaths();
  }
  void expectNoLogLines() {
    for (const auto& l : lines_) ADD_FAILURE() << "logged: " << l;
  }
  std::vector<std::string> lines_;
};

TEST_F(EngineLoadsPack, EverySheetAndFrame) {
  auto* cache = engine::SpriteFrameCache::getInstance();
  for (const auto& sheet : resources::spriteSheets()) {
    EXPECT_EQ(cache->addSpriteFramesWithFile(sheet.name), static_cast<int>(sheet.frames.size()))
        << sheet.name;
    for (const auto& f : sheet.frames) {
      engine::SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
      ASSERT_NE(frame, nullptr) << f.name << " of " << sheet.name;
      EXPECT_EQ(frame->getOriginalSize(), engine::Size(float(f.width), float(f.height))) << f.name;
    }
  }
  expectNoLogLines();
}

TEST_F(EngineLoadsPack, EveryImageFileAndParticle) {
  auto& textures = engine::TextureCache::getInstance();
  for (const auto& img : resources::imageFiles()) {
    engine::Texture* t = textures.addImage(img.name);
    ASSERT_NE(t, nullptr) << img.name;
    EXPECT_EQ(t->getPixelsWide(), img.width) << img.name;
    EXPECT_EQ(t->getPixelsHigh(), img.height) << img.name;
  }
  for (const auto& p : resources::particles()) {
    auto system = engine::ParticleSystemQuad::create(p.name);
    ASSERT_TRUE(system) << p.name;
    EXPECT_GT(system->getTotalParticles(), 0) << p.name;
  }
  expectNoLogLines();
}

TEST_F(EngineLoadsPack, EverySound) {
  auto& audio = engine::AudioEngine::getInstance();
  auto sdl = std::make_unique<engine::SdlAudioBackend>();
  ASSERT_TRUE(sdl->open()) << "the dummy audio driver opens";
  audio.setBackend(std::move(sdl));
  for (const auto& s : resources::sounds()) {
    if (s.music) {
      audio.preloadBackgroundMusic(s.name);
      audio.playBackgroundMusic(s.name, true);
      EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << s.name;
      audio.stopBackgroundMusic();
    } else {
      audio.preloadEffect(s.name);
      EXPECT_GT(audio.playEffect(s.name), 0u) << s.name;
    }
  }
  audio.stopAllEffects();
  audio.setBackend(nullptr);
  expectNoLogLines();
}

}  // namespace
