#include <cmath>
#include <string>

#include "PushedScreenFixture.h"
#include "app/AppDelegate.h"
#include "app/Store.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "home/DailyBonus.h"
#include "home/MainScreen.h"
#include "home/rules/DailyWheel.h"

namespace {

using engine::Director;

// Texts of the labels under `n`, depth first.
void CollectTexts(const engine::Node* n, std::vector<std::string>& out) {
  if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
  for (const auto& c : n->getChildren()) CollectTexts(c.get(), out);
}
bool HasText(const engine::Node* n, const std::string& text) {
  std::vector<std::string> all;
  CollectTexts(n, all);
  return std::find(all.begin(), all.end(), text) != all.end();
}

class DailyBonusScreen : public hometest::PushedScreenFixture {
 protected:
  void SetUp() override {
    PushedScreenFixture::SetUp();
    isSpinEnable = true;
    store::setBool("isSpinEnable", true);
    TotalCoin = 100000;
    GameLevel = 1;
  }

  DailyBonus* open() { return push<DailyBonus>(DailyBonus::createScene()); }

  // Seeds the shared engine so that the wheel's next draw is `step`.
  static void nextDrawIs(int step) {
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::seed(seed);
      if (engine::Random::range(home::kWheelFirstStepMin, home::kWheelFirstStepMax) == step) {
        engine::Random::seed(seed);
        return;
      }
    }
  }

  // Spins with the first step `step` and runs until the reward popup is open.
  DailyBonus* spinTo(int step) {
    DailyBonus* wheel = open();
    nextDrawIs(step);
    tap(wheel->spinButton());
    advance(step * 0.1 + 1.5 + 0.05);
    EXPECT_TRUE(wheel->isRewardOpen());
    return wheel;
  }
};

// Draw 60 at level 1, step by step: the wheel turns 1830 degrees in 6 s with
// touches off, snaps 0.5 s later, and the popup opens 1.5 s after it stopped
// with 250000 + 10 % = 275000, which the claim credits.
TEST_F(DailyBonusScreen, SpinSnapsPaysAndCreditsOnClaim) {
  DailyBonus* wheel = open();
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), -11.25f);
  EXPECT_EQ(wheel->spinButton()->getTag(), 0);
  nextDrawIs(60);
  tap(wheel->spinButton());
  EXPECT_EQ(played("tap button.mp3"), 1);
  EXPECT_FALSE(wheel->touchListener()->isEnabled());
  EXPECT_EQ(wheel->spinButton()->getTag(), 10);

  // Game time since the tap, in whole frames.
  double t = 0;
  auto until = [&](double when) {
    advance(when - t);
    t = when;
  };
  // The tick plays on the steps above 50 (the first second), never twice
  // within 0.2 s, each time after stopping the effects still playing.
  std::vector<double> ticks = {0.0};
  ASSERT_EQ(played("bottlesound.mp3"), 1);
  for (int f = 1; f <= 120; ++f) {
    frame();
    if (played("bottlesound.mp3") > static_cast<int>(ticks.size())) ticks.push_back(f / 60.0);
  }
  t = 2.0;
  ASSERT_GE(ticks.size(), 4u);
  for (size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 0.2 - 1e-6);
    EXPECT_LE(ticks[i] - ticks[i - 1], 0.3 + 1e-6);
    EXPECT_LT(ticks[i], 1.0);
  }
  int stops = 0;
  for (const auto& c : audio_->calls()) stops += c.op == "stopAllEffects";
  EXPECT_EQ(stops, static_cast<int>(ticks.size()));
  until(3.0);
  EXPECT_GT(wheel->wheel()->getRotation(), 1000.0f) << "turning";
  EXPECT_FALSE(wheel->touchListener()->isEnabled());
  until(6.0 + 1.0 / 60);
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), 1818.75f) << "stopped after exactly 1830 degrees";
  until(6.5 - 1.0 / 60);
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), 1818.75f);
  until(6.6 + 1.0 / 60);
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), 11.25f) << "snapped to the centre of segment 1";
  until(7.0 - 1.0 / 60);
  EXPECT_EQ(wheel->segment(), 16);
  EXPECT_EQ(wheel->winCoin(), 0) << "the prize is taken 1.0 s after the stop";
  until(7.5 - 1.0 / 60);
  EXPECT_EQ(wheel->winCoin(), 250000);
  EXPECT_FALSE(wheel->isRewardOpen());
  EXPECT_TRUE(store::getBool("isSpinEnable")) << "the spin is spent only when the popup opens";
  until(7.5 + 1.0 / 60);
  ASSERT_TRUE(wheel->isRewardOpen());
  EXPECT_TRUE(isPoppupOpen);
  EXPECT_FALSE(isSpinEnable);
  EXPECT_FALSE(store::getBool("isSpinEnable"));
  EXPECT_EQ(played("wheel_win.mp3"), 1);
  EXPECT_EQ(wheel->winCoin(), 250000);
  EXPECT_EQ(wheel->totalBonusCoin(), 275000);
  for (const char* text : {"250000", "25000", "275000", "10%", "01", "22", "Today Win Bouns"})
    EXPECT_TRUE(HasText(wheel->rewardPanel(), text)) << text;

  advance(0.25);
  EXPECT_TRUE(wheel->touchListener()->isEnabled()) << "the popup takes touches after 0.2 s";
  tap(wheel->claimButton());
  EXPECT_EQ(TotalCoin, 375000);
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_FALSE(wheel->isRewardOpen());
  tap(wheel->claimButton());
  EXPECT_EQ(TotalCoin, 375000) << "a second claim tap is lost";
  advance(0.7);
  EXPECT_FLOAT_EQ(wheel->rewardPanel()->getScale(), 0.0f);
  EXPECT_EQ(wheel->colorLayer()->getParent(), nullptr);
  EXPECT_TRUE(HasText(wheel->title(), "Next Spin Tomorrow"));
  EXPECT_EQ(wheel->wheel()->getColor(), engine::Color3B(150, 150, 150));
  EXPECT_EQ(store::getInt("TotalCoin"), 375000) << "stored at once: the spin is spent in the store already";
}

// Every draw from 50 to 70, through the screen: the wheel rests at the centre
// of the segment it stopped in, the prize number lies in 1..16, and the popup
// shows the prize with the bonus of the level (the bands' edges in turn).
TEST_F(DailyBonusScreen, EveryDrawRestsAtACentreAndPaysItsSegment) {
  const int levels[] = {1, 3, 4, 8, 9, 15, 16};
  for (int step = home::kWheelFirstStepMin; step <= home::kWheelFirstStepMax; ++step) {
    SCOPED_TRACE(step);
    isSpinEnable = true;
    isPoppupOpen = false;  // the popup of the last round is left open
    GameLevel = levels[step % 7];
    DailyBonus* wheel = spinTo(step);
    const int n = wheel->segment();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 16);
    const float rest = wheel->wheel()->getRotation();
    EXPECT_FLOAT_EQ(std::fmod(rest, 22.5f), 11.25f);
    EXPECT_EQ(n, home::WheelStopForStep(step).prizeNumber);
    const int percent = home::LevelBonusPercent(GameLevel);
    EXPECT_EQ(wheel->winCoin(), rewardCoin[n - 1]);
    EXPECT_EQ(wheel->totalBonusCoin(), wheel->winCoin() + wheel->winCoin() * percent / 100);
    EXPECT_TRUE(HasText(wheel->rewardPanel(), std::to_string(percent) + "%"));
    Director::getInstance()->popScene();
    frame();
  }
  struct Case {
    int step, prize;
  };
  for (const Case& c : {Case{50, 200000}, Case{53, 15000}, Case{63, 10000}, Case{55, 5000}, Case{61, 5000}}) {
    EXPECT_EQ(rewardCoin[home::WheelStopForStep(c.step).prizeNumber - 1], c.prize) << c.step;
  }
}

// The claim at the top of the balance, with the level at the top of int
// (the highest band): the prize and its bonus stop at 2^31 - 1.
TEST_F(DailyBonusScreen, AClaimNearTheTopOfTheBalanceStopsThere) {
  TotalCoin = INT32_MAX - 100;
  GameLevel = INT32_MAX;
  DailyBonus* wheel = spinTo(50);
  EXPECT_EQ(wheel->totalBonusCoin(), 200000 + 200000 * 30 / 100);
  advance(0.3);
  tap(wheel->claimButton());
  EXPECT_EQ(TotalCoin, INT32_MAX);
  EXPECT_EQ(store::getInt("TotalCoin"), INT32_MAX);
}

TEST_F(DailyBonusScreen, SecondTapOnTheSpinButtonDoesNothing) {
  DailyBonus* wheel = open();
  nextDrawIs(50);
  tap(wheel->spinButton());
  advance(1.0);
  const float during = wheel->wheel()->getRotation();
  tap(wheel->spinButton());
  advance(1.0 / 60);
  EXPECT_EQ(played("tap button.mp3"), 1) << "touches are off while the wheel turns";
  advance(5.6);
  ASSERT_TRUE(wheel->isRewardOpen());
  advance(0.3);
  tap(wheel->claimButton());
  advance(1.0);
  const float after = wheel->wheel()->getRotation();
  tap(wheel->spinButton());
  advance(2.0);
  EXPECT_EQ(played("tap button.mp3"), 2) << "the claim's tap only";
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), after);
  EXPECT_GT(after, 0.0f);
  EXPECT_GT(during, -11.25f);
}

// The day's spin is spent when the popup opens: the same day, reopened or
// relaunched (even before the claim), shows the grey wheel; staying open past
// midnight changes nothing; the next date's first launch enables it.
TEST_F(DailyBonusScreen, OneSpinPerCalendarDay) {
  AppDelegate::UserDefaultLoad();  // first launch: the wheel is ready
  ASSERT_TRUE(isSpinEnable);
  spinTo(58);
  const int coins = TotalCoin;

  // The game is closed with the popup open: a new process on the same day.
  Director::getInstance()->popScene();
  frame();
  engine::UserDefault::reset();
  ResetGameState();
  engine::Clock::setManual(hometest::LocalMs(2026, 12, 22, 23, 50));
  AppDelegate::UserDefaultLoad();
  EXPECT_FALSE(isSpinEnable);
  EXPECT_EQ(TotalCoin, coins) << "the unclaimed prize was not credited";
  DailyBonus* wheel = open();
  EXPECT_TRUE(HasText(wheel->title(), "Next Spin Tomorrow"));
  EXPECT_EQ(wheel->spinButton()->getTag(), 10);
  tap(wheel->spinButton());
  advance(8.0);
  EXPECT_FALSE(wheel->isRewardOpen());
  EXPECT_FLOAT_EQ(wheel->wheel()->getRotation(), -11.25f);

  // Past midnight in the same process: still spent.
  Director::getInstance()->popScene();
  frame();
  engine::Clock::setManual(hometest::LocalMs(2026, 12, 23, 0, 10));
  wheel = open();
  EXPECT_TRUE(HasText(wheel->title(), "Next Spin Tomorrow"));

  // The first launch of the new date.
  Director::getInstance()->popScene();
  frame();
  engine::UserDefault::reset();
  ResetGameState();
  AppDelegate::UserDefaultLoad();
  EXPECT_TRUE(isSpinEnable);
  wheel = open();
  EXPECT_EQ(wheel->spinButton()->getTag(), 0);
  EXPECT_FALSE(HasText(wheel->title(), "Next Spin Tomorrow"));
  EXPECT_EQ(wheel->wheel()->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(DailyBonusScreen, BackKeyDoesNothingAndTheBackButtonPops) {
  DailyBonus* wheel = open();
  advance(1.5);
  back();
  advance(0.5);
  back();
  advance(0.5);
  EXPECT_EQ(scenes(), 2u) << "the back key has no effect here";
  UpdateCoinBool = false;
  tap(wheel->backButton());
  EXPECT_EQ(played("tap button.mp3"), 1);
  EXPECT_TRUE(UpdateCoinBool) << "the home screen refreshes its coin labels";
  advance(0.2);
  EXPECT_EQ(scenes(), 2u) << "pops after the press squash";
  advance(0.2);
  EXPECT_EQ(scenes(), 1u);
}

}  // namespace

namespace {

// From the home screen's panel 1 to the claim and back: the home screen's coin
// label shows the credited total as soon as it runs again.
TEST_F(DailyBonusScreen, HomeLabelsRefreshWhenTheWheelPops) {
  Director::getInstance()->reset();
  MainScreen& home = HomeFixture::open();
  advance(1.0);
  ASSERT_EQ(home.TotalCoinLabel->getString(), "100000");
  tap(home.HomePanel[1].get());
  advance(0.5);
  ASSERT_EQ(scenes(), 2u) << "panel 1 pushed the wheel";
  auto* wheel = dynamic_cast<DailyBonus*>(Director::getInstance()->getRunningScene()->getChildren().at(0).get());
  ASSERT_NE(wheel, nullptr);
  nextDrawIs(60);
  tap(wheel->spinButton());
  advance(6.0 + 1.5 + 0.3);
  ASSERT_TRUE(wheel->isRewardOpen());
  tap(wheel->claimButton());
  advance(1.0);
  EXPECT_EQ(home.TotalCoinLabel->getString(), "100000") << "the home screen waits below";
  tap(wheel->backButton());
  advance(0.5);
  ASSERT_EQ(scenes(), 1u);
  EXPECT_EQ(home.TotalCoinLabel->getString(), "375000");
  EXPECT_FALSE(UpdateCoinBool);
}

}  // namespace
