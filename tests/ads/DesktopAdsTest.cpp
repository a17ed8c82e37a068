// The ad flow played end to end on the desktop host's ad simulator instead of
// the recording host: its banner strip, its interstitial that closes after its
// time and its reward video, each reporting through the host's callbacks.
#include <memory>

#include "AdTestSupport.h"
#include "ads/LoadingScreen.h"
#include "bridge/CommanBridge.h"
#include "engine/render/Viewport.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopHostSettings.h"

namespace {

using engine::Director;
using Showing = host::AdSimulator::Showing;

class DesktopAds : public adtest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    engine::Viewport::install(std::make_unique<engine::Viewport>(1136.0f, 640.0f));
    CurscreenSize = engine::Size(1136, 640);  // the window in pixels
    DesktopHostSettings::declare();
    engine::Settings::getInstance().reset();
    host::DesktopHostOptions o;
    o.deviceIdFile = dir_.file("device-id");
    desktop_ = &host::DesktopHost::install(std::move(o));
    host_ = nullptr;  // the recording host is gone
  }
  void TearDown() override {
    ScreensFixture::TearDown();
    engine::Viewport::install(nullptr);
  }
  host::AdSimulator& sim() { return desktop_->ads(); }
  host::DesktopHost* desktop_ = nullptr;
};

TEST_F(DesktopAds, BannerThenTransitionsWithTheirInterstitialsPaced) {
  Director::getInstance()->runWithScene(CreateSceneNamed("MainScreen"));
  CommanBridge::setPackageName();
  CommanBridge::loadSDKBox();  // the splash screen's hand-over
  advance(0.6f);               // the simulator's banner loads in 0.5 s
  ASSERT_TRUE(sim().bannerShown());
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f - 50.0f / 640.0f);
  advance(1.0f);
  EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 1.0f - 50.0f / 640.0f);

  // Home to play: the interstitial at 1.0 s covers the play screen opening under it.
  Director::getInstance()->replaceScene(LoadingScreen::createScene(5));
  advance(1.05f);
  EXPECT_EQ(sim().showing(), Showing::Interstitial);
  advance(0.1f);
  EXPECT_EQ(running(), "PlayArea");
  EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 1.0f - 50.0f / 640.0f)
      << "the banner's room on the new screen too";
  advance(5.0f);  // it closes by itself
  EXPECT_EQ(sim().showing(), Showing::None);
  EXPECT_EQ(AdNetwork::getInstance()->lastFullAdTime, adtest::kStartMs / 1000);
  EXPECT_EQ(MaximumFullAdsCount, 1);

  // Play to home 10 s after the close: no interstitial; 35 s after: one.
  advanceClock(10);
  Director::getInstance()->replaceScene(LoadingScreen::createScene(1));
  advance(1.2f);
  EXPECT_EQ(running(), "MainScreen");
  EXPECT_EQ(sim().showing(), Showing::None);
  advanceClock(25);
  Director::getInstance()->replaceScene(LoadingScreen::createScene(5));
  advance(1.2f);
  EXPECT_EQ(sim().showing(), Showing::Interstitial);
}

TEST_F(DesktopAds, AdBreakVideoClosedEarlyThenWatchedToTheEnd) {
  isRewordShowEnable = true;
  CommanBridge::loadSDKBox();
  Loading_Screen* screen = openAdBreak();
  advance(2.3f);
  ASSERT_TRUE(sim().bannerShown());

  tapNode(screen->rewardButton());
  frame();
  ASSERT_EQ(sim().showing(), Showing::RewardVideo);
  advance(3.0f);
  backKey();  // the player closes the video early: no reward
  advance(0.8f);
  EXPECT_EQ(sim().showing(), Showing::None);
  EXPECT_TRUE(isPoppupOpen) << "the notice again";
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);

  tapNode(screen->rewardButton());
  advance(15.1f);  // watched to the end
  frame();
  EXPECT_EQ(running(), "PlayArea");
  EXPECT_TRUE(LoadingViewVistBool);
  EXPECT_FALSE(isRewordShowEnable);
  EXPECT_EQ(nextRewardAdShowSeconds, 3600000);
  EXPECT_FALSE(sim().bannerShown()) << "hidden after the earned video";
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f);
  advance(1.1f);
  EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 1.0f);
}

TEST_F(DesktopAds, AdBreakWithoutVideosToShowThenGoOn) {
  engine::Settings::getInstance().loadString("ads.sim.reward_fill = 0\n", "test");
  Loading_Screen* screen = openAdBreak();
  advance(2.3f);
  tapNode(screen->rewardButton());
  EXPECT_EQ(messageBoxes(), 1);
  advance(0.8f);
  ASSERT_TRUE(isPoppupOpen);
  tapNode(screen->goOnButton());
  advance(0.7f);
  EXPECT_EQ(sim().showing(), Showing::Interstitial);
  frame();
  EXPECT_EQ(running(), "PlayArea") << "the play screen opens under the interstitial";
}

}  // namespace
