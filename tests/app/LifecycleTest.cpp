/*
 * Drives AppDelegate through launch, background and foreground, and checks the globals, volumes
 * and store keys it leaves behind. The fixture swaps in a null audio backend and clears the
 * director and display values, since these are shared by the process and outlive a test. The
 * switch tests go through the static setters, which change the volume and store the choice; a
 * later return to the foreground or a new launch has to respect it.
 */
#include <memory>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/Store.h"
#include "engine/render/Viewport.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"

namespace {

class Lifecycle : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    engine::Director::getInstance()->reset();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // Taken before the move, after which the audio engine owns the backend. The pointer only
    // borrows it and is dead once TearDown sets the backend to null.
    audio_ = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));
    ResetDisplayGlobals();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::Viewport::install(nullptr);
    // The base teardown comes last, so the store and search paths are still in place while the
    // director, audio and view are reset.
    AppFixture::TearDown();
  }
  float music() const { return engine::AudioEngine::getInstance().getBackgroundMusicVolume(); }
  float effects() const { return engine::AudioEngine::getInstance().getEffectsVolume(); }
  engine::NullAudioBackend* audio_ = nullptr;
};

TEST_F(Lifecycle, LaunchFitsTheWindowLoadsStateAndRunsTheFirstScene) {
  // Installed before the launch, which fits the view it finds; the numbers below belong to this
  // window size.
  engine::Viewport::install(std::make_unique<engine::Viewport>(2340, 1080));
  AppDelegate app;
  app.initGLContextAttrs();
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_NEAR(ViewResolutionSize.width, 1386.7, 0.1);
  EXPECT_NEAR(GameLayerPositionX, 125.3, 0.1);
  EXPECT_EQ(LongdeviceScaleXDiff, 35);
  EXPECT_EQ(engine::Viewport::getInstance()->policy(), engine::ResolutionPolicy::FixedHeight);
  EXPECT_NEAR(engine::Director::getInstance()->getVisibleSize().width, 1386.7, 0.1);
  EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(TotalCoin, 100000);
  // One frame runs before the check, giving the director its chance to switch to the first scene.
  engine::Director::getInstance()->mainLoop(1.0f / 60);
  EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
  const auto& attrs = engine::Application::getSurfaceAttributes();
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
  EXPECT_EQ(attrs.multisamplingCount, 0);
}

// No view is installed here, so the launch has to make its own, and at the design size the
// background needs no scaling.
TEST_F(Lifecycle, WithoutAViewOneIsCreatedAtTheDesignSize) {
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  ASSERT_NE(engine::Viewport::getInstance(), nullptr);
  EXPECT_EQ(ViewResolutionSize, engine::Size(1136, 640));
  EXPECT_EQ(BackgroundScale, 1.0f);
}

// Music and sound switches across background and foreground.
struct SwitchCase {
  bool music, sound;
  // The volumes expected after the return to the foreground.
  float musicAfter, effectsAfter;
};

// Lifecycle already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SwitchesAcrossBackground : public Lifecycle, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchesAcrossBackground, RestoreOnlyWhatIsSwitchedOn) {
  const SwitchCase& c = GetParam();
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  AppDelegate::setMusicStatus(c.music);
  AppDelegate::setSoundStatus(c.sound);
  // The two switches mute differently: music goes to 0, effects to 0.001. Going to the background
  // uses the same two levels.
  EXPECT_FLOAT_EQ(music(), c.music ? 0.3f : 0.0f);
  EXPECT_FLOAT_EQ(effects(), c.sound ? 0.5f : 0.001f);

  // Differs from the 100000 coins of a first launch, so finding it in the store proves that going
  // to the background saved it.
  TotalCoin = 4242;
  app.applicationDidEnterBackground();
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
  EXPECT_FLOAT_EQ(music(), 0.0f);
  EXPECT_FLOAT_EQ(effects(), 0.001f);
  EXPECT_EQ(store::getInt("TotalCoin"), 4242);  // saved on the way out

  // Restoring without a look at the switches would bring the music back at 0.3 for a player who
  // had turned it off.
  app.applicationWillEnterForeground();
  EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
  EXPECT_FLOAT_EQ(music(), c.musicAfter);
  EXPECT_FLOAT_EQ(effects(), c.effectsAfter);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchesAcrossBackground,
                         ::testing::Values(SwitchCase{true, true, 0.3f, 0.5f},
                                           SwitchCase{false, true, 0.0f, 0.5f},
                                           SwitchCase{true, false, 0.3f, 0.001f},
                                           SwitchCase{false, false, 0.0f, 0.001f}),
                         [](const auto& info) {
                           return std::string(info.param.music ? "MusicOn" : "MusicOff") +
                                  (info.param.sound ? "SoundOn" : "SoundOff");
                         });

TEST_F(Lifecycle, SwitchSettersStoreTheirKeys) {
  AppDelegate::setMusicStatus(false);
  AppDelegate::setSoundStatus(false);
  EXPECT_FALSE(store::getBool("isMusicOn"));
  EXPECT_FALSE(store::getBool("isSoundOn"));
  // Only 0 switches the notice off; any other value here, even -2, switches it on.
  const struct {
    float value;
    bool on;
  } notices[] = {{0.5f, true}, {0.0f, false}, {1.0f, true}, {-2.0f, true}};
  for (const auto& n : notices) {
    AppDelegate::setNoticeStatus(n.value);
    EXPECT_EQ(NoticeBool, n.on) << n.value;
    EXPECT_EQ(store::getBool("NoticeBool"), n.on) << n.value;
  }
}

TEST_F(Lifecycle, StoredSwitchesApplyAtLaunch) {
  AppDelegate::UserDefaultLoad();
  store::setBool("isMusicOn", false);
  // Puts the globals back to their initial values, so the switch read after the second load comes
  // from the store. The sound switch was not touched and keeps its 0.5.
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_FALSE(isMusicOn);
  EXPECT_FLOAT_EQ(music(), 0.0f);
  EXPECT_FLOAT_EQ(effects(), 0.5f);
}

}  // namespace
