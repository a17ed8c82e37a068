#pragma once
// A small fast generator for simulation runs that need not follow the game's
// own stream: a 64-bit counter stepped by the golden-ratio increment and mixed
// by the splitmix64 finaliser, giving 32-bit outputs (the top half). The state
// update is a single addition, so successive draws do not wait on each other.
// Satisfies the standard uniform random bit generator requirements.
#include <cstdint>
#include <limits>

namespace slot {

class FastRng {
 public:
  using result_type = uint32_t;
  explicit FastRng(uint64_t seed = 1) : state_(mix(seed ^ 0x6a09e667f3bcc909ull)) {}
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }
  result_type operator()() {
    state_ += 0x9e3779b97f4a7c15ull;
    return static_cast<uint32_t>(mix(state_) >> 32);
  }

 private:
  static uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

}  // namespace slot
