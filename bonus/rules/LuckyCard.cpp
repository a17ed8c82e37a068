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

std::array<double, 91> CardTotalDistribution() {
  // The second joker lies at position k + 2 (k number cards before it) in
  // (k + 1) * C(13 - k, 4) of the C(15, 6) = 5005 arrangements of the jokers.
  auto choose = [](int n, int r) {
    double c = 1;
    for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
    return c;
  };
  std::array<double, 91> total{};
  std::array<double, 91> sum{};  // distribution of the sum of k values
  sum[0] = 1.0;
  for (int k = 0; k <= kCards - kJokers; ++k) {
    const double pk = (k + 1) * choose(13 - k, 4) / choose(15, 6);
    for (int t = 0; t <= 90; ++t) total[t] += pk * sum[t];
    std::array<double, 91> next{};
    for (int t = 0; t <= 90; ++t)
      if (sum[t] != 0.0)
        for (int v = 1; v <= 10 && t + v <= 90; ++v) next[t + v] += sum[t] / 10.0;
    sum = next;
  }
  return total;
}

double MeanLuckyCardPrize(int stake) {
  static const std::array<double, 91> dist = CardTotalDistribution();
  double mean = 0;
  for (int t = 0; t <= 90; ++t) mean += dist[t] * LuckyCardPrize(t, stake);
  return mean;
}

}  // namespace bonus
