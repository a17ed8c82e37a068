// The home screen's pure rules, as tables.
#include <gtest/gtest.h>

#include <climits>

#include "home/rules/Countdown.h"
#include "home/rules/FreeCoins.h"
#include "home/rules/HomeTouch.h"
#include "home/rules/MiniSpin.h"
#include "home/rules/Missions.h"
#include "home/rules/TopBar.h"

namespace {

using namespace home;

// The digits read as one number, times 1000: 3, 0, 8 pays 308000, and leading zeros simply drop
// out. Three equal digits pay as if there were four of them, so 7, 7, 7 gives 7777 * 1000, while
// three zeros, which would pay nothing, give 5000000.
TEST(MiniSpinRules, PrizeOfThreeDigits) {
  struct Case {
    int d1, d2, d3, coins;
  } cases[] = {
      {1, 2, 3, 123000},  {0, 0, 7, 7000},       {9, 9, 9, 9999000}, {0, 0, 0, 5000000},
      {7, 7, 7, 7777000}, {3, 0, 8, 308000},     {1, 1, 1, 1111000}, {9, 9, 8, 998000},
      {0, 9, 9, 99000},   {1, 0, 0, 100000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiniSpinPrize(c.d1, c.d2, c.d3), c.coins) << c.d1 << c.d2 << c.d3;
    EXPECT_EQ(MiniSpinPrize(c.d1, c.d2, c.d3) % kPrizeCoins, 0) << "ten equal coins carry every prize";
  }
}

// A reel stops at its start digit plus the step count, modulo 10, so leaving out one digit means
// leaving out the counts that end in 6.
TEST(MiniSpinRules, StepCountsNeverStopOnThePreviousDigitPlusSix) {
  for (const StepRange& range : kReelSteps) {
    bool remainder[10] = {};
    for (int steps = range.low; steps <= range.high; ++steps) {
      remainder[steps % 10] = true;
      for (int start = 0; start <= 9; ++start) {
        EXPECT_NE(StopDigit(start, steps), (start + 6) % 10) << start << " + " << steps;
      }
    }
    // The other nine remainders must all occur, so that every other digit can still come up.
    // Together the two checks fix the shape of a range: nine counts in a row, from one ending in 7
    // to one ending in 5, as 17 to 25 would be. Widening a range by a single step at either end
    // breaks the rule.
    for (int r = 0; r <= 9; ++r) EXPECT_EQ(remainder[r], r != 6) << "remainder " << r << " of " << range.low;
  }
  EXPECT_EQ(kDigitStep, 54);
  EXPECT_EQ(StopDigit(12, 0), 2) << "a digit from the store is kept within 0 to 9";
  // The remainder of -3 is -3 in C++, so a negative digit has to be lifted by 10 to land on 7.
  EXPECT_EQ(StopDigit(-3, 0), 7);
}

// The first argument is the gems owned, the second the price; owning exactly the price is enough.
TEST(MiniSpinRules, GemsBuyTheSpinOnlyAtThePrice) {
  EXPECT_FALSE(CanBuySpin(3, 4));
  EXPECT_TRUE(CanBuySpin(4, 4));
  EXPECT_TRUE(CanBuySpin(5, 4));
}

// The countdown starts at end minus length, here 1400000. At 3200000, 1800000 of 3600000 ms have
// passed, which is 50 percent. The share is held within 0 to 100, and a zero length or end counts
// as full, which also avoids dividing by zero.
TEST(MiniSpinRules, PassedShareOfTheCountdown) {
  struct Case {
    long long length, end, now;
    float percent;
  } cases[] = {
      {3600000, 5000000, 1400000, 0},      // just started
      {3600000, 5000000, 3200000, 50},     // half way
      {3600000, 5000000, 5000000, 100},    // ended
      {3600000, 5000000, 9000000, 100},    // long past: full, not above
      {3600000, 5000000, 0, 0},            // clock set back: empty, not below
      {0, 5000000, 100, 100},              // no countdown: full
      {3600000, 0, 100, 100},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PassedPercent(c.length, c.end, c.now), c.percent) << c.now;
}

// The order of the questions matters: the flag is asked first, then whether a length and an end
// are stored, and only then the clock. End against now decides between Running and Ended; the
// length only caps the time that is left.
TEST(CountdownRules, FlagThenStoredCountdownThenTheClock) {
  struct Case {
    bool available;
    long long length, end, now;
    CountdownPhase phase;
    long long remaining;
  } cases[] = {
      {true, 300000, 1300000, 1000000, CountdownPhase::Available, 0},  // the flag wins
      {false, 0, 1300000, 1000000, CountdownPhase::Idle, 0},           // no length: not running
      {false, 300000, 0, 1000000, CountdownPhase::Idle, 0},            // no end: not running
      {false, 300000, 1300000, 1000000, CountdownPhase::Running, 300000},
      {false, 300000, 1300000, 1299999, CountdownPhase::Running, 1},
      {false, 300000, 1300000, 1300000, CountdownPhase::Ended, 0},     // at the end: ended
      {false, 300000, 1300000, 9000000, CountdownPhase::Ended, 0},
      // The clock moved back a year, or to 0: still running, never more than its length.
      {false, 300000, 1300000, 1300000 - 31536000000LL, CountdownPhase::Running, 300000},
      {false, 300000, 1300000, 0, CountdownPhase::Running, 300000},
      // Stored values at the ends of their type (an edited store): no overflow, never negative.
      {false, 300000, LLONG_MAX, LLONG_MIN, CountdownPhase::Running, 300000},
      {false, LLONG_MAX, LLONG_MAX, 0, CountdownPhase::Running, LLONG_MAX},
      {false, -5, 1300000, 0, CountdownPhase::Running, 0},
      {false, 300000, LLONG_MIN, 0, CountdownPhase::Ended, 0},
  };
  for (const Case& c : cases) {
    // The time left is end minus now, held between 0 and the length: with the clock at 0, 1300000
    // is cut to 300000. A length of -5 still runs, with 0 left. LLONG_MAX minus LLONG_MIN does not
    // fit the type, so the limits must be applied without relying on that plain difference.
    const CountdownView v = ReadCountdown(c.available, c.length, c.end, c.now);
    EXPECT_EQ(v.phase, c.phase) << c.now;
    EXPECT_EQ(v.remainingMs, c.remaining) << c.now;
  }
}

// Only 1 pays and only 2 gives up. An unknown state such as 7 keeps the poll waiting, as 0 does,
// so it can neither credit coins nor drop the offer.
TEST(FreeCoinsRules, RewardStateDecidesThePoll) {
  EXPECT_EQ(ReadRewardState(0), RewardPoll::Waiting);
  EXPECT_EQ(ReadRewardState(1), RewardPoll::Credit);
  EXPECT_EQ(ReadRewardState(2), RewardPoll::Failed);
  EXPECT_EQ(ReadRewardState(7), RewardPoll::Waiting);
}

// The distance is measured in a straight line, not per axis: 36, 36 is about 50.9 away and fails,
// 35, 35 is about 49.5 and passes. The vertical rule ignores dx, so a sideways move of 50 still
// counts there. Exactly 50 is too far in both.
TEST(HomeTouchRules, TapsEndLessThanFiftyUnitsAway) {
  struct Case {
    float dx, dy;
    bool tap, verticalTap;
  } cases[] = {
      {0, 0, true, true},     {49.9f, 0, true, true},  {50, 0, false, true},  {0, 50, false, false},
      {0, -49.9f, true, true}, {36, 36, false, true},  {35, 35, true, true},  {0, -50, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTap(c.dx, c.dy), c.tap) << c.dx << "," << c.dy;
    EXPECT_EQ(IsVerticalTap(c.dy), c.verticalTap) << c.dy;
  }
}

// The rotation is cut to a whole angle within one turn, the segment is read from it, and the rest
// is segment * 22.5 - 11.25. For 1263.75 the angle is 183, which lies in segment 9, so the wheel
// rests at 202.5 - 11.25 = 191.25.
TEST(HomeTouchRules, WheelRestsAtTheCentreOfItsSegment) {
  struct Case {
    float rotation, rest;
  } cases[] = {
      {-11.25f, 348.75f},  // a = -11: truncated quotient 0, plus 16
      {0, -11.25f},        // a = 0: segment 0, the boundary
      {10, 11.25f},        {22, 11.25f},  {23, 33.75f},   {359.9f, 348.75f}, {1263.75f, 191.25f},
      {-5, 348.75f},       {-45, 326.25f},  // whole negative quotient: plus 17
      {-46, 303.75f},      {720, -11.25f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WheelRestAngle(c.rotation), c.rest) << c.rotation;
  // The turn is the sum of all steps from the first down to 1: 50 * 51 / 2 = 1275 and 70 * 71 / 2
  // = 2485.
  EXPECT_EQ(WheelTurnDegrees(50), 1275);
  EXPECT_EQ(WheelTurnDegrees(70), 2485);
}

TEST(MissionRules, ListOrderOfThePartsExample) {
  // Eight quests: 3 and 7 claimable, 5 claimed, the others in progress.
  using S = QuestStatus;
  const std::vector<S> quests = {S::InProgress, S::InProgress, S::InProgress, S::Claimable,
                                 S::InProgress, S::Claimed,    S::InProgress, S::Claimable};
  // Claimable quests lead and those in progress follow, both by rising index; claimed ones come
  // last. The count below takes in 3 and 7 but not 5, whose reward is already claimed.
  EXPECT_EQ(MissionOrder(quests), (std::vector<int>{3, 7, 0, 1, 2, 4, 6, 5}));
  EXPECT_EQ(PendingClaims(quests), 2);
}

// Unlike the other two groups, claimed quests run backwards: with 0, 1 and 3 claimed, the list is
// 2, then 3, 1, 0. An empty list gives an empty order.
TEST(MissionRules, ClaimedQuestsCloseTheListByFallingIndex) {
  using S = QuestStatus;
  struct Case {
    std::vector<S> quests;
    std::vector<int> order;
  } cases[] = {
      {{S::Claimed, S::Claimed, S::InProgress, S::Claimed}, {2, 3, 1, 0}},
      {{S::Claimable, S::Claimable, S::Claimable}, {0, 1, 2}},
      {{S::InProgress, S::Claimed, S::Claimable}, {2, 0, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MissionOrder(c.quests), c.order);
}

// The claimed flag outranks progress, so a claimed quest beyond its target does not become
// claimable again.
TEST(MissionRules, StatusBarAndProgressText) {
  EXPECT_EQ(StatusOf(false, 9, 10), QuestStatus::InProgress);
  EXPECT_EQ(StatusOf(false, 10, 10), QuestStatus::Claimable);
  EXPECT_EQ(StatusOf(false, 12, 10), QuestStatus::Claimable) << "beyond the target is claimable";
  EXPECT_EQ(StatusOf(true, 12, 10), QuestStatus::Claimed);

  EXPECT_FLOAT_EQ(QuestBarPercent(12, 10), 100) << "the bar is full, not beyond";
  EXPECT_FLOAT_EQ(QuestBarPercent(5, 20), 25);
  EXPECT_FLOAT_EQ(QuestBarPercent(0, 0), 100) << "a target of 0 is reached, not a division by zero";

  // The first argument decides the unit: 10 writes both numbers with an M, 3 writes them bare.
  EXPECT_EQ(QuestProgressText(10, 12, 50), "12M/50M");
  EXPECT_EQ(QuestProgressText(3, 12, 50), "12/50");
  // Slots count from 1 at the top. The last of eight sits at 0 and the first is seven rows higher,
  // 150 units a row.
  EXPECT_FLOAT_EQ(RowSlotY(1, 8), 1050);
  EXPECT_FLOAT_EQ(RowSlotY(8, 8), 0);
}

// A requirement of 0 gives an empty bar here, whereas a quest target of 0 gives a full one.
TEST(TopBarRules, LevelPercent) {
  EXPECT_FLOAT_EQ(LevelPercent(5400, 12000), 45);
  EXPECT_FLOAT_EQ(LevelPercent(0, 12000), 0);
  EXPECT_FLOAT_EQ(LevelPercent(10, 0), 0) << "no division by zero";
}

}  // namespace
