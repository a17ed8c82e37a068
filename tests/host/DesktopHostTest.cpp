// The desktop host: device id, connectivity, share, exit dialog, and the ad
// simulator's banner, interstitial and reward video, played in fixed steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/Settings.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Viewport.h"
#include "host/api/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopHostSettings.h"
#include "host/desktop/DeviceId.h"
#include "host/desktop/FillRate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDir.h"

namespace {

using engine::Director;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using Showing = host::AdSimulator::Showing;
using host::DeviceId;

// Among the first n requests, n * percent / 100 rounded up are filled. At 30 percent that count
// becomes 1 at request 1 (0.3), 2 at request 4 (1.2) and 3 at request 7 (2.1), hence X..X..X...
// Percentages outside 0 to 100 act like the nearer end.
TEST(FillRate, FillsItsShareOfRequestsEvenlyFirstOneIncluded) {
  const struct {
    int percent;
    const char* pattern;  // requests 1..10
  } cases[] = {
      {100, "XXXXXXXXXX"}, {0, ".........."}, {50, "X.X.X.X.X."},
      {30, "X..X..X..."},  {90, "XXXXXXXXX."}, {150, "XXXXXXXXXX"}, {-5, ".........."},
  };
  for (const auto& c : cases) {
    // A new one for each row, since next() carries its place in the pattern from call to call.
    host::FillRate f;
    std::string got;
    for (int i = 0; i < 10; ++i) got += f.next(c.percent) ? 'X' : '.';
    EXPECT_EQ(got, c.pattern) << c.percent << "%";
  }
}

// Each DeviceId(path) is a new object and stands for a new run, so equal ids can only come through
// the file.
TEST(DeviceId, KeptInItsFileAcrossRuns) {
  mgtest::ScratchDir dir("deviceid");
  const std::string path = dir.file("profile/device-id");
  const std::string first = DeviceId(path).get();
  EXPECT_TRUE(DeviceId::isValid(first)) << first;
  EXPECT_EQ(DeviceId(path).get(), first);
  EXPECT_NE(DeviceId(dir.file("other")).get(), first);

  mgtest::LogCapture logs;
  // Text that is not an id gets replaced in the file itself: the next object reads the same new
  // id, and because that one is valid the message is logged once, not twice.
  dir.write("profile/device-id", "not an id\n");
  const std::string replaced = DeviceId(path).get();
  EXPECT_TRUE(DeviceId::isValid(replaced));
  EXPECT_EQ(DeviceId(path).get(), replaced);
  EXPECT_EQ(logs.count("does not hold an id"), 1);

  // A folder that cannot be made (a file is in the way): an id for this run.
  dir.write("blocker", "x");
  // "blocker" is a plain file, so no folder of that name can be made for the id to go into.
  DeviceId unwritable(dir.file("blocker/device-id"));
  // The same object is asked twice here, unlike above: with nothing on disk, the id has to be kept
  // in memory.
  const std::string once = unwritable.get();
  EXPECT_TRUE(DeviceId::isValid(once));
  EXPECT_EQ(unwritable.get(), once);
  EXPECT_EQ(logs.count("holds for this run only"), 1);
  EXPECT_EQ(logs.count(once), 0) << "the id stays out of the log";
}

// Runs the desktop host over a Director whose scene counts the touches and key releases that reach
// it, so a test can tell whether a dialog or an ad kept the input from the game. Callbacks are
// recorded by name in calls_.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    // The tap positions in the tests are in this 1136 by 640 space, with (568, 320) as its centre.
    engine::Viewport::install(std::make_unique<engine::Viewport>(1136.0f, 640.0f));
    DesktopHostSettings::declare();
    engine::Settings::getInstance().reset();
    host::clearHandlers();
    // Has to follow clearHandlers(), which would drop the recorders again.
    recordCallbacks();
    host::DesktopHostOptions o;
    o.deviceIdFile = dir_.file("device-id");
    // A counter in place of a real quit, so that answering Yes does not end the test run.
    o.quit = [this] { ++quits_; };
    host_ = &host::DesktopHost::install(std::move(o));
    // A screen underneath that counts what it hears.
    scene_ = engine::Scene::create();
    Director::getInstance()->runWithScene(scene_);
    auto touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch>&) { ++gameTouches_; };
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode) { ++gameKeys_; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene_.get());
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene_.get());
    frames(1);
  }
  // The handlers and listeners capture this, so they are taken out of the global objects before
  // the fixture is destroyed.
  void TearDown() override {
    host::installHost(nullptr);
    host::clearHandlers();
    engine::Settings::getInstance().reset();
    Director::getInstance()->reset();
    engine::Viewport::install(nullptr);
  }
  // Sets a recorder on each callback, using the setter that fits its argument kind, since the
  // wrong setter trips an assertion. Numbers are cut to whole ones, so 50.0f is recorded as
  // "resetviewscale(50)"; texts leave only the callback's name.
  void recordCallbacks() {
    for (int i = 0; i < host::kCallbackCount; ++i) {
      const auto c = host::Callback(i);
      const std::string name = host::callbackInfo(c).name;
      switch (host::callbackInfo(c).argument) {
        case host::Argument::None: host::setHandler(c, [this, name] { calls_.push_back(name); }); break;
        case host::Argument::Number:
          host::setNumberHandler(c, [this, name](float v) {
            calls_.push_back(name + "(" + std::to_string(int(v)) + ")");
          });
          break;
        case host::Argument::Text: host::setTextHandler(c, [this, name](const std::string&) { calls_.push_back(name); }); break;
      }
    }
  }
  void set(const std::string& line) { engine::Settings::getInstance().loadString(line + "\n", "test"); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
  }
  static void seconds(double s) { Director::getInstance()->runFixed(s); }
  static void tap(Vec2 p) { Director::getInstance()->tap(p); }
  // Sends the release as well as the press, because the scene's listener counts releases.
  static void back() {
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
  }
  // Hands over the calls recorded so far and leaves calls_ empty, so each use sees only what came
  // since the last. The frame it runs also moves the ads on by 1/60 s, which the timed tests have
  // to count in.
  std::vector<std::string> takeCalls() {
    frames(1);  // the callbacks reach the game at the next frame
    std::vector<std::string> out;
    out.swap(calls_);
    return out;
  }
  // Searches the overlay tree depth first and returns the first node with that name, or nullptr.
  // The node still belongs to the tree.
  engine::Node* overlayChild(const std::string& name) {
    // A std::function, because the lambda has to call itself by name.
    std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
      if (n->getName() == name) return n;
      for (const auto& c : n->getChildren())
        if (engine::Node* f = find(c.get())) return f;
      return nullptr;
    };
    return find(Director::getInstance()->getOverlayNode());
  }
  using Calls = std::vector<std::string>;

  mgtest::ScratchDir dir_{"desktophost"};
  host::DesktopHost* host_ = nullptr;
  engine::RefPtr<engine::Scene> scene_;
  std::vector<std::string> calls_;
  // These only count up during a test, so later checks compare totals, not the effect of the last
  // tap alone.
  int gameTouches_ = 0, gameKeys_ = 0, quits_ = 0;
};

TEST_F(DesktopHostTest, DeviceIdConnectivityAndShare) {
  const auto id = host_->getUniqueID();
  ASSERT_TRUE(id);
  std::ifstream in(dir_.file("device-id"));
  std::string stored;
  std::getline(in, stored);
  EXPECT_EQ(*id, stored);

  EXPECT_EQ(host_->isConnected(), std::optional<bool>(true));
  set("desktop.connected = 0");
  // The setting is read at the time of the call: the same host changes its answer without being
  // installed again.
  EXPECT_EQ(host_->isConnected(), std::optional<bool>(false));

  mgtest::LogCapture logs;
  EXPECT_TRUE(host_->showLoadingBar());
  EXPECT_TRUE(host_->sharePhoto("https://store.example/x"));
  EXPECT_EQ(logs.count("share: https://store.example/x"), 1) << logs.all();
  // The exact list also shows that showLoadingBar() above reported nothing to the game.
  EXPECT_EQ(takeCalls(), Calls{"saveShareCallback"});
  EXPECT_TRUE(host_->checkAPP());
  EXPECT_TRUE(host_->showNetworkErrorMessage());
  EXPECT_EQ(logs.count("No Internet Connection"), 1) << "headless: the message box goes to the log";
}

TEST_F(DesktopHostTest, ExitDialogQuitsOnYesOnly) {
  EXPECT_TRUE(host_->showExitPop());
  EXPECT_TRUE(host_->exitDialogShown());
  tap(Vec2(568, 600));  // outside the buttons: nothing, and the game hears nothing
  EXPECT_TRUE(host_->exitDialogShown());
  back();
  EXPECT_FALSE(host_->exitDialogShown()) << "the back key says no";
  host_->showExitPop();
  const engine::Rect no = host_->exitNoButton();
  tap(Vec2(no.getMidX(), no.getMidY()));
  EXPECT_FALSE(host_->exitDialogShown());
  EXPECT_EQ(quits_, 0);
  host_->showExitPop();
  const engine::Rect yes = host_->exitYesButton();
  tap(Vec2(yes.getMidX(), yes.getMidY()));
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(gameTouches_, 0);
  EXPECT_EQ(gameKeys_, 0);
  // The quit function only counted, so the game is still running and this tap shows that the
  // closed dialog no longer takes touches.
  tap(Vec2(568, 320));
  EXPECT_EQ(gameTouches_, 1) << "the game has its input back";
}

TEST_F(DesktopHostTest, InterstitialMutesAndClosesAfterItsTimeOrOnAClick) {
  EXPECT_EQ(host_->showAdmobInterstitial(), std::optional<bool>(true));
  EXPECT_EQ(takeCalls(), Calls{"volumeOff"});
  EXPECT_EQ(host_->ads().showing(), Showing::Interstitial);
  // false means the host answered but showed no ad; a method the host lacks would give nullopt
  // instead.
  EXPECT_EQ(host_->showAdmobInterstitial(), std::optional<bool>(false)) << "one at a time";
  EXPECT_EQ(host_->showAdmobRewardAd(), std::optional<bool>(false));
  // With the frame from takeCalls() the ad has run for about 4.92 s and is still up; the next 0.1
  // s takes it past its end.
  seconds(4.9);
  EXPECT_EQ(host_->ads().showing(), Showing::Interstitial);
  // Looks at calls_ directly, since takeCalls() would run a frame and use up part of the time that
  // is left.
  EXPECT_TRUE(calls_.empty());
  seconds(0.1);
  EXPECT_EQ(takeCalls(), (Calls{"whenCloseFullAd", "volumeOn"}));
  EXPECT_EQ(host_->ads().showing(), Showing::None);

  host_->showAdmobInterstitial();
  takeCalls();
  seconds(1.0);
  tap(Vec2(100, 100));
  EXPECT_EQ(takeCalls(), (Calls{"whenCloseFullAd", "volumeOn"}));
  EXPECT_EQ(gameTouches_, 0) << "the game under the ad heard nothing";

  set("ads.sim.interstitial_fill = 50");
  EXPECT_EQ(host_->showAdmobInterstitial(), std::optional<bool>(true));  // the first one of the new rate
  // Closes the ad first, so that the refusal below comes from the fill rate and not from an ad
  // still showing.
  back();
  takeCalls();
  // The second request at 50 percent is the empty one, as in the pattern X.X. of the FillRate
  // test.
  EXPECT_EQ(host_->showAdmobInterstitial(), std::optional<bool>(false));
  EXPECT_TRUE(takeCalls().empty()) << "a refused interstitial reports nothing";
}

TEST_F(DesktopHostTest, RewardVideoPaysWhenWatchedToTheEnd) {
  set("ads.sim.reward_seconds = 10");
  EXPECT_EQ(host_->showAdmobRewardAd(), std::optional<bool>(true));
  EXPECT_EQ(takeCalls(), Calls{"volumeOff"});
  tap(Vec2(568, 320));  // on the video, not its close button
  seconds(9.9);
  EXPECT_EQ(host_->ads().showing(), Showing::RewardVideo);
  // The frame from takeCalls() counts too: 10 - 9.9 - 0.017 leaves about 0.083 s, inside the
  // allowed 0.02 around 0.1.
  EXPECT_NEAR(host_->ads().remainingSeconds(), 0.1, 0.02);
  seconds(0.1);
  // A video watched to the end reports the reward and no rewardAdClose; the sound comes back after
  // the reward.
  EXPECT_EQ(takeCalls(), (Calls{"rewardAdSuccessCallback", "volumeOn"}));
  EXPECT_EQ(gameTouches_, 0);
}

TEST_F(DesktopHostTest, RewardVideoClosedEarlyPaysNothing) {
  host_->showAdmobRewardAd();
  seconds(3.0);
  const engine::Rect close = host_->ads().closeButton();
  tap(Vec2(close.getMidX(), close.getMidY()));
  // Nothing was taken since the video began, so its opening volumeOff is in the list as well.
  EXPECT_EQ(takeCalls(), (Calls{"volumeOff", "rewardAdClose", "volumeOn"}));

  host_->showAdmobRewardAd();
  back();
  EXPECT_EQ(takeCalls(), (Calls{"volumeOff", "rewardAdClose", "volumeOn"}));
  EXPECT_EQ(gameKeys_, 0);
}

TEST_F(DesktopHostTest, RewardVideoRefusedOrFailingToLoad) {
  set("ads.sim.reward_fill = 0");
  // No fill is answered at once with false and no callback. A failed load, further down, is first
  // accepted with true and reported later through rewardAdFailedCallback.
  EXPECT_EQ(host_->showAdmobRewardAd(), std::optional<bool>(false));
  EXPECT_TRUE(takeCalls().empty());

  set("ads.sim.reward_fill = 100");
  set("ads.sim.reward_fail = 100");
  EXPECT_EQ(host_->showAdmobRewardAd(), std::optional<bool>(true));
  EXPECT_EQ(host_->ads().showing(), Showing::None);
  // Loading ends between the two checks: after 0.45 s nothing has come, and by about 0.57 s,
  // counting the frame from takeCalls(), the failure is there.
  seconds(0.45);
  EXPECT_TRUE(takeCalls().empty()) << "still loading";
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"rewardAdFailedCallback"});
}

TEST_F(DesktopHostTest, BannerReportsItsHeightAndTakesTheTouchesOnIt) {
  EXPECT_TRUE(host_->ShowAdmobBannerAdShow());
  seconds(0.45);
  EXPECT_FALSE(host_->ads().bannerShown());
  seconds(0.1);
  EXPECT_EQ(takeCalls(), Calls{"resetviewscale(50)"});
  ASSERT_TRUE(host_->ads().bannerShown());
  EXPECT_FLOAT_EQ(host_->ads().bannerHeight(), 50.0f);
  // The banner covers the lowest 50 units, so a touch at y = 20 lands on it and one at y = 60
  // passes above it to the game.
  tap(Vec2(568, 20));
  EXPECT_EQ(gameTouches_, 0);
  tap(Vec2(568, 60));
  EXPECT_EQ(gameTouches_, 1);

  EXPECT_TRUE(host_->HideAdmobBannerAdShow());
  EXPECT_FALSE(host_->ads().bannerShown());
  tap(Vec2(568, 20));
  EXPECT_EQ(gameTouches_, 2);
  EXPECT_TRUE(takeCalls().empty()) << "the game sets its own view back when it hides the banner";

  set("ads.sim.banner_fill = 0");
  host_->ShowAdmobBannerAdShow();
  seconds(0.6);
  EXPECT_EQ(takeCalls(), Calls{"failedToLoadBanner"});
  EXPECT_FALSE(host_->ads().bannerShown());
}

// The placeholders are drawn over whatever scene runs.
TEST_F(DesktopHostTest, AdsAreDrawnOverTheRunningScene) {
  auto bg = engine::LayerColor::create(engine::Color4B(0, 200, 0, 255));
  scene_->addChild(bg.get());
  host_->ShowAdmobBannerAdShow();
  host_->showAdmobInterstitial();
  // Longer than the banner takes to load, so both ads are up when the picture is drawn.
  seconds(0.6);
  engine::OffscreenRenderer off(1136, 640);
  off.render(Director::getInstance()->getRunningScene(), Director::getInstance()->overlayNode());
  const engine::Color4B centre = off.pixel(568, 320);
  // The green scene has no red at all, so a high red value can only come from the ad. Likewise its
  // green of 200 has to fall below 60 where the backdrop lies.
  EXPECT_GT(centre.r, 200) << "the interstitial's panel covers the game";
  EXPECT_LT(off.pixel(20, 300).g, 60) << "and its backdrop the rest";
  ASSERT_NE(overlayChild("AdBanner"), nullptr);
  // Saves the picture for a person to look at when the variable names a folder; the result of the
  // test does not depend on it.
  if (const char* out = std::getenv("MG_DESKTOP_HOST_SHOTS")) off.savePNG(std::string(out) + "/interstitial.png");
}

}  // namespace
