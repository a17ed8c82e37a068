#pragma once
#include <array>

#include "slot/rules/SlotTypes.h"

namespace slottest {

// A grid whose middle row (row 1) reads `mid` on reels 1..5 and whose other rows
// hold `other`.
inline slot::Grid middleRow(std::array<int, 5> mid, int other = 3) {
  slot::Grid g{};
  for (int r = 1; r <= 5; ++r) g[r] = {other, mid[r - 1], other};
  return g;
}

inline const slot::Payline kMiddle = {0, 1, 1, 1, 1, 1};

}  // namespace slottest
