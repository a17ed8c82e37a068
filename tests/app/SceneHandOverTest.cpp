// Screens of different modules open each other through the scene registry;
// the pushed screens hand their result back through the globals.
#include "AppTestSupport.h"
#include "ads/LoadingScreen.h"
#include "ads/Loading_Screen.h"
#include "app/GameScenes.h"
#include "app/SceneRegistry.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "engine/core/Director.h"

namespace {

using engine::Director;

// Gives each test an empty director and a registry in which two destinations are bare named
// scenes, so a test can tell by name alone where a hand-over ended.
class SceneHandOver : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Director::getInstance()->reset();
    // The game's own screens are registered first and the probes after them, under the two
    // destination names. The other names keep their real screens, and those are what the tests
    // push.
    RegisterGameScenes();
    // Named probe scenes stand for the destinations.
    for (const char* name : {"PlayArea", "MainScreen"}) {
      // The lambda copies the pointer, not the text. It points at a string literal, so it stays
      // valid when the scene is created long after this loop has ended.
      RegisterScene(name, [name] {
        auto s = engine::Scene::create();
        s->setName(name);
        return s;
      });
    }
  }
  void TearDown() override {
    Director::getInstance()->reset();
    AppFixture::TearDown();
  }
  void advance(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 1.05 s gives 63 frames and 0.1 s gives 6.
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60);
  }
  std::string running() {
    // An empty result means either no running scene or one without a name, so the tests read it as
    // "not at a probe scene".
    auto* s = Director::getInstance()->getRunningScene();
    return s ? s->getName() : "";
  }
};

TEST_F(SceneHandOver, TransitionScreenOpensItsDestinationAfterOnePointOneSeconds) {
  for (int destination : {5, 1, 0}) {
    Director::getInstance()->reset();
    Director::getInstance()->runWithScene(LoadingScreen::createScene(destination));
    EXPECT_EQ(sceneName, destination);
    // The switch is pinned from both sides: nothing has opened after 63 frames (1.05 s), and six
    // frames later (1.15 s) the destination runs.
    advance(1.05f);
    EXPECT_EQ(running(), "") << destination;
    advance(0.1f);
    EXPECT_EQ(running(), destination == 5 ? "PlayArea" : "MainScreen") << destination;
  }
}

TEST_F(SceneHandOver, PushedScreensPopAndLeaveTheirFlags) {
  struct Case {
    const char* name;
    bool bonus, doubleUp;
  } cases[] = {{"BounsGameScreen", true, false}, {"DoubleScreen", false, true}};
  for (const Case& c : cases) {
    Director::getInstance()->reset();
    Director::getInstance()->runWithScene(CreateSceneNamed("PlayArea"));
    // Each flag starts as the opposite of what is expected, so a screen that leaves it untouched
    // fails. For BounsGameScreen, BounusGameBool goes from false to true and DoubleGameBool from
    // true to false.
    BounusGameBool = !c.bonus;
    DoubleGameBool = !c.doubleUp;
    DoubleWInPrize = 1234;
    Director::getInstance()->pushScene(CreateSceneNamed(c.name));
    advance(1.0f);
    EXPECT_EQ(running(), "") << c.name << " stays until the player leaves";
    // The back key, armed after 1 s, leaves with the amount unchanged.
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
    Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
    advance(0.5f);
    EXPECT_EQ(running(), "PlayArea") << c.name;
    EXPECT_EQ(BounusGameBool, c.bonus) << c.name;
    EXPECT_EQ(DoubleGameBool, c.doubleUp) << c.name;
    EXPECT_EQ(DoubleWInPrize, 1234) << c.name;
  }
}

// The ad break waits for the player's choice (tests/ads drive its notice).
TEST_F(SceneHandOver, AdBreakResetsTheSpinCounterAndWaitsOverThePlayScreen) {
  Director::getInstance()->runWithScene(CreateSceneNamed("PlayArea"));
  // The counter starts above zero so that its reset shows. LoadingViewVistBool starts false and
  // must still be false after half a second without a choice.
  AdsShowSpinCounter = 10;
  LoadingViewVistBool = false;
  Director::getInstance()->pushScene(Loading_Screen::createScene());
  advance(0.5f);
  EXPECT_EQ(AdsShowSpinCounter, 0);
  EXPECT_FALSE(LoadingViewVistBool);
  EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(SceneHandOver, UnknownNameGivesNoSceneAndOneLogLine) {
  int lines = 0;
  engine::setLogHook([&](const std::string& l) { lines += l.find("NoSuchScreen") != std::string::npos; });
  EXPECT_FALSE(CreateSceneNamed("NoSuchScreen"));
  EXPECT_FALSE(CreateSceneNamed("NoSuchScreen"));
  // Both lookups fail, but only the first may log.
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(IsSceneRegistered("NoSuchScreen"));
}

// An empty third column means the screen opens alone. LoadingScreen and Loading_Screen differ by
// one underscore, yet only the second needs PlayArea below it.
TEST(SceneNames, PushedScreensOpenOverTheScreenTheGamePushesThemOver) {
  struct Case {
    const char* option;
    const char* name;
    const char* below;
  } cases[] = {
      {"play", "PlayArea", ""},           {"PlayArea", "PlayArea", ""},
      {"MainScreen", "MainScreen", ""},   {"LoadingScreen", "LoadingScreen", ""},
      {"DailyBonus", "DailyBonus", "MainScreen"}, {"SettingPanel", "SettingPanel", "MainScreen"},
      {"BounsGameScreen", "BounsGameScreen", "PlayArea"}, {"DoubleScreen", "DoubleScreen", "PlayArea"},
      {"Loading_Screen", "Loading_Screen", "PlayArea"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenName(c.option), c.name);
    EXPECT_EQ(ScreenBelow(ScreenName(c.option)), c.below) << c.option;
  }
}

}  // namespace
