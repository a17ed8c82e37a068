/*
 * Runs the shared AudioEngine against a recording backend and against SDL with its dummy driver,
 * using small generated sound files. The engine opens a backend only when a sound is played or
 * backend() is called. Until then it keeps volumes and preloads, and it hands them over once a
 * backend is there. Because the engine is one instance for the whole process, each test picks its
 * backend first, and TearDown closes the engine and puts the search paths back.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "TestSupport.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

using engine::AudioEngine;
using engine::NullAudioBackend;

namespace {

// A 50 ms mono 16-bit PCM tone as a WAV file.
std::string tinyWav() {
  // Integer division gives 1102 samples, or 2204 bytes at two bytes each.
  const uint32_t rate = 22050, samples = rate / 20, dataBytes = samples * 2;
  std::string w;
  // WAV numbers are little-endian; writing them byte by byte gives the same file on any host.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
  auto u16 = [&](uint16_t v) { w += static_cast<char>(v & 0xff); w += static_cast<char>(v >> 8); };
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36.
  w += "RIFF"; u32(36 + dataBytes); w += "WAVE";
  // In order: chunk size, PCM, one channel, sample rate, bytes per second, bytes per sample frame
  // and bits per sample.
  w += "fmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  w += "data"; u32(dataBytes);
  // A square wave with a period of 50 samples, which is 441 Hz at this rate.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50 < 25) ? 3000 : -3000));
  return w;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored under the game's ".mp3" names: the content decides the format.
    dir.write("bg_music.mp3", tinyWav());
    dir.write("tap button.mp3", tinyWav());
    dir.write("broken.mp3", "not a sound at all");
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});
  }
  void TearDown() override {
    AudioEngine::getInstance().end();
    AudioEngine::getInstance().setBackend(nullptr);
    engine::FileUtils::getInstance().resetSearchPaths();
  }
  // Installing a backend already sends it the current volumes, so the log is cleared to start each
  // test from zero calls. The returned pointer is only borrowed: the engine owns the backend, and
  // the pointer dies when another one is set.
  NullAudioBackend* useNull() {
    auto b = std::make_unique<NullAudioBackend>();
    NullAudioBackend* raw = b.get();
    AudioEngine::getInstance().setBackend(std::move(b));
    raw->clear();
    return raw;
  }
  mgtest::ScratchDir dir;
};

}  // namespace

TEST_F(AudioTest, NullBackendRecordsTheGamesCalls) {
  NullAudioBackend* b = useNull();
  auto& a = AudioEngine::getInstance();
  a.preloadBackgroundMusic("bg_music.mp3");
  a.playBackgroundMusic("bg_music.mp3", true);
  a.setBackgroundMusicVolume(0.3f);
  a.setEffectsVolume(0.001f);
  unsigned id1 = a.playEffect("tap button.mp3");
  unsigned id2 = a.playEffect("tap button.mp3");
  a.setBackgroundMusicVolume(7.0f);  // clamped
  a.stopAllEffects();
  a.stopBackgroundMusic();
  EXPECT_GT(id1, 0u);
  EXPECT_NE(id1, id2);
  EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(a.getEffectsVolume(), 0.001f);
  const auto& c = b->calls();
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].op, "preloadMusic");
  EXPECT_EQ(c[1].op, "playMusic");
  EXPECT_EQ(c[1].name, "bg_music.mp3");
  EXPECT_TRUE(c[1].loop);
  EXPECT_FLOAT_EQ(c[2].volume, 0.3f);
  EXPECT_EQ(c[3].op, "effectsVolume");
  EXPECT_EQ(c[4].op, "playEffect");
  EXPECT_EQ(c[4].name, "tap button.mp3");
  EXPECT_FLOAT_EQ(c[4].volume, 0.001f);
  EXPECT_FLOAT_EQ(c[6].volume, 1.0f);
  EXPECT_EQ(c[7].op, "stopAllEffects");
  EXPECT_EQ(c[8].op, "stopMusic");
}

TEST_F(AudioTest, MissingSoundIsLoggedOnceAndSkipped) {
  NullAudioBackend* b = useNull();
  mgtest::LogCapture logs;
  auto& a = AudioEngine::getInstance();
  // An id of 0 means nothing was played; the tests for real sounds expect ids above 0.
  EXPECT_EQ(a.playEffect("color tap.mp3"), 0u);
  EXPECT_EQ(a.playEffect("color tap.mp3"), 0u);
  a.playBackgroundMusic("../bg_music.mp3", true);
  EXPECT_TRUE(b->calls().empty());
  EXPECT_EQ(logs.count("color tap.mp3"), 1) << logs.all();
  EXPECT_EQ(logs.count("refused", "../bg_music.mp3"), 1) << logs.all();
}

TEST_F(AudioTest, SdlBackendPlaysWavStoredUnderMp3Name) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto& a = AudioEngine::getInstance();
  // With no backend set, the engine picks one itself at the first use.
  a.setBackend(nullptr);
  mgtest::LogCapture logs;
  ASSERT_STREQ(a.backend().name(), "sdl") << logs.all();
  a.setBackgroundMusicVolume(0.3f);
  a.preloadBackgroundMusic("bg_music.mp3");
  a.playBackgroundMusic("bg_music.mp3", true);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  a.setEffectsVolume(0.5f);
  a.preloadEffect("tap button.mp3");
  EXPECT_GT(a.playEffect("tap button.mp3"), 0u);
  EXPECT_EQ(a.playEffect("broken.mp3"), 0u);
  EXPECT_EQ(a.playEffect("broken.mp3"), 0u);
  EXPECT_EQ(logs.count("cannot load sound broken.mp3"), 1) << logs.all();
  a.stopAllEffects();
  a.stopBackgroundMusic();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  a.end();
  // Reopens on the next use.
  a.playBackgroundMusic("bg_music.mp3", false);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  // The volume set before end() carries over to the reopened device.
  EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), 0.3f);
}

TEST_F(AudioTest, NothingToHearOpensNoDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto& a = AudioEngine::getInstance();
  a.setBackend(nullptr);
  a.setBackgroundMusicVolume(0.3f);
  a.setEffectsVolume(0.5f);
  a.preloadBackgroundMusic("bg_music.mp3");
  a.preloadEffect("tap button.mp3");
  a.stopAllEffects();
  a.stopBackgroundMusic();
  EXPECT_FALSE(a.isBackgroundMusicPlaying());
  // activeBackend() only reports what is open, whereas backend() would open a device and spoil
  // this check.
  EXPECT_EQ(a.activeBackend(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // The first sound opens the device, with the volumes set before.
  a.playBackgroundMusic("bg_music.mp3", true);
  ASSERT_NE(a.activeBackend(), nullptr);
  EXPECT_STREQ(a.activeBackend()->name(), "sdl");
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(a.isBackgroundMusicPlaying());
  // Passing -1 as the volume only queries it. 0.3 x 128 is 38.4, cut to 38.
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);  // 0.3 of 128
  EXPECT_EQ(Mix_Volume(-1, -1), 64);   // 0.5 of 128, on every channel
}

TEST_F(AudioTest, QueuedPreloadsReachTheBackendInOrder) {
  auto& a = AudioEngine::getInstance();
  a.setBackend(nullptr);
  a.setBackgroundMusicVolume(0.3f);
  a.preloadBackgroundMusic("bg_music.mp3");
  a.preloadEffect("tap button.mp3");
  a.preloadEffect("color tap.mp3");  // missing: logged, not queued
  EXPECT_EQ(a.activeBackend(), nullptr);
  auto owned = std::make_unique<NullAudioBackend>();
  NullAudioBackend* b = owned.get();
  // Installing the backend is what empties the queue: first both volumes, then the preloads in the
  // order they were asked for.
  a.setBackend(std::move(owned));
  const auto& c = b->calls();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].op, "musicVolume");
  EXPECT_FLOAT_EQ(c[0].volume, 0.3f);
  EXPECT_EQ(c[1].op, "effectsVolume");
  EXPECT_EQ(c[2].op, "preloadMusic");
  EXPECT_EQ(c[2].name, "bg_music.mp3");
  EXPECT_EQ(c[3].op, "preloadEffect");
  EXPECT_EQ(c[3].name, "tap button.mp3");
  // Closing drops what is queued: a backend chosen later gets only volumes.
  a.end();
  a.preloadEffect("tap button.mp3");
  a.end();
  auto later = std::make_unique<NullAudioBackend>();
  NullAudioBackend* b2 = later.get();
  a.setBackend(std::move(later));
  // Only the two volume calls; the preload queued before end() is gone.
  EXPECT_EQ(b2->calls().size(), 2u);
}

TEST_F(AudioTest, NoAudioDeviceFallsBackToSilence) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv() may not survive the setenv() below.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto& a = AudioEngine::getInstance();
  a.setBackend(nullptr);
  mgtest::LogCapture logs;
  EXPECT_STREQ(a.backend().name(), "null");
  // The silent backend still hands out ids above 0, so callers see a normal play.
  EXPECT_GT(a.playEffect("tap button.mp3"), 0u);
  EXPECT_EQ(logs.count("audio: "), 2) << logs.all();  // the reason, then the fallback
  // The environment belongs to the whole process, so later tests would otherwise inherit the bad
  // driver name. A variable that was not set before is removed, not left empty.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}
