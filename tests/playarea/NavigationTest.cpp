// Reaching and leaving the play screen: from the home screen through the
// transition screen and back, the back key, and what leaving pays out.
#include "PlayAreaTestSupport.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;

const slot::Grid kLosing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});
const slot::Grid kBonus = GridOf({{1, 2, 10}, {4, 5, 10}, {7, 8, 10}, {1, 2, 3}, {4, 5, 6}});

class Navigation : public PlayFixture {
 protected:
  static engine::Node* named(const std::string& name) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (!found && n->getName() == name) found = n;
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (auto* scene = engine::Director::getInstance()->getRunningScene()) walk(scene);
    return found;
  }
  static bool playScreenRunning() {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (const auto& c : scene->getChildren())
      if (dynamic_cast<PlayArea*>(c.get())) return true;
    return false;
  }
  static void backKey() {
    engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
  }
};

TEST_F(Navigation, TheHomeScreenOpensTheMachineAndTheBackButtonReturnsToIt) {
  engine::Director::getInstance()->runWithScene(CreateSceneNamed("MainScreen"));
  step();
  ASSERT_NE(named("PlayPanel"), nullptr);
  tap(named("PlayPanel"));
  ASSERT_GE(until(playScreenRunning, 3), 0);
  auto s = probe();
  advance(0.5);
  tap(s.back());
  ASSERT_GE(until([] { return named("PlayPanel") != nullptr; }, 3), 0) << "back on the home screen";
  EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(Navigation, TheBackKeyClosesAPanelAndLeavesOnlyAMachineAtRest) {
  auto s = open();
  advance(1.0);  // the back key is armed one second after the screen opens
  tap(s.boosterBtn());
  advance(0.5);
  ASSERT_TRUE(s.boosterPanelOpen());
  backKey();
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_FALSE(s.boosterPanelOpen());
  EXPECT_TRUE(onPlayScreen());
  advance(1.0);
  // During a paid spin the back key waits, as the back button does.
  s.forceNext(kLosing);
  tapWhenReady(s, s.spin());
  advance(1.1);
  backKey();
  advance(0.2);
  EXPECT_TRUE(playScreenRunning());
  ASSERT_GE(until([&] { return s.spin()->getOpacity() == 255; }, 10), 0);
  advance(1.0);
  backKey();
  ASSERT_GE(until([] { return !playScreenRunning(); }, 1), 0);
}

TEST_F(Navigation, LeavingPaysTheCountUpAndTheLevelUpCoinsStillUnderWay) {
  // The machine is at rest 0.2 s after a spin without a line win, while the
  // bonus count-up (2 s) or the level-up coins (4 s) are still running.
  struct Case {
    const char* what;
    bool levelUp;
    int64_t credit;
  } cases[] = {{"level-up coins", true, 5000}, {"bonus count-up", false, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameLevelPrgcaclulation = c.levelUp ? 11900 : 0;
    PlayArea::pushedScreens().bonusGame = playtest::ScriptedGame(true, [] { DoubleWInPrize = 2000; });
    auto s = open();
    tap(s.maxBet());
    advance(0.75);
    s.forceNext(c.levelUp ? kLosing : kBonus);
    const int before = TotalCoin, bet = BetPrize[s.betIndex()];
    tap(s.spin());
    if (c.levelUp) {
      ASSERT_GE(until([&] { return s.levelUpOpen(); }, 10), 0);
      advance(0.1);
      tap(s.levelUpOk());
    }
    ASSERT_GE(until([&] { return !s.spinInFlight() && s.spin()->getOpacity() == 255 && s.touchesOn(); }, 12), 0);
    ASSERT_TRUE(c.levelUp ? s.levelCoinsInFlight() > 0 : !s.countUpsDone());
    tap(s.back());
    ASSERT_GE(until([] { return !playScreenRunning(); }, 1), 0);
    EXPECT_EQ(TotalCoin, before - bet + c.credit);
    closeScreen();
  }
}

}  // namespace
