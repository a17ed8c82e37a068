#pragma once
// Coin amounts are 32-bit signed integers; products of an amount and a
// multiplier are worked out in 64 bits and cut to that range, so a large stake
// gives the largest amount rather than a wrapped, negative one.
#include <cstdint>

namespace bonus {

constexpr int CutToCoins(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

}  // namespace bonus
