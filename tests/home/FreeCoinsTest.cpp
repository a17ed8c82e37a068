// Free coins for a reward video: the credit, the rest and a failed video.
#include <cstdio>

#include "HomeTestSupport.h"
#include "app/Store.h"

namespace {

using namespace hometest;

// Drives the home screen through the free coins offer from a store holding the first launch's
// defaults. A test taps its way to the video, then plays the host's part by calling the reward
// callbacks itself. The success callback alone changes nothing that a test reads at once: frames
// must run afterwards, so that the screen's poll can pick up the result, credit the coins and
// start the rest.
class FreeCoins : public HomeFixture {
 protected:
  // The base runs first because it points the store at the scratch directory and resets the game
  // state, which the first launch then fills.
  void SetUp() override {
    HomeFixture::SetUp();
    firstLaunch();
  }
  void openOffer(MainScreen& s) {
    tap(s.FreeCoinIcon.get());
    // 48 frames, which give the popup time to open before a test taps anything inside it.
    advance(0.8);
    ASSERT_TRUE(s.isFreeCoinPop);
  }
  // Opens the popup and taps its button; the video is asked for after the squash.
  void watch(MainScreen& s) {
    openOffer(s);
    tap(s.WatchBtn.get());
    advance(0.35);
  }
};

TEST_F(FreeCoins, AWatchedVideoAddsExactlyOneThousandStoredAtOnceAndStartsAFiveMinuteRest) {
  MainScreen& s = open();
  advance(1.0);
  const int before = TotalCoin;
  openOffer(s);
  EXPECT_EQ(s.WatchBtnLabel->getString(), "Watch Now");
  EXPECT_EQ(ImageOf(s.FreeCoinIconPanel.get()), "FreeCoinIconUppenal1.png");
  EXPECT_FALSE(s.FreeCoinTimeLabel->isVisible());
  tap(s.WatchBtn.get());
  EXPECT_FALSE(s.isFreeCoinPop) << "the popup closes before the video shows";
  EXPECT_FALSE(isPoppupOpen);
  advance(0.35);
  EXPECT_EQ(hostCalls(host::Method::showAdmobRewardAd), 1);
  advance(0.5);
  EXPECT_EQ(TotalCoin, before) << "nothing before the video ends";

  host::rewardAdSuccessCallback();
  // One frame is enough for the poll to see the success and credit it.
  advance(1.0 / 60);
  EXPECT_EQ(TotalCoin, before + 1000);
  EXPECT_EQ(store::getInt("TotalCoin"), before + 1000);
  EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(before + 1000));
  EXPECT_EQ(store::getInt64Text("nextRewardAdSeconds"), 300000);
  EXPECT_FALSE(store::getBool("isRewordEnable"));
  EXPECT_EQ(store::getInt("isRecievedVideoAd"), 0);
  // The check for the key shows that the 0 was really stored, which the value by itself need not
  // tell.
  EXPECT_TRUE(store::has("isRecievedVideoAd"));

  host::rewardAdClose();
  advance(1.5);
  EXPECT_EQ(TotalCoin, before + 1000) << "credited once; the poll has ended";
  EXPECT_EQ(ImageOf(s.FreeCoinIconPanel.get()), "FreeCoinIconUppenal.png");
  EXPECT_TRUE(s.FreeCoinTimeLabel->isVisible());
  // The rest began in the frame of the credit and 1.5 s have run since, so 298.5 s are left, shown
  // as whole seconds: 4 * 60 + 58.
  EXPECT_EQ(s.FreeCoinTimeLabel->getString(), "00:04:58");

  // Resting: the button shows the same time and ignores taps.
  openOffer(s);
  EXPECT_EQ(s.WatchBtnLabel->getString(), s.FreeCoinTimeLabel->getString());
  EXPECT_EQ(s.FreeCoinMessage->getString(), "Preparing Next Free Coins...");
  // The tag tells the button's two states apart: 0 while resting, 10 when a video can be asked
  // for.
  EXPECT_EQ(s.WatchBtn->getTag(), 0);
  tap(s.WatchBtn.get());
  advance(0.5);
  EXPECT_TRUE(s.isFreeCoinPop) << "an inactive button does nothing";
  EXPECT_EQ(hostCalls(host::Method::showAdmobRewardAd), 1);
  tap(s.FreeCoinClose.get());

  // The rest ends on the screen after five minutes.
  engine::Clock::advance(300000);
  // The jump above moves only the wall clock and draws nothing; these six frames let the screen
  // notice that the rest is over.
  advance(0.1);
  EXPECT_TRUE(isRewordEnable);
  EXPECT_EQ(ImageOf(s.FreeCoinIconPanel.get()), "FreeCoinIconUppenal1.png");
  EXPECT_EQ(s.WatchBtnLabel->getString(), "Watch Now");
}

TEST_F(FreeCoins, AFailedVideoLeavesTheOffer) {
  struct Case {
    const char* name;
    bool hostShows;  // false: no network can show one
  } cases[] = {{"closed early", true}, {"no video", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_->setRewardAdShown(c.hostShows);
    MainScreen& s = open();
    advance(1.0);
    const int before = TotalCoin;
    watch(s);
    // Closing without a success before it is the failure. When no video can be shown, no callback
    // is sent from here, and the poll must still end.
    if (c.hostShows) host::rewardAdClose();
    advance(0.5);
    EXPECT_EQ(TotalCoin, before);
    EXPECT_TRUE(isRewordEnable);
    EXPECT_FALSE(s.isScheduled("checkIsAdLoad")) << "the poll has ended";
    EXPECT_EQ(ImageOf(s.FreeCoinIconPanel.get()), "FreeCoinIconUppenal1.png");
    openOffer(s);
    EXPECT_EQ(s.WatchBtnLabel->getString(), "Watch Now");
    EXPECT_EQ(s.WatchBtn->getTag(), 10);
    // The next case opens a new screen, but the store and balance carry over, which is why each
    // pass reads its own starting balance.
    Director::getInstance()->reset();
  }
}

TEST_F(FreeCoins, ARestartAfterTheRestShowsTheOfferAtOnce) {
  MainScreen& s = open();
  advance(1.0);
  watch(s);
  host::rewardAdSuccessCallback();
  advance(0.1);
  ASSERT_FALSE(isRewordEnable);
  const int coins = TotalCoin;
  // One second past the five minutes. The relaunch also clears the game state, so the balance
  // checked next comes from the store.
  relaunch(5 * 60 * 1000 + 1000);
  EXPECT_EQ(TotalCoin, coins) << "the reward was kept";
  MainScreen& again = open();
  EXPECT_TRUE(isRewordEnable);
  EXPECT_EQ(ImageOf(again.FreeCoinIconPanel.get()), "FreeCoinIconUppenal1.png");
  EXPECT_FALSE(again.FreeCoinTimeLabel->isVisible());
}

// The reward at the ends of the balance: it stops at 2^31 - 1, and a balance
// the server set below 0 is credited up from there, never wrapping.
TEST_F(FreeCoins, TheRewardNeverWrapsTheBalance) {
  // The sum is held between 0 and 2^31 - 1. INT32_MAX - 10 would pass the top by 990 and stops
  // there; -400 gives a plain 600; INT32_MIN + 1000 is still negative and becomes 0.
  const struct {
    int before, after;
  } cases[] = {{INT32_MAX - 10, INT32_MAX}, {INT32_MAX, INT32_MAX}, {-400, 600}, {INT32_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TotalCoin = c.before;
    MainScreen& s = open();
    advance(1.0);
    watch(s);
    advance(0.5);
    host::rewardAdSuccessCallback();
    advance(1.0 / 60);
    EXPECT_EQ(TotalCoin, c.after);
    EXPECT_EQ(store::getInt("TotalCoin"), c.after);
    EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(c.after));
    host::rewardAdClose();
    // The store is let go before its files are deleted, together with SQLite's two side files,
    // since the credit has stored a running rest that would hide the next offer. The SetUp below
    // pairs with the TearDown that the test framework runs at the end.
    TearDown();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove(scratch_.file(std::string("store.sqlite") + suffix).c_str());
    SetUp();  // a fresh installation: the offer is there again
  }
}

}  // namespace
