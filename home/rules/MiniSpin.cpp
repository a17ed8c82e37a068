/*
 * Subtracts the time left from the length: 1000 with 250 left gives 750 passed, or 75 percent.
 */
#include "home/rules/MiniSpin.h"

namespace home {

float PassedPercent(long long length, long long end, long long now) {
  if (length <= 0 || end == 0) return 100.0f;
  const double passed = static_cast<double>(length - (end - now));
  double pct = 100.0 * passed / static_cast<double>(length);
  if (pct < 0) pct = 0;
  if (pct > 100) pct = 100;
  return static_cast<float>(pct);
}

}  // namespace home
