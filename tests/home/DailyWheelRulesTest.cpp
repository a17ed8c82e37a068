#include <gtest/gtest.h>

#include <cmath>

#include "app/GameState.h"
#include "home/rules/DailyWheel.h"

namespace {

using namespace home;

// A fresh wheel's first step decides the prize: the turn, the stop angle, the
// segment read there and the prize paid.
TEST(DailyWheelRules, FirstStepGivesTurnAngleSegmentAndPrize) {
  struct Case {
    int step, turn, angle, segment, prize;
  };
  const Case cases[] = {
      {60, 1830, 18, 1, 250000},  {50, 1275, 183, 9, 200000}, {53, 1431, 339, 16, 15000},
      {63, 2016, 204, 10, 10000}, {55, 1540, 88, 4, 5000},    {61, 1891, 79, 4, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const WheelStop stop = WheelStopForStep(c.step);
    EXPECT_EQ(WheelTurnDegrees(c.step), c.turn);
    EXPECT_EQ(stop.angle, c.angle);
    EXPECT_EQ(stop.segment, c.segment);
    EXPECT_EQ(rewardCoin[stop.prizeNumber - 1], c.prize);
  }
}

TEST(DailyWheelRules, EveryDrawRestsAtASegmentCentreWithAPrizeOnTheTable) {
  bool reached[kWheelSegments + 1] = {};
  for (int step = kWheelFirstStepMin; step <= kWheelFirstStepMax; ++step) {
    SCOPED_TRACE(step);
    const WheelStop stop = WheelStopForStep(step);
    ASSERT_GE(stop.prizeNumber, 1);
    ASSERT_LE(stop.prizeNumber, kWheelSegments);
    reached[stop.prizeNumber] = true;
    // The rest lies half a segment past a boundary, and the arrow then points
    // into the segment that was read.
    EXPECT_FLOAT_EQ(std::fmod(stop.rest, kWheelSegmentDegrees), kWheelSegmentDegrees / 2);
    EXPECT_EQ(WheelSegmentOfAngle(static_cast<int>(stop.rest)), stop.segment);
    // The snap is a short turn back or forward, never a jump to another segment.
    EXPECT_LT(std::fabs(stop.rest - stop.angle), kWheelSegmentDegrees);
  }
  // 50000 (number 11) and 20000 (number 14) are on the table but out of reach.
  EXPECT_FALSE(reached[11]);
  EXPECT_FALSE(reached[14]);
}

// Angles on and around the boundaries, negative angles (a wheel turned back)
// and the angle 0, which closes the last segment.
TEST(DailyWheelRules, SegmentOfAngle) {
  struct Case {
    int angle, segment;
  };
  const Case cases[] = {
      {1, 1},     {22, 1},    {23, 2},    {45, 2},   {46, 3},   {337, 15}, {338, 16}, {359, 16},
      {0, 16},    {-1, 16},   {-22, 16},  {-23, 15}, {-44, 15}, {-45, 15}, {-46, 14}, {-315, 3},
      {-337, 2},  {-338, 1},  {-359, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(WheelSegmentOfAngle(c.angle), c.segment);
  }
  for (int a = -359; a <= 359; ++a) {
    const int e = WheelSegmentOfAngle(a);
    ASSERT_TRUE(e >= 1 && e <= kWheelSegments) << a;
  }
}

TEST(DailyWheelRules, StopAngleTruncatesThenKeepsTheSign) {
  EXPECT_EQ(WheelStopAngle(1818.75f), 18);
  EXPECT_EQ(WheelStopAngle(359.9f), 359);
  EXPECT_EQ(WheelStopAngle(720.0f), 0);
  EXPECT_EQ(WheelStopAngle(-11.25f), -11);
  EXPECT_EQ(WheelStopAngle(-371.5f), -11);
}

TEST(DailyWheelRules, LevelBonusBands) {
  struct Case {
    int level, percent;
  };
  const Case cases[] = {{0, 10}, {1, 10}, {3, 10}, {4, 15}, {8, 15}, {9, 25}, {15, 25}, {16, 30}, {400, 30}};
  for (const Case& c : cases) EXPECT_EQ(LevelBonusPercent(c.level), c.percent) << c.level;
  EXPECT_EQ(LevelBonusCoins(250000, 10), 25000);
  EXPECT_EQ(LevelBonusCoins(15000, 15), 2250);
  EXPECT_EQ(LevelBonusCoins(5, 15), 0) << "whole coins, rounded down";
  EXPECT_EQ(LevelBonusCoins(2147483647, 30), 644245094) << "no overflow on a large prize";
}

}  // namespace
