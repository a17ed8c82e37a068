// The mini spin on the home screen: the reels, the win, the countdown and
// the gem speed-up.
#include "HomeTestSupport.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "home/rules/MiniSpin.h"

namespace {

using namespace hometest;

// Plays the mini spin from the tap to the stored win, then its one-hour countdown and the gem
// purchase that ends it early. The stops are already drawn when the reels are built, so a test
// reads the digits and the roll time first, advances to the stop and compares the balance with
// MiniSpinPrize(). Memory, store and label are checked apart, because the win is credited at the
// stop while the label follows the flying coins. Loops that need a fresh start call TearDown() and
// SetUp() by hand between rounds.
class MiniSpin : public HomeFixture {
 protected:
  // Taps the spin button once the back key and the first locks are over.
  void spin(MainScreen& s) { tap(s.MiniSpinBtn.get()); }
  // Time from the tap until reel 3 has stopped.
  double rollSeconds(const MainScreen& s) const { return s.ReelSteps[3] * 0.1; }
  // Copies the digits, so that they can still be compared after the next reels are built. Reels
  // count from 1 and the vector from 0: element 0 is reel 1.
  std::vector<int> stopDigits() const { return {SpinLastDigit[1], SpinLastDigit[2], SpinLastDigit[3]}; }
};

TEST_F(MiniSpin, FirstBuildOfTheReelsStartsFromSevensAndStopsWhereTheDrawSays) {
  firstLaunch();
  MainScreen& s = open();
  for (int i = 1; i <= 3; ++i) {
    const auto& digits = s.ReelLayer[i]->getChildren();
    // One digit for the start and one for each step.
    ASSERT_EQ(static_cast<int>(digits.size()), s.ReelSteps[i] + 1) << i;
    EXPECT_EQ(ImageOf(digits.front().get()), "Spin_Number_7.png") << "reel " << i << " starts on 7";
    EXPECT_FLOAT_EQ(digits.front()->getPositionY(), 35) << i;
    // The table of step ranges counts from 0, the reels from 1.
    EXPECT_GE(s.ReelSteps[i], home::kReelSteps[i - 1].low);
    EXPECT_LE(s.ReelSteps[i], home::kReelSteps[i - 1].high);
    // The digits run upwards by one and wrap after 9: with 24 steps, (7 + 24) % 10 = 1.
    EXPECT_EQ(SpinLastDigit[i], (7 + s.ReelSteps[i]) % 10) << "the top digit is where the reel stops";
    // Digits are 54 units apart and the first sits at 35, so 24 steps put the last one at 35 + 54
    // x 24 = 1331.
    EXPECT_FLOAT_EQ(digits.back()->getPositionY(), 35.0f + 54.0f * s.ReelSteps[i]);
  }
}

TEST_F(MiniSpin, TheWholeWinIsCreditedAndStoredBeforeTheNextTapIsAccepted) {
  firstLaunch();
  MainScreen& s = open();
  advance(1.0);
  const int before = TotalCoin;
  spin(s);
  const std::vector<int> digits = stopDigits();
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(store::getInt(store::key("SpinLastDigit_%d", i)), digits[i - 1]) << "stored at the tap";
  const int win = home::MiniSpinPrize(digits[0], digits[1], digits[2]);

  // Stops 0.05 s before reel 3 does; the 0.1 s further down lands 0.05 s after it, so the credit
  // is pinned to the stop itself.
  advance(rollSeconds(s) - 0.05);
  EXPECT_EQ(TotalCoin, before) << "nothing is won while reel 3 rolls";
  tap(s.MissionBtn.get());
  EXPECT_FALSE(s.isMissionPop) << "touches are off during the spin";
  advance(0.1);
  EXPECT_EQ(TotalCoin, before + win);
  EXPECT_EQ(store::getInt("TotalCoin"), before + win) << "the win is stored with the used-up spin";
  EXPECT_FALSE(store::getBool("isMiniSpinEnable"));
  // One hour in milliseconds: the countdown is stored along with the win.
  EXPECT_EQ(store::getInt64Text("nextMiniSpinSeconds"), 3600000);
  EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(before)) << "the coins have not arrived yet";

  // The touches come back 1.5 s after the stop; the tenth coin arrives at 1.2 s.
  while (!s.touchListener()->isEnabled()) advance(1.0 / 60);
  EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(before + win));
  // One sound for each of the ten coins.
  EXPECT_EQ(played("color tap.mp3"), 10);
  EXPECT_FALSE(isMiniSpinEnable);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(ImageOf(s.ReelLayer[i]->getChildren().front().get()),
                                         "Spin_Number_" + std::to_string(digits[i - 1]) + ".png")
      << "the next reels start where this spin stopped";
}

TEST_F(MiniSpin, LeavingTheScreenWhileTheCoinsFlyKeepsTheWholeWin) {
  firstLaunch();
  MainScreen& s = open();
  advance(1.0);
  const int before = TotalCoin;
  spin(s);
  const std::vector<int> d = stopDigits();
  advance(rollSeconds(s) + 0.4);  // three coins have arrived
  // Dropping the screen here keeps the remaining coins from ever arriving.
  Director::getInstance()->replaceScene(engine::Scene::create());
  advance(2.0);
  relaunch(1000);
  // After a relaunch the total has to come from the store, so the whole win must have been written
  // at the stop and not coin by coin.
  EXPECT_EQ(TotalCoin, before + home::MiniSpinPrize(d[0], d[1], d[2]));
}

TEST_F(MiniSpin, CountdownShowsTheRestAndEndsAnHourLaterAlsoAcrossARestart) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "closed in between" : "left open");
    firstLaunch();
    EXPECT_EQ(NextMiniSpinShowTime, 60);
    MainScreen& s = open();
    advance(1.0);
    spin(s);
    advance(rollSeconds(s) + 0.5);
    // Half a second has gone, so 3599.5 s are left, shown without the fraction. The bar fills as
    // time passes: 0.5 of 3600 s is about 0.014%.
    EXPECT_EQ(s.SpinStatusLabel->getString(), "00:59:59");
    EXPECT_NEAR(s.SpinProgressBar->getPercentage(), 100.0f * 0.5f / 3600, 0.005);
    if (restart) {
      relaunch(3600 * 1000);
      open();
    } else {
      // This moves only the clock; the short advance() after it gives the open screen frames in
      // which to notice that the hour is over.
      engine::Clock::advance(3600 * 1000);
      advance(0.1);
    }
    EXPECT_TRUE(isMiniSpinEnable);
    EXPECT_TRUE(store::getBool("isMiniSpinEnable"));
    EXPECT_EQ(screen_->SpinStatusLabel->getString(), "READY");
    EXPECT_FLOAT_EQ(screen_->SpinProgressBar->getPercentage(), 100);
    EXPECT_EQ(store::getString("nextMiniSpinTime"), "0");
    // SetUp() has to follow at once, because the framework runs TearDown() once more when the test
    // ends.
    TearDown();
    SetUp();
  }
}

TEST_F(MiniSpin, GemsBuyTheSpinOnlyAtThePriceAndThePriceGrowsByTwo) {
  // The last rows: gems and price at the ends of int (a damaged store or the
  // server's gem total); nothing wraps and a negative price buys nothing.
  struct Case {
    // The first two rows sit on either side of the limit: 3 gems do not buy at a price of 4, while
    // 4 gems do and leave 0. Near the top the price stops growing: 2147483646 + 2 becomes
    // 2147483647.
    int gems, price;
    bool bought;
    int gemsAfter, priceAfter;
  } cases[] = {{3, 4, false, 3, 4},
               {4, 4, true, 0, 6},
               {INT32_MAX, INT32_MAX - 1, true, 1, INT32_MAX},
               {INT32_MAX, INT32_MAX, true, 0, INT32_MAX},
               {10, -5, false, 10, -5},
               {INT32_MAX, INT32_MIN, false, INT32_MAX, INT32_MIN},
               {INT32_MIN, 0, false, INT32_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    firstLaunch();
    TotalGems = c.gems;
    SpinGetGems = c.price;
    // The spin must be used up and its countdown running before open(), or the tap would start the
    // reels instead of offering the speed-up.
    isMiniSpinEnable = false;
    CommanBridge::startTimer(1.0f, nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds", "nextMiniSpinTime");
    MainScreen& s = open();
    advance(1.0);
    spin(s);
    ASSERT_TRUE(s.isSpinAgainPop) << "a tap during the countdown offers the speed-up";
    advance(0.5);
    // The gems were set in memory only, so memory and store may differ; a refused purchase must
    // leave the stored value as it was.
    const int storedGems = store::getInt("TotalGems");
    tap(s.SpendGemsBtn.get());
    EXPECT_EQ(TotalGems, c.gemsAfter);
    EXPECT_EQ(store::getInt("TotalGems"), c.bought ? c.gemsAfter : storedGems) << "stored when spent";
    EXPECT_EQ(SpinGetGems, c.priceAfter);
    EXPECT_EQ(isMiniSpinEnable, c.bought);
    EXPECT_EQ(s.isSpinAgainPop, !c.bought) << "too few gems: the popup stays";
    EXPECT_EQ(nextMiniSpinTime == 0, c.bought);
    advance(0.7);
    // Without a purchase the countdown goes on: 1.0 + 0.5 + 0.7 = 2.2 s have passed, 3597.8 s are
    // left, shown as 59 minutes and 57 seconds.
    EXPECT_EQ(s.SpinStatusLabel->getString(), c.bought ? "READY" : "00:59:57");
    if (c.bought) {
      EXPECT_EQ(s.TotalGemsLabel->getString(), std::to_string(c.gemsAfter));
      EXPECT_EQ(store::getInt("SpinGetGems"), c.priceAfter);
      // Taken after the purchase and before the second tap, so only the spin itself can raise it.
      const int coins = TotalCoin;
      spin(s);
      advance(rollSeconds(s) + 0.1);
      EXPECT_GT(TotalCoin, coins) << "the bought spin needs one more tap and then pays";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(MiniSpin, PayTableOpensFromTheInformationButton) {
  MainScreen& s = open();
  tap(s.SpinInfoBtn.get());
  // Checked straight after the tap: the popup waits for the button's squash to end.
  EXPECT_FALSE(s.isSpinTablePop) << "after the press squash";
  advance(0.35);
  ASSERT_TRUE(s.isSpinTablePop);
  EXPECT_EQ(ImageOf(s.SpinTablePenal->getChildren().front().get()), "Spine_Pay_Table.png");
}

// A win on a balance near the top stops at 2^31 - 1, label and store alike.
TEST_F(MiniSpin, AWinNearTheTopOfTheBalanceStopsThere) {
  firstLaunch();
  // One coin below the top, so whatever the reels draw, a win of 1 or more reaches the limit.
  TotalCoin = INT32_MAX - 1;
  MainScreen& s = open();
  advance(1.0);
  spin(s);
  advance(rollSeconds(s) + 0.1);
  EXPECT_EQ(TotalCoin, INT32_MAX);
  EXPECT_EQ(store::getInt("TotalCoin"), INT32_MAX);
  while (!s.touchListener()->isEnabled()) advance(1.0 / 60);
  EXPECT_EQ(s.TotalCoinLabel->getString(), "2147483647") << "the flying coins stop at the balance";
}

}  // namespace
