// The two loading screens, driven by the fixed-step director with the built
// resources: the transition screen's interstitial and destination, the ad
// break's notice, its two ways back, and the ad-break condition over the
// launch's first-launch values and day changes.
#include "AdTestSupport.h"
#include "ads/LoadingScreen.h"
#include "app/AppDelegate.h"
#include "engine/ui/Label.h"

namespace {

using engine::Director;
using Names = std::vector<std::string>;

using LoadingScreens = adtest::ScreensFixture;

TEST_F(LoadingScreens, TransitionAsksForAnInterstitialAtOneSecondUnderTheTimeRule) {
  AdNetwork::getInstance();
  Director::getInstance()->runWithScene(LoadingScreen::createScene(5));
  advance(0.95f);
  EXPECT_EQ(host_->callNames(), Names{});
  advance(0.1f);
  EXPECT_EQ(host_->callNames(), Names{"showAdmobInterstitial"});
  EXPECT_EQ(running(), "") << "the destination opens at 1.1 s";
  advance(0.1f);
  EXPECT_EQ(running(), "PlayArea");

  // Back home 20 s later: asked again, but the time rule holds it back.
  advanceClock(20);
  host_->clear();
  Director::getInstance()->replaceScene(LoadingScreen::createScene(1));
  advance(1.2f);
  EXPECT_EQ(running(), "MainScreen");
  EXPECT_EQ(host_->callNames(), Names{});
  advanceClock(15);
  Director::getInstance()->replaceScene(LoadingScreen::createScene(5));
  advance(1.2f);
  EXPECT_EQ(host_->callNames(), Names{"showAdmobInterstitial"}) << "35 s after the last one";
}

TEST_F(LoadingScreens, BackKeyDoesNothingOnEitherScreen) {
  Director::getInstance()->runWithScene(LoadingScreen::createScene(5));
  advance(1.02f);  // the keypad is armed after 1 s
  backKey();
  frame();
  EXPECT_EQ(running(), "");
  advance(0.1f);
  EXPECT_EQ(running(), "PlayArea");

  openAdBreak();
  advance(2.5f);
  ASSERT_TRUE(isPoppupOpen);
  backKey();
  advance(1.0f);
  EXPECT_TRUE(isPoppupOpen) << "the notice stays";
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
  EXPECT_FALSE(LoadingViewVistBool);
}

TEST_F(LoadingScreens, AdBreakResetsTheCounterAndOpensTheNoticeAfterTwoSeconds) {
  AdsShowSpinCounter = 10;
  TotalNumberofSpinAfterAd = 12;
  Loading_Screen* screen = openAdBreak();
  EXPECT_EQ(AdsShowSpinCounter, 0);
  EXPECT_FALSE(store::getBool("OneTimeAdsRedusePopBool"));
  advance(1.9f);
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_EQ(screen->rewardButton(), nullptr);
  advance(0.2f);
  EXPECT_TRUE(isPoppupOpen);
  ASSERT_NE(screen->rewardButton(), nullptr);
  EXPECT_GT(screen->rewardButton()->getContentSize().width, 0) << "the button's frame is there";

  // The notice names the pacing.
  bool found = false;
  std::function<void(engine::Node*)> look = [&](engine::Node* n) {
    if (auto* l = dynamic_cast<engine::Label*>(n))
      found |= l->getString() == "After every 12 round of spin \n    you will see Advertise";
    for (const auto& c : n->getChildren()) look(c.get());
  };
  look(screen);
  EXPECT_TRUE(found);
}

TEST_F(LoadingScreens, GoOnAsksForAnInterstitialAndHandsBack) {
  Loading_Screen* screen = openAdBreak();
  advance(2.3f);
  tapNode(screen->goOnButton());
  EXPECT_FALSE(isPoppupOpen);
  advance(0.55f);
  EXPECT_EQ(calls(host::Method::showAdmobInterstitial), 0);
  EXPECT_FALSE(LoadingViewVistBool);
  advance(0.1f);
  EXPECT_EQ(calls(host::Method::showAdmobInterstitial), 1);
  EXPECT_TRUE(LoadingViewVistBool);
  frame();
  EXPECT_EQ(running(), "PlayArea");
}

TEST_F(LoadingScreens, EarnedRewardVideoPausesAdBreaksForAnHourAndHidesTheBanner) {
  isRewordShowEnable = true;
  Loading_Screen* screen = openAdBreak();
  advance(2.3f);
  tapNode(screen->rewardButton());
  EXPECT_EQ(calls(host::Method::showAdmobRewardAd), 1);
  advance(5.0f);  // the video plays
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
  host::rewardAdSuccessCallback();
  frame();
  frame();
  EXPECT_TRUE(LoadingViewVistBool);
  EXPECT_EQ(running(), "PlayArea");
  EXPECT_FALSE(isRewordShowEnable);
  EXPECT_FALSE(store::getBool("isRewordShowEnable"));
  EXPECT_EQ(nextRewardAdShowSeconds, 3600000);
  EXPECT_EQ(store::getString("nextRewardAdShowTime"), std::to_string(adtest::kStartMs + 3600000));
  EXPECT_EQ(store::getInt("isRecievedVideoAd"), 0);
  EXPECT_EQ(calls(host::Method::HideAdmobBannerAdShow), 1);

  AdsShowSpinCounter = TotalNumberofSpinAfterAd = 10;
  TotalNumberOfDayAfterShowAd = 1;
  isOneDayComplate = 2;
  ParDayNumberofFullAd = 25;
  EXPECT_FALSE(Loading_Screen::isAdBreakDue()) << "paused for the hour";
}

// A video that ends without reward opens the notice again: the player can try
// once more or go on (DesktopAds: none to show, then go on).
TEST_F(LoadingScreens, UnrewardedVideoOpensTheNoticeAgain) {
  isRewordShowEnable = true;
  Loading_Screen* screen = openAdBreak();
  advance(2.3f);
  tapNode(screen->rewardButton());
  host::rewardAdClose();
  advance(0.5f);
  EXPECT_FALSE(isPoppupOpen);
  advance(0.3f);
  ASSERT_TRUE(isPoppupOpen);
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
  EXPECT_TRUE(isRewordShowEnable) << "no pause bought";
  EXPECT_EQ(nextRewardAdShowSeconds, 0);
}

// The first-launch values through the real launch-time load: no ad break on
// the first day, one after every tenth spin from the second day on; the
// interstitials shown today count toward the daily allowance until the day
// changes.
TEST_F(LoadingScreens, AdBreakConditionOverDaysFromTheFirstLaunch) {
  AppDelegate::UserDefaultLoad();
  ASSERT_EQ(isOneDayComplate, 1);
  AdsShowSpinCounter = 10;
  EXPECT_FALSE(Loading_Screen::isAdBreakDue()) << "first day";

  relaunchNextDay();
  ASSERT_EQ(isOneDayComplate, 2);
  AdsShowSpinCounter = 9;
  EXPECT_FALSE(Loading_Screen::isAdBreakDue());
  AdsShowSpinCounter = 10;
  EXPECT_TRUE(Loading_Screen::isAdBreakDue()) << "second day, tenth spin";
  AdsShowSpinCounter = 12;
  EXPECT_TRUE(Loading_Screen::isAdBreakDue(true)) << "end of free spins past the tenth";

  for (int i = 0; i < 26; ++i) {
    AdNetwork::showFullAd();
    host::whenCloseFullAd();
    frame();
    advanceClock(35);
  }
  EXPECT_EQ(MaximumFullAdsCount, 26);
  AdsShowSpinCounter = 10;
  EXPECT_FALSE(Loading_Screen::isAdBreakDue()) << "past today's allowance";

  relaunchNextDay();
  EXPECT_EQ(MaximumFullAdsCount, 0) << "a new day";
}

}  // namespace
