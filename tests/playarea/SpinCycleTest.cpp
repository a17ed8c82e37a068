// The spin cycle on the fixed-step director: reel timings, the evaluation,
// quick stop, bets, automatic spins, the coin check and the ad break.
#include "PlayAreaTestSupport.h"
#include "slot/rules/SpinCycle.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;

constexpr double kFrame = 1.0 / 60;

// Paylines never match past reel 1, no special symbols: a spin that pays nothing.
const slot::Grid kLosing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});

class SpinCycle : public PlayFixture {
 protected:
  double now() const { return engine::Director::getInstance()->getTotalTime(); }
};

TEST_F(SpinCycle, ReelsStopInTurnAndTheEvaluationFollowsOneSecondAfterReelFive) {
  // A reel stops ReelSpeed x (ReelLoopCount - 2) + 0.2 s after the reels start,
  // at the normal and the fast speed; the evaluation runs 1.0 s after reel 5.
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast automatic spins" : "manual spin");
    auto s = open();
    s.forceNext(kLosing);
    int loop[6];
    for (int r = 1; r <= 5; ++r) loop[r] = s.reelLoopCount(r);
    tap(fast ? s.turbo() : s.spin());
    ASSERT_GE(until([&] { return s.reelPhase(1) == 1; }, 2), 0);
    const double start = now();  // the reels move from the next frame on
    const float speed = fast ? slot::kFastReelSpeed : slot::kNormalReelSpeed;
    EXPECT_FLOAT_EQ(s.reelSpeed(), speed);
    double stopped[6] = {};
    int done = 0;
    while (done < 5 && now() - start < 10) {
      step();
      for (int r = 1; r <= 5; ++r)
        if (stopped[r] == 0 && s.reelPhase(r) != 1 && s.reelPhase(r) != 2) stopped[r] = now() - start, ++done;
    }
    for (int r = 1; r <= 5; ++r) {
      const double expected = slot::ReelStopSeconds(speed, loop[r]);
      EXPECT_GE(stopped[r], expected - 1e-6) << "reel " << r;
      EXPECT_LT(stopped[r], expected + kFrame + 1e-6) << "reel " << r;
      if (r > 1) {
        EXPECT_GT(stopped[r], stopped[r - 1]) << "reels stop from left to right";
      }
    }
    EXPECT_TRUE(s.spinInFlight());
    const double evaluation = until([&] { return !s.spinInFlight(); }, 3);
    EXPECT_GE(evaluation, 1.0 - kFrame - 1e-6);
    EXPECT_LE(evaluation, 1.0 + kFrame + 1e-6);
    closeScreen();
  }
}

TEST_F(SpinCycle, AWinBelowFourBetsIsCountedUpInTicks) {
  // Below 21 coins: the remainder at once, then 10 ticks every 0.2 s; from 21
  // on, 20 ticks every 0.1 s. Each tick plays the coin sound.
  struct Case {
    int win, atOnce, step, ticks;
    double interval;
  } cases[] = {{15, 5, 1, 10, 0.2}, {47, 7, 2, 20, 0.1}, {399, 19, 19, 20, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win);
    auto s = open();
    const int before = TotalCoin;
    audio_->clear();
    s.priceLineWin(c.win);
    EXPECT_EQ(TotalCoin, before + c.atOnce);
    EXPECT_EQ(s.winLabel()->getString(), std::to_string(c.atOnce));
    double last = 0;
    int ticks = 0;
    for (double t = 0; t < 3.0; t += kFrame) {
      const int coins = TotalCoin;
      step();
      if (TotalCoin == coins) continue;
      EXPECT_EQ(TotalCoin - coins, c.step);
      ++ticks;
      EXPECT_NEAR(t + kFrame - last, c.interval, kFrame + 1e-6) << "tick " << ticks;
      last = t + kFrame;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(TotalCoin, before + c.win);
    EXPECT_EQ(s.winLabel()->getString(), std::to_string(c.win));
    EXPECT_EQ(played("color tap.mp3"), c.ticks);
    closeScreen();
  }
}

TEST_F(SpinCycle, QuickStopBringsEveryReelDownWithinAFifthOfASecond) {
  auto s = open();
  s.forceNext(kLosing);
  const slot::Grid next = s.next();
  const int before = TotalCoin;
  tap(s.spin());
  advance(0.5);
  ASSERT_EQ(s.reelPhase(5), 1);
  tap(s.spin());
  EXPECT_EQ(s.spin()->getOpacity(), 253);
  const double t = until([&] { return s.reelPhase(5) == 0; }, 2);  // rebuilt after the last stop
  EXPECT_GE(t, 0.2 - kFrame);
  EXPECT_LE(t, 0.2 + 2 * kFrame);
  EXPECT_EQ(s.shown(), next) << "the reels stop on the outcome drawn in advance";
  // Further taps on spin do nothing until the machine is at rest.
  tap(s.spin());
  tap(s.spin());
  EXPECT_EQ(AdsShowSpinCounter, 1);
  EXPECT_EQ(TotalCoin, before - 100);
  EXPECT_GE(until([&] { return s.spin()->getOpacity() == 255; }, 5), 0);
  EXPECT_EQ(TotalCoin, before - 100);
}

TEST_F(SpinCycle, BetButtonsWrapAroundTheTable) {
  auto s = open();
  ASSERT_EQ(BetPrize.size(), 5u);
  const engine::Color3B grey(150, 150, 150), white(255, 255, 255);
  struct Case {
    const char* button;
    int expectIndex;
    bool maxGrey;
  } cases[] = {
      {"down", 4, true},  {"up", 0, false},  {"up", 1, false}, {"max", 4, true},
      {"up", 0, false},   {"down", 4, true}, {"down", 3, false},
  };
  for (const Case& c : cases) {
    tap(std::string(c.button) == "up" ? s.betPlus() : std::string(c.button) == "down" ? s.betMinus() : s.maxBet());
    EXPECT_EQ(s.betIndex(), c.expectIndex) << c.button;
    EXPECT_EQ(s.betLabel()->getString(), std::to_string(BetPrize[c.expectIndex])) << c.button;
    EXPECT_EQ(s.maxBet()->getColor(), c.maxGrey ? grey : white) << c.button;
    // A second tap inside the 0.7 s lock is lost.
    tap(s.betPlus());
    EXPECT_EQ(s.betIndex(), c.expectIndex) << "tap during the lock";
    advance(0.75);
  }
}

TEST_F(SpinCycle, ASpinNeedsTheWholeBet) {
  struct Case {
    int coins;
    bool spins;
  } cases[] = {{100, true}, {99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    auto s = open();
    s.forceNext(kLosing);
    TotalCoin = c.coins;
    tap(s.spin());
    advance(0.5);
    EXPECT_EQ(AdsShowSpinCounter, c.spins ? 1 : 0);
    EXPECT_EQ(s.outOfCoinsOpen(), !c.spins);
    EXPECT_EQ(TotalCoin, c.spins ? 0 : 99) << "nothing is debited without the whole bet";
    closeScreen();
  }
}

TEST_F(SpinCycle, AutomaticSpinsRunUntilStoppedAndTheRunningSpinFinishes) {
  auto s = open();
  s.forceNext(kLosing);
  tap(s.autoBtn());
  ASSERT_GE(until([&] { return AdsShowSpinCounter == 1; }, 2), 0);
  EXPECT_EQ(s.autoBtn()->getTag(), 10);
  EXPECT_EQ(s.modeLabel()->getString(), "Auto");
  EXPECT_TRUE(s.modeLabel()->isVisible());
  // Losing automatic spins follow each other without a tap.
  ASSERT_GE(until([&] { return AdsShowSpinCounter == 3; }, 20), 0);
  EXPECT_EQ(s.counterLabel()->getString(), "3");
  // Spin stops them: the running spin finishes, no new one starts.
  tap(s.spin());
  EXPECT_EQ(s.autoBtn()->getTag(), 20);
  EXPECT_FALSE(s.modeLabel()->isVisible());
  ASSERT_GE(until([&] { return s.autoBtn()->getTag() == 0; }, 20), 0);
  EXPECT_FALSE(s.spinInFlight());
  advance(10);
  EXPECT_EQ(AdsShowSpinCounter, 3);
  EXPECT_EQ(s.spin()->getOpacity(), 255);
  EXPECT_EQ(s.autoBtn()->getOpacity(), 255);
}

TEST_F(SpinCycle, AutomaticSpinsWithoutCoinsOpenThePopupAndClosingItEndsThem) {
  auto s = open();
  TotalCoin = 150;  // one bet of 100, then too few
  tap(s.turbo());
  ASSERT_GE(until([&] { return s.outOfCoinsOpen(); }, 30), 0);
  EXPECT_EQ(AdsShowSpinCounter, 1);
  advance(0.5);
  tap(s.outOfCoinsClose());
  advance(0.1);
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_EQ(s.autoBtn()->getTag(), 0);
  EXPECT_EQ(s.turbo()->getTag(), 0);
  EXPECT_FLOAT_EQ(s.reelSpeed(), slot::kNormalReelSpeed) << "manual spins run at the normal speed again";
  EXPECT_EQ(s.spin()->getOpacity(), 255);
}

TEST_F(SpinCycle, TheAdBreakComesAfterTheSpinsBetweenAdsAndHandsBack) {
  isOneDayComplate = 2;  // more days played than the days before ads
  auto s = open();
  AdsShowSpinCounter = TotalNumberofSpinAfterAd - 1;
  int adBreaks = 0;
  PlayArea::pushedScreens().adBreak = playtest::ScriptedAdBreak(adBreaks);
  s.forceNext(kLosing);
  tap(s.spin());
  ASSERT_GE(until([&] { return !s.spinInFlight(); }, 10), 0);
  // Between the evaluation and the ad, taps on the machine are lost.
  advance(0.3);
  tap(s.spin());
  EXPECT_FALSE(s.spinInFlight());
  ASSERT_GE(until([&] { return engine::Director::getInstance()->getSceneCount() == 2; }, 1), 0);
  EXPECT_EQ(adBreaks, 1);
  ASSERT_GE(until([&] { return onPlayScreen(); }, 3), 0);
  advance(1.0);
  EXPECT_EQ(s.spin()->getOpacity(), 255);
  EXPECT_EQ(AdsShowSpinCounter, 0);
  EXPECT_EQ(s.autoBtn()->getTag(), 0);
  spinOnce(s);
  EXPECT_EQ(adBreaks, 1) << "the next ad waits for the next run of spins";
}

}  // namespace
