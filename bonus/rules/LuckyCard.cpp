#include "bonus/rules/LuckyCard.h"

#include <utility>

namespace bonus {

std::array<int, kCards> ShuffleCardOrder(uint32_t seed) {
  std::array<int, kCards> order{};
  for (int i = 0; i < kCards; ++i) order[i] = i + 1;
  std::minstd_rand lcg(seed % 2147483647u == 0 ? 1u : seed % 2147483647u);
  for (int i = kCards - 1; i > 0; --i) {
    std::uniform_int_distribution<int> d(0, i);
    std::swap(order[i], order[d(lcg)]);
  }
  return order;
}

}  // namespace bonus
