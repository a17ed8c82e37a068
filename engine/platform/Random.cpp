/*
 * Keeps one function-static generator, created on first use, for drawing and seeding.
 */
#include "engine/platform/Random.h"

namespace engine {

std::mt19937& Random::engine() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

void Random::seed(uint32_t s) { engine().seed(s); }

}  // namespace engine
