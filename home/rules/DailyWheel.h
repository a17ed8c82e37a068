#pragma once
// The daily bonus wheel: 16 segments of 22.5 degrees, turned clockwise by a
// decelerating step, read where it stopped, snapped to the centre of that
// segment and paid from the prize table with a level bonus on top.
//
// Segments are counted clockwise from the arrow at the top of the wheel's
// picture: segment k (0-based) of the picture shows prize number k + 1. A
// wheel turned by R degrees therefore has under the arrow the segment that
// the reading below calls e, with prize number 16 - e + 1.
#include <cstdint>

namespace home {

constexpr int kWheelSegments = 16;
constexpr float kWheelSegmentDegrees = 360.0f / kWheelSegments;  // 22.5
// A fresh wheel stands half a segment back, so prize number 1 sits centred
// under the arrow before the first spin.
constexpr float kWheelStartRotation = -360.0f / kWheelSegments / 2;  // -11.25
// The first step of a spin, in degrees, drawn uniformly from this range; each
// 0.1 s step is one degree smaller than the last.
constexpr int kWheelFirstStepMin = 50;
constexpr int kWheelFirstStepMax = 70;
// Steps larger than this play the tick sound (at most every 0.2 s).
constexpr int kWheelTickAboveStep = 50;

// Degrees a spin whose first step is `step` turns: step + (step - 1) + ... + 1.
constexpr int WheelTurnDegrees(int step) { return step * (step + 1) / 2; }

// The stop angle read from the wheel's rotation: the rotation truncated to
// whole degrees, then its remainder by 360 with the sign of the rotation (a
// wheel turned backwards reads a negative angle).
constexpr int WheelStopAngle(float rotation) { return static_cast<int>(rotation) % 360; }

// The segment e (1..16) in which the stop angle `a` lies: a / 22.5 rounded up,
// so an angle on a boundary belongs to the segment it closes. For a < 0 the
// quotient is truncated and a turn added, plus one more when it is whole. The
// quotient is 2a / 45 so that the test for "whole" is exact in integers.
// An angle of exactly 0 closes the last segment (it is 360): e = 16, never 0,
// which would name a prize number outside the table.
constexpr int WheelSegmentOfAngle(int a) {
  const int twice = 2 * a;
  int e = 0;
  if (a >= 0) {
    e = (twice + 44) / 45;
  } else {
    e = twice / 45 + kWheelSegments + (twice % 45 == 0 ? 1 : 0);
  }
  return e == 0 ? kWheelSegments : e;
}

// Prize number (1..16) of the segment e: the entry e counts from the other end.
constexpr int WheelPrizeNumber(int e) { return kWheelSegments - e + 1; }

// The rotation that centres segment e under the arrow.
constexpr float WheelSegmentCentre(int e) {
  return kWheelSegmentDegrees * static_cast<float>(e - 1) + kWheelSegmentDegrees / 2;
}

// Where a fresh wheel comes to rest for a first step of `step`.
struct WheelStop {
  int angle = 0;        // stop angle before the snap
  int segment = 0;      // e
  int prizeNumber = 0;  // 1..16: the prize table's entry prizeNumber - 1
  float rest = 0;       // rotation after the snap
};
constexpr WheelStop WheelStopForStep(int step) {
  WheelStop s;
  s.angle = WheelStopAngle(kWheelStartRotation + static_cast<float>(WheelTurnDegrees(step)));
  s.segment = WheelSegmentOfAngle(s.angle);
  s.prizeNumber = WheelPrizeNumber(s.segment);
  s.rest = WheelSegmentCentre(s.segment);
  return s;
}

// Level bonus in percent: levels 1 to 3 get 10, 4 to 8 get 15, 9 to 15 get
// 25, 16 and above 30. A level below 1 (never stored by the game) counts as
// the lowest band.
constexpr int LevelBonusPercent(int level) {
  return level <= 3 ? 10 : level <= 8 ? 15 : level <= 15 ? 25 : 30;
}

// The bonus on a prize: percent x prize / 100 in whole coins, rounded down,
// worked out in 64 bits so that no prize table can overflow it.
constexpr int LevelBonusCoins(int prize, int percent) {
  return static_cast<int>(static_cast<int64_t>(prize) * percent / 100);
}

}  // namespace home
