#pragma once
// A small fast generator for simulation runs that need not follow the game's
// own stream: a 64-bit counter stepped by an odd constant, each output the two
// halves of the 128-bit product of the counter and the counter xor a second
// constant, xored together (the "wyrand" construction). The state update is a
// single addition, so successive outputs do not wait on each other, and the
// state fits a register. Seeds are spread by the splitmix64 finaliser.
//
// It brings its own bounded draw (closed_distribution, which the outcome rules
// pick in place of std::uniform_int_distribution): up to four values of a small
// range from one 64-bit output. Still a standard uniform random bit generator
// (32-bit outputs, the top half) for code that uses the standard distributions.
#include <array>
#include <cstdint>
#include <limits>

namespace slot {

class FastRng {
 public:
  using result_type = uint32_t;
  class closed_distribution;

  explicit FastRng(uint64_t seed = 1) : state_(mix(seed ^ 0x6a09e667f3bcc909ull)) {}
  // Moves the stream on by `outputs` outputs at once (the state is a counter).
  void jump(uint64_t outputs) { state_ += outputs * kStep; }
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }
  result_type operator()() { return static_cast<uint32_t>(next64() >> 32); }
  uint64_t next64() {
    state_ += kStep;
    const unsigned __int128 m = static_cast<unsigned __int128>(state_) * (state_ ^ 0xe7037ed1a0b428dbull);
    return static_cast<uint64_t>(m >> 64) ^ static_cast<uint64_t>(m);
  }

 private:
  static uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  static constexpr uint64_t kStep = 0xa0761d6478bd642full;  // odd: every state in turn
  uint64_t state_;
};

// A uniform integer from the closed range [a, b], by Lemire's multiply-and-
// reject, which is exactly uniform: a w-bit piece x gives a + (x * n) / 2^w,
// and is drawn again when the low w bits of x * n fall below 2^w mod n (so that
// every value has the same number of pieces). One value takes 32 bits; up to
// four values of a range of at most 2^16 share one output, 16 bits each.
class FastRng::closed_distribution {
 public:
  closed_distribution(int a, int b)
      : a_(a),
        n_(static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1),
        reject16_(n_ <= kSmall ? static_cast<uint32_t>(kSmall % n_) : 0),
        reject32_(static_cast<uint32_t>((uint64_t{1} << 32) % n_)) {}

  int operator()(FastRng& g) const {
    for (;;) {
      const uint64_t m = static_cast<uint64_t>(g()) * n_;
      if (static_cast<uint32_t>(m) >= reject32_)
        return static_cast<int>(a_ + static_cast<int64_t>(m >> 32));
    }
  }

  // K values (K <= 4) in draw order, for a range of at most 2^16 values.
  static constexpr bool kSeveral = true;
  bool fitsSeveral() const { return n_ <= kSmall; }
  int a() const { return a_; }
  int b() const { return static_cast<int>(a_ + static_cast<int64_t>(n_) - 1); }
  template <int K>
  std::array<int, K> several(FastRng& g) const {
    static_assert(K >= 1 && K <= 4, "four 16-bit pieces per output");
    const uint64_t x = g.next64();
    std::array<int, K> out{};
    out[0] = fromPiece(x, g);
    if constexpr (K > 1) out[1] = fromPiece(x >> 16, g);
    if constexpr (K > 2) out[2] = fromPiece(x >> 32, g);
    if constexpr (K > 3) out[3] = fromPiece(x >> 48, g);
    return out;
  }

 private:
  static constexpr uint64_t kSmall = uint64_t{1} << 16;
  int fromPiece(uint64_t bits, FastRng& g) const {
    uint32_t m = static_cast<uint32_t>(bits & 0xffffu) * static_cast<uint32_t>(n_);
    if ((m & 0xffffu) < reject16_) m = redraw16(g);
    return a_ + static_cast<int>(m >> 16);
  }
  // A rejected piece is replaced by a fresh one (at most 1 piece in 9000 for
  // the machine's ranges of 5 to 12 values).
  uint32_t redraw16(FastRng& g) const {
    for (;;) {
      const uint32_t m = static_cast<uint32_t>(g.next64() & 0xffffu) * static_cast<uint32_t>(n_);
      if ((m & 0xffffu) >= reject16_) return m;
    }
  }
  int a_;
  uint64_t n_;
  uint32_t reject16_;
  uint32_t reject32_;
};

}  // namespace slot
