#pragma once
// The game's one shared random engine: std::mt19937 with uniform integer draws
// over closed ranges [a, b]. Seeded from a setting (--seed) or, by default, from
// the device's entropy source.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static std::mt19937& engine();
  static void seed(uint32_t s);
  // Uniform integer over the closed range [a, b] (a <= b).
  static int range(int a, int b) {
    std::uniform_int_distribution<int> d(a, b);
    return d(engine());
  }
};

}  // namespace engine
