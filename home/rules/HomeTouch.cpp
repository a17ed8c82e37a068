/*
 * Sets a stopped wheel to the centre of its segment.
 */
#include "home/rules/HomeTouch.h"

#include <cmath>

namespace home {

float WheelRestAngle(float rotation) {
  const int a = static_cast<int>(rotation) % 360;
  const double q = a / static_cast<double>(kSegmentDegrees);
  int k;
  if (a >= 0) {
    k = static_cast<int>(std::ceil(q));
  } else {
    const int whole = static_cast<int>(q);  // truncated toward zero
    // For -45 the quotient is -2 and whole, so k is 15 and the wheel rests at 326.25.
    k = whole + (whole == q ? 17 : 16);
  }
  return static_cast<float>((k - 1) * static_cast<double>(kSegmentDegrees) + kSegmentDegrees / 2);
}

}  // namespace home
