// The ad mediator against the recording host: its configuration, the three
// walks, the time rule, the reward result, the banner's room and the host's
// callbacks delivered through the game thread's queue.
#include <functional>
#include <thread>

#include "AdTestSupport.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"

namespace {

using adtest::AdFixture;
using host::Method;
using Names = std::vector<std::string>;

// The first call creates the mediator, which fills the sequence globals from the store. Tests that
// store a configuration therefore do so before calling this, and tests that assign a sequence
// directly do so after it.
AdNetwork* ads() { return AdNetwork::getInstance(); }

TEST_F(AdFixture, FreshInstallGetsAdMobEverywhereAndThirtyFiveSeconds) {
  ASSERT_FALSE(AdNetwork::hasInstance());
  ads();
  EXPECT_EQ(bannerAdSequence, Names{"ADMOB"});
  EXPECT_EQ(intertialAdSequence, Names{"ADMOB"});
  EXPECT_EQ(rewardAdSequence, Names{"ADMOB"});
  EXPECT_EQ(AD_SHOW_COUNTER, 35);
  EXPECT_EQ(store::getInt("AD_SHOW_COUNTER"), 35);
  // A sequence is stored as a length under "<name>_counter" and its entries under "<name>_1",
  // "<name>_2" and so on, counted from 1. The defaults are written back, not just used in memory.
  for (const char* name : {"bannerAdSequence", "intertialAdSequence", "rewardAdSequence"}) {
    EXPECT_EQ(store::getInt(std::string(name) + "_counter"), 1) << name;
    EXPECT_EQ(store::getString(std::string(name) + "_1"), "ADMOB") << name;
  }
  // The first interstitial of the process is allowed at once.
  EXPECT_EQ(ads()->lastFullAdTime, adtest::kStartMs / 1000 - 35);
  EXPECT_EQ(ads()->rewardAdState, 0);
}

TEST_F(AdFixture, StoredConfigurationIsReadInOrder) {
  store::setInt("AD_SHOW_COUNTER", 50);
  storeSequence("rewardAdSequence", {"UNITY", "ADMOB", "FACEBOOK"});
  storeSequence("bannerAdSequence", {"APPLOVIN", "ADMOB"});
  // A length of 0 outweighs the entry stored below it: "UNITY" is not read, and the default
  // replaces both the length and the entry.
  store::setInt("intertialAdSequence_counter", 0);  // stands for "never stored"
  store::setString("intertialAdSequence_1", "UNITY");
  ads();
  EXPECT_EQ(AD_SHOW_COUNTER, 50);
  EXPECT_EQ(rewardAdSequence, (Names{"UNITY", "ADMOB", "FACEBOOK"}));
  EXPECT_EQ(bannerAdSequence, (Names{"APPLOVIN", "ADMOB"}));
  EXPECT_EQ(intertialAdSequence, Names{"ADMOB"});
  EXPECT_EQ(store::getInt("intertialAdSequence_counter"), 1);
  EXPECT_EQ(store::getString("intertialAdSequence_1"), "ADMOB");
}

// Every entry point creates the mediator on first use, the host's callbacks
// included (on the game thread, at the next frame).
TEST_F(AdFixture, EveryEntryPointCreatesTheMediator) {
  const struct {
    const char* name;
    std::function<void()> touch;
  } entries[] = {
      {"getInstance", [] { AdNetwork::getInstance(); }},
      {"setPackageName (bridge)", [] { CommanBridge::setPackageName(); }},
      {"initSDKBox (bridge)", [] { CommanBridge::initSDKBox(); }},
      {"loadSDKBox (bridge)", [] { CommanBridge::loadSDKBox(); }},
      {"AdShowTimeChack (bridge)", [] { CommanBridge::AdShowTimeChack(); }},
      {"showFullAd", [] { AdNetwork::showFullAd(); }},
      {"showRewardAd", [] { AdNetwork::showRewardAd(); }},
      {"showBannerAds", [] { AdNetwork::showBannerAds(); }},
      {"hideBannerAd", [] { AdNetwork::hideBannerAd(); }},
      {"rewardAdSuccessCallback", [] { host::rewardAdSuccessCallback(); }},
      {"rewardAdFailedCallback", [] { host::rewardAdFailedCallback(); }},
      {"rewardAdClose", [] { host::rewardAdClose(); }},
      {"whenCloseFullAd", [] { host::whenCloseFullAd(); }},
      {"failedToLoadBanner", [] { host::failedToLoadBanner(); }},
      {"resetviewscale", [] { host::resetviewscale(100); }},
      {"resetviewscale1", [] { host::resetviewscale1(); }},
      {"initscale", [] { host::initscale("org.marigold.reels"); }},
      {"initscale1", [] { host::initscale1("applovin-id"); }},
  };
  for (const auto& e : entries) {
    // Each entry starts without a mediator, or the one left by the entry before would satisfy the
    // check. The frame after the touch is needed for the host's callbacks, which only take effect
    // once the game thread runs its queue.
    AdNetwork::reset();
    e.touch();
    frame();
    EXPECT_TRUE(AdNetwork::hasInstance()) << e.name;
  }
  EXPECT_EQ(CUR_APLOVIN_ID, "applovin-id");
  AdNetwork::reset();
  AdNetwork::connect();
  frame();
  EXPECT_FALSE(AdNetwork::hasInstance()) << "connecting creates nothing";
}

TEST_F(AdFixture, StartUpStepsAskTheHost) {
  CommanBridge::setPackageName();
  EXPECT_EQ(host_->callNames(), Names{"checkAPP"});
  host_->clear();
  // The mediator exists since setPackageName, so this step has nothing left to ask of the host.
  // Called first, it would have created the mediator itself.
  CommanBridge::initSDKBox();
  EXPECT_EQ(host_->callNames(), Names{});
  CommanBridge::loadSDKBox();
  EXPECT_EQ(host_->callNames(), Names{"ShowAdmobBannerAdShow"});
}

TEST_F(AdFixture, TheHostsQuestionsGetTheBuildsValues) {
  EXPECT_EQ(host::initScaleVal(), AdSettings::appLovinSdkKey());
  EXPECT_EQ(host::initScaleVal().size(), 86u);
  EXPECT_EQ(host::initStartApp().size(), 9u);
  EXPECT_EQ(host::initStartApp().find_first_not_of("0123456789"), std::string::npos);
  host::initscale("org.marigold.reels");
  frame();
  EXPECT_EQ(CUR_PACKAGE_NAME, "org.marigold.reels");
  // Checked after initscale has been delivered, so the lines logged while the package name was
  // handled are searched as well.
  for (const auto& line : logs_.lines()) {
    EXPECT_EQ(line.find(host::initScaleVal()), std::string::npos) << "the key is never logged: " << line;
  }
}

// --- interstitials ---

TEST_F(AdFixture, RefusedInterstitialIsTriedAgainAtOnce) {
  host_->setInterstitialShown(false);
  // At this point the time is 35 s before the start. A shown ad would move it to the current
  // second, so an unchanged value proves that the refusal was not counted as a showing.
  const int64_t last = ads()->lastFullAdTime;
  AdNetwork::showFullAd();
  EXPECT_EQ(ads()->lastFullAdTime, last);
  // The clock has not moved since the first request; the second one reaches the host only because
  // the refusal left the time rule untouched.
  AdNetwork::showFullAd();
  EXPECT_EQ(host_->callNames(), (Names{"showAdmobInterstitial", "showAdmobInterstitial"}));
  EXPECT_EQ(MaximumFullAdsCount, 0) << "nothing was shown";

  host_->setMissing(Method::showAdmobInterstitial);  // a missing method is a refusal
  AdNetwork::showFullAd();
  EXPECT_EQ(ads()->lastFullAdTime, last);
}

// The transition screen asks every time; the time rule lets one through per
// AD_SHOW_COUNTER seconds counted from the close of the previous one.
TEST_F(AdFixture, InterstitialsStayAtLeastTheCounterApartFromTheClose) {
  AdNetwork::showFullAd();
  EXPECT_EQ(host_->callNames(), Names{"showAdmobInterstitial"});
  EXPECT_EQ(ads()->lastFullAdTime, adtest::kStartMs / 1000);
  EXPECT_EQ(MaximumFullAdsCount, 1);
  EXPECT_EQ(store::getInt("MaximumFullAdsCount"), 1) << "counted and stored";

  advanceClock(60);  // the player watches for a minute, then closes it
  host::whenCloseFullAd();
  frame();
  // Closing moves the time from second 0 to second 60. The request at second 70 tells the two
  // apart: it comes 70 s after the opening, which would pass, but only 10 s after the close, which
  // does not.
  EXPECT_EQ(ads()->lastFullAdTime, adtest::kStartMs / 1000 + 60);
  host_->clear();
  advanceClock(10);
  AdNetwork::showFullAd();
  EXPECT_EQ(host_->callNames(), Names{}) << "10 s after the close";
  EXPECT_EQ(ads()->fullAdCheckTime, adtest::kStartMs / 1000 + 70) << "the request is still timed";
  advanceClock(24);
  AdNetwork::showFullAd();
  EXPECT_EQ(host_->callNames(), Names{}) << "34 s after the close";
  // Second 95 is exactly 35 s after the close at 60, so the limit itself is already enough; one
  // second less was refused above.
  advanceClock(1);
  AdNetwork::showFullAd();
  EXPECT_EQ(host_->callNames(), Names{"showAdmobInterstitial"}) << "35 s after the close";
  EXPECT_EQ(store::getInt("MaximumFullAdsCount"), 2);
}

// In this walk the four known networks other than AdMob are passed over, while an unknown name
// ends it: "SOMETHING" keeps the "ADMOB" behind it from being asked.
TEST_F(AdFixture, InterstitialWalkPassesOverOtherNetworks) {
  const struct {
    Names sequence;
    int asked;
  } cases[] = {
      {{"UNITY", "APPLOVIN", "STARTAPP", "FACEBOOK", "ADMOB"}, 1},
      {{"ADMOB", "ADMOB"}, 2},  // refused by the first: the walk goes on
      {{"SOMETHING", "ADMOB"}, 0},
      {{}, 0},
  };
  // The refusal does two jobs: it makes the walk go on to the next entry, and it leaves the last
  // ad's time alone, so the time rule does not block the later cases.
  host_->setInterstitialShown(false);
  ads();
  for (const auto& c : cases) {
    intertialAdSequence = c.sequence;
    host_->clear();
    AdNetwork::showFullAd();
    EXPECT_EQ(host_->calls().size(), size_t(c.asked)) << testing::PrintToString(c.sequence);
  }
}

// --- reward videos ---

TEST_F(AdFixture, RefusedRewardVideoShowsTheMessageBoxAndEnds) {
  // The sequence holds AdMob alone, so one refusal uses it up. The request then ends in state 2,
  // no reward, and the player gets a message box.
  host_->setRewardAdShown(false);
  AdNetwork::showRewardAd();
  EXPECT_EQ(host_->callNames(), Names{"showAdmobRewardAd"});
  EXPECT_EQ(ads()->rewardAdState, 2);
  EXPECT_EQ(messageBoxes(), 1);

  host_->setMissing(Method::showAdmobRewardAd);
  AdNetwork::showRewardAd();
  EXPECT_EQ(ads()->rewardAdState, 2);
  EXPECT_EQ(messageBoxes(), 2);
}

TEST_F(AdFixture, RewardVideoOutcomesComeThroughTheCallbacks) {
  ads();
  rewardAdSequence = {"APPLOVIN", "ADMOB", "ADMOB"};
  AdNetwork::showRewardAd();
  EXPECT_EQ(host_->callNames(), Names{"showAdmobRewardAd"}) << "APPLOVIN passed over, AdMob asked";
  EXPECT_EQ(ads()->rewardAdState, 0) << "waiting for the video";

  // The host may call from a thread of its own. Joining it guarantees that the callback has been
  // queued before the next check, so a state still at 0 shows that only the frame applies it.
  std::thread([] { host::rewardAdSuccessCallback(); }).join();
  EXPECT_EQ(ads()->rewardAdState, 0) << "not before the game thread's next frame";
  frame();
  EXPECT_EQ(ads()->rewardAdState, 1);

  AdNetwork::showRewardAd();
  EXPECT_EQ(ads()->rewardAdState, 0) << "a new request starts over";
  // A close with no reward before it ends the request in state 2, without a message box; the count
  // further down is still 0.
  host::rewardAdClose();
  frame();
  EXPECT_EQ(ads()->rewardAdState, 2);

  // The reward and the close within one frame: the close keeps the reward.
  AdNetwork::showRewardAd();
  host::rewardAdSuccessCallback();
  host::rewardAdClose();
  frame();
  EXPECT_EQ(ads()->rewardAdState, 1);

  // A failed video goes on with the next network, then runs out of them.
  host_->clear();
  // The walk starts from the front again: APPLOVIN is passed over and the first ADMOB asked. The
  // failure moves on to the second ADMOB with the state still at 0, and the next failure finds the
  // list used up, which gives state 2 and the box.
  AdNetwork::showRewardAd();
  host::rewardAdFailedCallback();
  frame();
  EXPECT_EQ(host_->callNames(), (Names{"showAdmobRewardAd", "showAdmobRewardAd"}));
  EXPECT_EQ(ads()->rewardAdState, 0);
  EXPECT_EQ(messageBoxes(), 0);
  host::rewardAdFailedCallback();
  frame();
  EXPECT_EQ(ads()->rewardAdState, 2);
  EXPECT_EQ(messageBoxes(), 1);
}

// A sequence naming a network the game does not know cannot show a video; the
// screen that waits hears "no reward" instead of waiting for ever.
TEST_F(AdFixture, UnknownRewardNetworkEndsWithoutReward) {
  ads();
  // Unlike APPLOVIN, which is passed over, an unknown name stops the walk, so the "ADMOB" behind
  // it is not asked.
  rewardAdSequence = {"SOMEWHERE", "ADMOB"};
  AdNetwork::showRewardAd();
  EXPECT_EQ(host_->callNames(), Names{});
  EXPECT_EQ(ads()->rewardAdState, 2);
  EXPECT_EQ(messageBoxes(), 1);
}

// --- banner ---

TEST_F(AdFixture, BannerWalk) {
  // UNITY ends the banner walk, although the interstitial walk passes over it; APPLOVIN, FACEBOOK
  // and STARTAPP are passed over here too. In the last case AdMob is asked, fails, is asked again
  // past STARTAPP and fails, and UNITY then stops the walk before the fifth entry.
  const struct {
    Names sequence;
    Names asked;  // each ask answered by failedToLoadBanner
  } cases[] = {
      {{"ADMOB"}, {"ShowAdmobBannerAdShow"}},
      {{"UNITY", "ADMOB"}, {}},
      {{"APPLOVIN", "FACEBOOK", "ADMOB"}, {"ShowAdmobBannerAdShow"}},
      {{"ADMOB", "STARTAPP", "ADMOB", "UNITY", "ADMOB"}, {"ShowAdmobBannerAdShow", "ShowAdmobBannerAdShow"}},
  };
  ads();
  for (const auto& c : cases) {
    bannerAdSequence = c.sequence;
    host_->clear();
    AdNetwork::showBannerAds();
    // The size is read again on every pass because a reported failure can bring a new request. The
    // loop ends once a failure has produced no further one.
    for (size_t answered = 0; answered < host_->calls().size(); ++answered) {
      host::failedToLoadBanner();
      frame();
    }
    EXPECT_EQ(host_->callNames(), c.asked) << testing::PrintToString(c.sequence);
  }
}

TEST_F(AdFixture, BannerSqueezesTheRunningSceneAndHidingRestoresIt) {
  auto* director = engine::Director::getInstance();
  store::setFloat("AdScaleRatio", 1.0f);  // as the launch writes
  auto home = engine::Scene::create();
  director->runWithScene(home);
  frame();

  std::thread([] { host::resetviewscale(100); }).join();
  frame();
  // A banner of 100 px on a height of 1080 leaves 980 / 1080 = 0.9074. The stored ratio changes as
  // soon as the report is handled, while the scene takes a second to follow.
  EXPECT_NEAR(store::getFloat("AdScaleRatio"), 0.9074f, 0.0001f);
  EXPECT_EQ(logs_.count("Call Reset Scale Retio 1.000000"), 1);
  EXPECT_EQ(logs_.count("Call Reset Scale Retio 0.907407 = 2"), 1);
  EXPECT_EQ(logs_.count("banner 100.000000 px high, view scale 0.907407"), 1);
  advance(0.5f);
  EXPECT_GT(home->getScaleY(), 0.91f) << "over one second";
  // Together with the half second before, this passes the one second the change takes. Only the
  // height shrinks; the width keeps its full scale.
  advance(0.6f);
  EXPECT_FLOAT_EQ(home->getScaleX(), 1.0f);
  EXPECT_NEAR(home->getScaleY(), 0.9074f, 0.0001f);
  // All of the room is at the bottom, where the banner is: 100 of 1080 px.
  EXPECT_NEAR(home->convertToWorldSpace(engine::Vec2(0, 640)).y, 640.0f, 0.01f);
  // The top edge stays at 640 and the bottom edge rises to about 59.3, the banner's share of the
  // 640 units.
  EXPECT_NEAR(home->convertToWorldSpace(engine::Vec2(0, 0)).y, 640.0f * 100 / 1080, 0.01f);

  // The same report again changes nothing.
  host::resetviewscale(100);
  frame();
  EXPECT_EQ(logs_.count("= 2"), 1);
  // A repeated report must not start another scaling action on a scene that already has the right
  // size.
  EXPECT_EQ(home->getNumberOfRunningActions(), 0u);

  // A screen opened later takes the banner's room at once, and so does the
  // one it returns to.
  auto pushed = engine::Scene::create();
  director->pushScene(pushed);
  frame();
  // One frame is enough here: a new scene gets the size directly instead of moving to it over a
  // second.
  EXPECT_NEAR(pushed->getScaleY(), 0.9074f, 0.0001f);

  AdNetwork::hideBannerAd();
  EXPECT_EQ(host_->callNames(), Names{"HideAdmobBannerAdShow"});
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f);
  EXPECT_EQ(logs_.count("Call Reset Scale Retio 1.000000 = 1"), 1);
  advance(1.1f);
  EXPECT_FLOAT_EQ(pushed->getScaleY(), 1.0f);
  // The scene underneath was still squeezed when it was covered, so it has to pick up the restored
  // size on its return.
  director->popScene();
  frame();
  EXPECT_FLOAT_EQ(home->getScaleY(), 1.0f);
}

TEST_F(AdFixture, FullSizeAgainAndBannerReportsThatLeaveNoRoom) {
  auto* director = engine::Director::getInstance();
  store::setFloat("AdScaleRatio", 1.0f);
  auto scene = engine::Scene::create();
  director->runWithScene(scene);
  // Taken as they are, these heights would give ratios of about 1.02, 0 and below 0: a stretched,
  // a vanished and a flipped scene. Each report is logged as ignored and the stored ratio stays at
  // 1.
  for (float height : {-20.0f, 1080.0f, 5000.0f}) {
    host::resetviewscale(height);
    frame();
  }
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f);
  EXPECT_EQ(logs_.count("ignored"), 3);

  host::resetviewscale1();
  frame();
  EXPECT_EQ(scene->getNumberOfRunningActions(), 0u) << "already full size";
  host::resetviewscale(100);
  // Lets the squeeze finish, so that the next call has a reduced scene to restore; at full size it
  // starts no action, as checked above.
  advance(1.1f);
  host::resetviewscale1();
  frame();
  // The ratio is back at 1 after a single frame; the scene itself needs the following 1.1 s to
  // grow to full height.
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f);
  advance(1.1f);
  EXPECT_FLOAT_EQ(scene->getScaleY(), 1.0f);
}

}  // namespace
