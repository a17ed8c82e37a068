// Level progress, the level-up panel and its coins, the bet unlock, quests
// and notices on the play screen.
#include "PlayAreaTestSupport.h"
#include "slot/rules/BetLadder.h"
#include "tests/support/StoreFile.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;

const slot::Grid kLosing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});

class Levels : public PlayFixture {
 protected:
  std::string stored(const std::string& key) {
    engine::UserDefault::getInstance().flush();
    return mgtest::StoredValue(scratch_.path() + "/store.sqlite", key);
  }
  // Spins the losing grid at the largest bet up to the reel-5 stop.
  void spinAtMaxBet(PlayAreaProbe s) {
    tap(s.maxBet());
    advance(0.75);
    s.forceNext(kLosing);
    tap(s.spin());
  }
};

TEST_F(Levels, TheWorkedLevelUpExampleUnlocksTheNextBetAndShowsTheSurplus) {
  GameLevelPrgcaclulation = 11900;  // of 12000, bet 1500
  auto s = open();
  const int before = TotalCoin;
  spinAtMaxBet(s);
  // Already stored when the spin starts.
  EXPECT_EQ(GameLevel, 2);
  EXPECT_EQ(GameLevelPrgcaclulation, 1400);
  EXPECT_EQ(GameLevelPrgTotal, 36000);
  ASSERT_EQ(BetPrize.size(), 6u);
  EXPECT_EQ(BetPrize[5], 3000);
  EXPECT_EQ(stored("BetPrize_5"), "3000");
  EXPECT_EQ(stored("GameLevel"), "2");
  EXPECT_EQ(stored("GameLevelPrgTotal"), "36000");
  EXPECT_EQ(stored("GameLevelPrgcaclulation"), "1400");
  // The labels change after 1.0 s; the bar runs to 100, then back to 3.9.
  advance(0.9);
  EXPECT_EQ(s.levelLabel()->getString(), "1");
  advance(0.2);
  EXPECT_EQ(s.levelLabel()->getString(), "2");
  EXPECT_EQ(s.percentLabel()->getString(), "3%");
  float highest = 0;
  for (int f = 0; f < 40; ++f, step()) highest = std::max(highest, s.levelBar()->getPercentage());
  EXPECT_NEAR(highest, 100.0f, 0.01f);
  advance(0.6);
  EXPECT_NEAR(s.levelBar()->getPercentage(), 1400.0f / 36000 * 100, 0.01f);

  // The panel opens 0.5 s after the last reel; ten coins of 500 land one by one.
  ASSERT_GE(until([&] { return s.reelPhase(5) == 0; }, 10), 0);  // the strips are rebuilt
  const double opened = until([&] { return s.levelUpOpen(); }, 2);
  EXPECT_NEAR(opened, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(isPoppupOpen);
  EXPECT_EQ(MissonComplateData[8], 2);
  EXPECT_EQ(MissonComplateData[9], 2);
  const int atOpen = TotalCoin;
  EXPECT_EQ(atOpen, before - 1500);
  int landed = 0, last = atOpen;
  double lastLanding = 0;
  for (double t = 0; t < 5.0; t += 1.0 / 60) {
    step();
    if (TotalCoin != last) {
      EXPECT_EQ(TotalCoin - last, 500);
      last = TotalCoin;
      ++landed;
      lastLanding = t;
    }
  }
  EXPECT_EQ(landed, 10);
  EXPECT_NEAR(lastLanding, 0.5 + 0.3 * 10 + 0.5, 2.0 / 60) << "the last coin about 4 s after opening";
  EXPECT_EQ(s.coinLabel()->getString(), std::to_string(TotalCoin));
  // The evaluation waits for the panel: the machine stays locked.
  EXPECT_TRUE(s.spinInFlight());
  tap(s.levelUpOk());
  EXPECT_FALSE(isPoppupOpen);
  ASSERT_GE(until([&] { return !s.spinInFlight(); }, 2), 0);
}

TEST_F(Levels, ClosingThePanelAtOnceStillLetsEveryCoinLand) {
  GameLevelPrgcaclulation = 11900;
  auto s = open();
  spinAtMaxBet(s);
  ASSERT_GE(until([&] { return s.levelUpOpen(); }, 10), 0);
  const int atOpen = TotalCoin;
  advance(0.1);
  tap(s.levelUpOk());
  EXPECT_EQ(s.levelCoinsInFlight(), 5000);
  advance(4.5);
  EXPECT_EQ(TotalCoin, atOpen + 5000);
  EXPECT_EQ(s.levelCoinsInFlight(), 0);
}

TEST_F(Levels, AStoredNextBetIsKeptAndTheRequirementGrowsByTheUnchangedLargestBet) {
  store::setInt("BetPrize_5", 7777);
  GameLevelPrgcaclulation = 11900;
  auto s = open();
  spinAtMaxBet(s);
  EXPECT_EQ(GameLevel, 2);
  EXPECT_EQ(BetPrize.size(), 5u);
  EXPECT_EQ(stored("BetPrize_5"), "7777");
  EXPECT_EQ(GameLevelPrgTotal, 12000 + 8 * 1500);
}

TEST_F(Levels, EveryKindOfSpinAddsTheBetToTheProgress) {
  auto s = open();
  s.forceNext(kLosing);
  tap(s.spin());
  EXPECT_EQ(GameLevelPrgcaclulation, 100);
  EXPECT_EQ(stored("GameLevelPrgcaclulation"), "100");
  EXPECT_EQ(MissonComplateData[0], 1);
  EXPECT_EQ(MissonComplateData[1], 1);
}

TEST_F(Levels, TwoQuestsReachedTogetherAreAnnouncedByTwoChecksHighestFirst) {
  ASSERT_GE(MaxQuestLoop, 2);
  MissonComplateData[0] = 49;   // "Spin the reels 50 times"
  MissonComplateData[1] = 999;  // "Spin the reels 1000 times"
  auto s = open();
  const auto& quests = s.config().quests;
  s.forceNext(kLosing);
  tap(s.spin());
  ASSERT_GE(until([&] { return s.spin()->getOpacity() == 255; }, 10), 0);
  EXPECT_EQ(MissonNotification[1], 1);
  EXPECT_EQ(MissonNotification[0], 0);
  ASSERT_NE(s.questNotice(), nullptr);
  auto* text = dynamic_cast<engine::Label*>(s.questNotice()->getChildren().front().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), quests[1].description);
  engine::RefPtr<engine::Sprite> first(s.questNotice());
  // The next return to idle announces the other one, replacing the notice.
  s.forceNext(kLosing);
  spinOnce(s);
  EXPECT_EQ(MissonNotification[0], 1);
  EXPECT_NE(s.questNotice(), first);
  EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(Levels, WithNoticesOffAReachedQuestIsMarkedSilently) {
  NoticeBool = false;
  MissonComplateData[0] = 49;
  auto s = open();
  s.forceNext(kLosing);
  tap(s.spin());
  ASSERT_GE(until([&] { return s.spin()->getOpacity() == 255; }, 10), 0);
  EXPECT_EQ(MissonNotification[0], 1);
  EXPECT_EQ(s.questNotice(), nullptr);
  NoticeBool = true;
  spinOnce(s);
  EXPECT_EQ(s.questNotice(), nullptr) << "never announced later";
}

TEST_F(Levels, TheTopOfTheLadderUnlocksNothingAndNoAmountWraps) {
  // A store grown to the top bet, a requirement and a balance at the 32-bit edge.
  const slot::LadderFigures ladder = MachineLadder();
  const int top = slot::TopBetLevel(ladder);
  ASSERT_GT(top, 4);
  for (int i = 0; i <= top; ++i) store::setInt(store::key("BetPrize_%d", i), int(slot::LadderBet(i)));
  isFirstTimeSetData = false;
  BetPrize.clear();
  PrepareBetTable();
  ASSERT_EQ(int(BetPrize.size()), top + 1);
  GameLevelPrgTotal = INT32_MAX - 10;
  GameLevelPrgcaclulation = INT32_MAX - 20;
  TotalCoin = INT32_MAX - 5;
  GameLevel = 4000;
  BoosterTotal[4] = 5;
  auto s = open();
  tap(s.boosterBtn());
  advance(0.5);
  tap(s.boosterUse(4));
  advance(0.6);
  tap(s.boosterClose());
  advance(1.0);
  tap(s.maxBet());
  advance(0.75);
  // Every payline at the top prize with the x10 booster: the largest line win.
  s.forceNext(GridOf({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}));
  tap(s.spin());
  EXPECT_EQ(GameLevel, 4001);
  EXPECT_EQ(int(BetPrize.size()), top + 1) << "no bet past the top";
  EXPECT_EQ(stored(store::key("BetPrize_%d", top + 1)), "0");
  EXPECT_EQ(GameLevelPrgTotal, INT32_MAX) << "held at the top";
  EXPECT_GE(GameLevelPrgcaclulation, 0);
  ASSERT_GE(until([&] { return s.levelUpOpen(); }, 10), 0);
  advance(4.5);
  tap(s.levelUpOk());
  ASSERT_GE(until([&] { return !s.spinInFlight(); }, 3), 0);
  advance(7.0);
  EXPECT_EQ(TotalCoin, INT32_MAX) << "the balance stops at the top instead of wrapping";
  EXPECT_GE(s.totalWin(), 0);
  EXPECT_GE(GlobalWinTotal, 0);
}

}  // namespace
