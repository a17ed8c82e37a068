#pragma once
// Rules of the home screen's touches and of the decorative wheel on its
// first panel.
namespace home {

// A touch is a tap when it ends less than 50 units from where it began;
// anything longer is a drag (or a scroll of the missions list) and opens
// nothing. Panels test the distance in the plane, the missions list only the
// vertical movement (its scroll direction).
constexpr float kTapSlop = 50.0f;
constexpr bool IsTap(float dx, float dy) { return dx * dx + dy * dy < kTapSlop * kTapSlop; }
constexpr bool IsVerticalTap(float dy) { return dy < kTapSlop && -dy < kTapSlop; }

// The decorative wheel turns by a step drawn from 50 to 70 degrees in a
// tenth of a second, then by one degree less every tenth until the step is 0:
// a start step of n turns n + (n - 1) + ... + 1 degrees in n tenths.
constexpr int kWheelStepMin = 50;
constexpr int kWheelStepMax = 70;
constexpr int WheelTurnDegrees(int startStep) { return startStep * (startStep + 1) / 2; }

// 16 segments of 22.5 degrees; a stopped wheel is set to the centre of its
// segment. a is the rotation truncated to whole degrees, modulo 360 (negative
// for a negative rotation); the segment number k is a / 22.5 rounded up, and
// for a negative a the truncated quotient plus 16 (plus 17 when the quotient is
// whole). The result is the centre (k - 1) x 22.5 + 11.25.
constexpr float kSegmentDegrees = 22.5f;
float WheelRestAngle(float rotation);

// The sparks around the play panel: a side 1 to 4, then a point on it, each
// coordinate drawn over its closed range (design units).
struct SparkSide {
  int xLow, xHigh, yLow, yHigh;
};
constexpr SparkSide kSparkSides[4] = {
    {400, 430, 210, 520},  // left edge
    {710, 740, 210, 520},  // right edge
    {400, 740, 210, 240},  // bottom edge
    {400, 740, 490, 530},  // top edge
};

}  // namespace home
