// The home screen's layout, touch routing, decorative wheel and back key.
#include "HomeTestSupport.h"
#include "app/SceneRegistry.h"
#include "app/Store.h"
#include "home/rules/HomeTouch.h"

namespace {

using namespace hometest;
using engine::Vec2;

// Drives the home screen with simulated touches and a clock moved by hand, then checks what it
// shows, plays and stores and which scene is running. A test sets the shared globals first, since
// open() builds the screen from them, and then alternates tap() or press() with advance(). Most
// reactions come late, after a squash or a lock, so the checks sit just before and just after the
// expected moment. Tests that open several screens in a loop reset the director in between, so
// that the stack depth and the running scene belong to the current round.
class HomeScreen : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    TotalCoin = 100000;
    TotalGems = 10;
    GameLevel = 3;
    // The level bar shows progress within the level: 5400 of 12000 is 0.45, the 45% the first test
    // expects.
    GameLevelPrgTotal = 12000;
    GameLevelPrgcaclulation = 5400;
    isMiniSpinEnable = true;
    isRewordEnable = true;
    // Named probe scenes stand for the screens the panels open.
    for (const char* name : {"DailyBonus", "PlayArea", "SettingPanel"}) {
      // The builder runs long after this loop has ended, so it copies the pointer; the literal
      // behind it lives as long as the program. The scene's name is what the tests compare with
      // runningScreen().
      RegisterScene(name, [name] {
        auto s = engine::Scene::create();
        s->setName(name);
        return s;
      });
    }
  }
  // Needs an open screen, and must be asked again after each open(), because it reads the panel of
  // the screen held at that moment.
  Vec2 panelCentre(int i) { return onScreen(screen_->HomePanel[i].get()); }
};

TEST_F(HomeScreen, ShowsTheTotalsAndTheLevelBar) {
  MainScreen& s = open();
  EXPECT_EQ(s.TotalCoinLabel->getString(), "100000");
  EXPECT_EQ(s.TotalGemsLabel->getString(), "10");
  EXPECT_EQ(s.LevelPercentLabel->getString(), "45%");
  EXPECT_FLOAT_EQ(s.LevelProgressBar->getPercentage(), 45);
  EXPECT_EQ(s.LevelNumberLabel->getString(), "3");
  // The default passed here is true, so a missing key would fail: the screen has to have stored
  // false.
  EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("isUpdateOnlineData", true));

  TotalCoin = 250;
  advance(0.1);
  EXPECT_EQ(s.TotalCoinLabel->getString(), "100000") << "labels follow the globals only when told";
  // A one-shot request: a single frame is enough for the screen to rewrite the label and clear the
  // flag itself.
  UpdateCoinBool = true;
  advance(1.0 / 60);
  EXPECT_EQ(s.TotalCoinLabel->getString(), "250");
  EXPECT_FALSE(UpdateCoinBool);
}

TEST_F(HomeScreen, MusicPlaysAtHalfVolumeOrSilentWithMusicOff) {
  for (bool on : {true, false}) {
    isMusicOn = on;
    audio_->clear();
    open();
    // No real volume is negative, so a screen that never sets the volume fails in both rounds.
    float volume = -1;
    bool looping = false;
    // The last matching call wins. With music off the track must still be started and looped, only
    // at volume 0.
    for (const auto& c : audio_->calls()) {
      if (c.op == "musicVolume") volume = c.volume;
      if (c.op == "playMusic") looping = c.name == "bg_music.mp3" && c.loop;
    }
    EXPECT_FLOAT_EQ(volume, on ? 0.5f : 0.0f) << on;
    EXPECT_TRUE(looping) << on;
    Director::getInstance()->reset();
  }
}

TEST_F(HomeScreen, PanelTapsOpenTheirTargetsAfterTheSquash) {
  struct Case {
    int panel;
    const char* screen;
    // Depth of the scene stack afterwards: 2 means the screen was pushed over the home screen, 1
    // means it took the home screen's place.
    size_t stack;
  } cases[] = {{1, "DailyBonus", 2}, {2, "PlayArea", 1}};
  for (const Case& c : cases) {
    open();
    advance(1.0);
    tap(panelCentre(c.panel));
    EXPECT_EQ(played("particle_1.mp3"), 1) << c.panel;
    advance(0.1);
    EXPECT_EQ(runningScreen(), "MainScreen") << "the panel squashes first";
    advance(0.15);
    if (c.panel == 2) advance(1.2);  // through the loading screen
    EXPECT_EQ(runningScreen(), c.screen) << c.panel;
    EXPECT_EQ(Director::getInstance()->getSceneCount(), c.stack) << c.panel;
    Director::getInstance()->reset();
    audio_->clear();
  }
}

TEST_F(HomeScreen, ADragOpensNothingButAShortSlipOffThePanelStillTaps) {
  MainScreen& s = open();
  advance(1.0);
  const Vec2 centre = panelCentre(1);
  // Panel 1 is 130 wide: 60 units right of its centre lies outside it.
  press(centre, centre + Vec2(0, 50));
  // 36 units along each axis make about 50.9 in a straight line, so a limit checked on each axis
  // alone would wrongly let this drag through as a tap.
  press(centre, centre + Vec2(36, 36));
  advance(0.5);
  EXPECT_EQ(played("particle_1.mp3"), 0) << "a drag of 50 units or more opens nothing";
  EXPECT_EQ(runningScreen(), "MainScreen");
  EXPECT_EQ(s.TouchPanelIndex, 0);

  // The finger travels from 40 to 80 units right of the centre. That is 40 units, below the limit
  // of 50, so it still counts as a tap.
  press(centre + Vec2(40, 0), centre + Vec2(80, 0));
  // Without this the test could pass on a release that was still inside the panel.
  ASSERT_FALSE(s.HomePanel[1]->getBoundingBox().containsPoint(
      s.HomePanelLayer->convertToNodeSpace(centre + Vec2(80, 0))));
  advance(0.3);
  EXPECT_EQ(runningScreen(), "DailyBonus") << "only where the touch began is tested against the panels";
}

TEST_F(HomeScreen, TapsAreLostForTwoSecondsAfterAPanelTap) {
  open();
  advance(1.0);
  tap(panelCentre(3));
  EXPECT_EQ(played("particle_1.mp3"), 1);
  advance(0.25);
  EXPECT_NE(links().find("https://"), std::string::npos) << "the rate panel opens the game's store page";
  // Now 0.25 + 1.65 = 1.9 s after the first tap: both taps are swallowed, which shows that the
  // lock covers the buttons as well as the panels. Another 0.2 s makes 2.1 s, and the panel reacts
  // again.
  advance(1.65);
  tap(panelCentre(3));
  tap(onScreen(screen_->MissionBtn.get()));
  EXPECT_EQ(played("particle_1.mp3"), 1);
  EXPECT_EQ(played("tap button.mp3"), 0);
  advance(0.2);
  tap(panelCentre(3));
  EXPECT_EQ(played("particle_1.mp3"), 2);
}

TEST_F(HomeScreen, SettingsButtonPushesTheSettingsPanel) {
  isPoppupOpen = true;  // left over from the screen before: the new screen has no popup
  MainScreen& s = open();
  tap(s.SettingBtn.get());
  EXPECT_EQ(played("tap button.mp3"), 1);
  advance(0.35);
  EXPECT_EQ(runningScreen(), "SettingPanel");
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(HomeScreen, DecorativeWheelRestsAtASegmentCentreAndTurnsAgainThreeSecondsLater) {
  MainScreen& s = open();
  EXPECT_FLOAT_EQ(s.BigSpinWheel->getRotation(), -11.25f);
  advance(2.0);
  for (int turn = 0; turn < 4; ++turn) {
    // Turning: wait for the last step.
    int frames = 0;
    while (s.isScheduled("checkRotation") && frames++ < 60 * 10) advance(1.0 / 60);
    // The loop above also gives up after 600 frames, ten simulated seconds, so this tells a
    // finished turn from one that never ended.
    ASSERT_FALSE(s.isScheduled("checkRotation")) << turn;
    const float stopped = s.BigSpinWheel->getRotation();
    // Times after the stop: 0.45 s here, 0.65 s once the snap is done, 2.95 s still at rest and
    // 3.05 s turning again.
    advance(0.45);
    EXPECT_FLOAT_EQ(s.BigSpinWheel->getRotation(), stopped) << "at rest until 0.5 s after the stop";
    advance(0.2);
    const float rest = s.BigSpinWheel->getRotation();
    // Segment centres lie at 11.25 plus multiples of 22.5 degrees. The 3600 is 160 whole segments
    // and keeps the dividend positive, as fmod takes its sign. A rest at -11.25 gives 3577.5,
    // exactly 159 segments, so 0.
    const float inSegment = std::fmod(rest - 11.25f + 3600.0f, 22.5f);
    // Rounding can leave a rest just short of a centre, giving nearly 22.5 instead of 0, so the
    // distance to the nearer end counts.
    EXPECT_NEAR(std::min(inSegment, 22.5f - inSegment), 0.0f, 1e-3) << "turn " << turn << ": " << rest;
    // remainder() takes the short way round the circle: from 359 to 11.25 degrees is 12.25, not
    // 347.75.
    EXPECT_LT(std::fabs(std::remainder(rest - stopped, 360.0f)), 22.5f) << "the snap is within the segment";
    advance(2.3);
    EXPECT_FLOAT_EQ(s.BigSpinWheel->getRotation(), rest) << "still at rest 2.95 s after the stop";
    advance(0.1);
    EXPECT_NE(s.BigSpinWheel->getRotation(), rest) << "turning again 3.0 s after the stop";
  }
}

TEST_F(HomeScreen, BackKeyClosesOnlyTheOpenPopupThenSavesAndAsksToExit) {
  MainScreen& s = open();
  advance(1.0);
  tap(s.MissionBtn.get());
  advance(0.5);
  ASSERT_TRUE(s.isMissionPop);
  // Changed in memory only, so the stored total shows exactly which press of the back key saves.
  TotalCoin = 4321;
  back();
  EXPECT_FALSE(s.isMissionPop);
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_EQ(store::getInt("TotalCoin"), 0) << "closing a popup saves nothing";
  advance(0.35);
  EXPECT_NEAR(s.MissionPenal->getScale(), 0.0f, 1e-4);
  back();
  EXPECT_EQ(store::getInt("TotalCoin"), 0) << "the back key re-arms after 1 s";
  EXPECT_EQ(hostCalls(host::Method::showExitPop), 0);
  // 0.35 + 0.7 = 1.05 s after the key closed the popup, just past its 1 s lock.
  advance(0.7);
  back();
  EXPECT_EQ(store::getInt("TotalCoin"), 4321) << "saved before the exit dialog";
  EXPECT_EQ(hostCalls(host::Method::showExitPop), 1);
  EXPECT_EQ(runningScreen(), "MainScreen");
}

TEST_F(HomeScreen, EachPopupOpensOverADimmedBackdropAndItsCloseButtonClosesIt) {
  MainScreen& s = open();
  advance(1.0);
  struct Case {
    const char* name;
    std::function<engine::Node*()> opener;
    std::function<engine::Layer*()> popup;
    std::function<engine::Node*()> close;
    // A pointer to member lets the same loop check each popup's own flag beside the shared
    // isPoppupOpen.
    bool MainScreen::*flag;
  } cases[] = {
      {"pay table", [&] { return s.SpinInfoBtn.get(); }, [&] { return s.SpinTablePenal.get(); },
       [&] { return s.SpinTableClose.get(); }, &MainScreen::isSpinTablePop},
      {"missions", [&] { return s.MissionBtn.get(); }, [&] { return s.MissionPenal.get(); },
       [&] { return s.MissionClose.get(); }, &MainScreen::isMissionPop},
      {"free coins", [&] { return s.FreeCoinIcon.get(); }, [&] { return s.FreeCoinPenal.get(); },
       [&] { return s.FreeCoinClose.get(); }, &MainScreen::isFreeCoinPop},
  };
  for (const Case& c : cases) {
    tap(c.opener());
    advance(0.3);
    ASSERT_TRUE(s.*c.flag) << c.name;
    EXPECT_TRUE(isPoppupOpen) << c.name;
    advance(0.2);
    EXPECT_NEAR(c.popup()->getScale(), 1.0f, 1e-4) << c.name;
    ASSERT_NE(s.colorLayer(), nullptr);
    EXPECT_EQ(s.colorLayer()->getOpacity(), 200);
    advance(0.25);  // past the opener's 0.7 s lock
    // The wait before this tap matters: during the opener's lock a silent panel would prove
    // nothing about the popup.
    tap(panelCentre(2));
    EXPECT_EQ(played("particle_1.mp3"), 0) << "with a popup open only the popup reacts";
    tap(c.close());
    EXPECT_FALSE(s.*c.flag) << c.name;
    EXPECT_FALSE(isPoppupOpen) << c.name;
    advance(0.35);
    EXPECT_NEAR(c.popup()->getScale(), 0.0f, 1e-4) << c.name;
    advance(0.3);
    // The backdrop outlives its popup by a moment: it is checked 0.65 s after the close, when it
    // is detached from the scene but still held by the screen.
    EXPECT_EQ(s.colorLayer()->getParent(), nullptr) << c.name;
    advance(0.3);
  }
  EXPECT_NEAR(s.FreeCoinIcon->getScale(), 0.8f, 1e-4) << "the free-coins icon stays at 0.8 after its tap";
}

}  // namespace
