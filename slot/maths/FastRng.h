#pragma once
// A small fast generator for simulation runs that need not follow the game's
// own stream: a 64-bit counter stepped by an odd constant, each output the two
// halves of the 128-bit product of the counter and the counter xor a second
// constant, xored together (the "wyrand" construction). The state update is a
// single addition, so successive outputs do not wait on each other, and the
// state fits a register. Seeds are spread by the splitmix64 finaliser.
//
// It brings its own bounded draw (closed_distribution, which the outcome rules
// pick in place of std::uniform_int_distribution) and its own draw source for
// the outcome rules (draw_source): four values of a small range from one 64-bit
// output. Still a standard uniform random bit generator (32-bit outputs, the
// top half) for code that uses the standard distributions.
#include <array>
#include <cstdint>
#include <limits>

namespace slot {

class FastRng {
 public:
  using result_type = uint32_t;
  class closed_distribution;
  class draw_source;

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
// every value has the same number of pieces). One value takes 32 bits.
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

  int a() const { return a_; }
  int b() const { return static_cast<int>(a_ + static_cast<int64_t>(n_) - 1); }
  // True when a 16-bit piece can carry a value (a range of at most 2^16).
  bool fitsPiece() const { return n_ <= kSmall; }

 private:
  friend class FastRng::draw_source;
  static constexpr uint64_t kSmall = uint64_t{1} << 16;
  int a_;
  uint64_t n_;
  uint32_t reject16_;
  uint32_t reject32_;
};

// The outcome rules' draw source on this generator: each value of a small range
// takes the next 16-bit piece of the current output (four per output), by the
// same multiply-and-reject on 16 bits; a rejected piece (at most 1 in 5000 for
// the machine's ranges) is replaced by a fresh one. A cell that must avoid some
// symbols is drawn straight from the symbols left (uniform over them, as
// drawing again until one is allowed gives), so no piece is spent on a
// candidate that is then thrown away. Pieces left over when the source goes
// are not used.
class FastRng::draw_source {
  static constexpr uint32_t kMaxSet = 16;
  // 2^16 mod n for the sets of up to 16 values.
  static constexpr std::array<uint32_t, kMaxSet + 1> kReject16 = [] {
    std::array<uint32_t, kMaxSet + 1> t{};
    for (uint32_t n = 1; n <= kMaxSet; ++n) t[n] = (uint32_t{1} << 16) % n;
    return t;
  }();

 public:
  explicit draw_source(FastRng& g) : g_(g) {}

  void draw(const closed_distribution& d, int* out, int count) {
    if (!d.fitsPiece()) {
      for (int k = 0; k < count; ++k) out[k] = d(g_);
      return;
    }
    const uint32_t n = static_cast<uint32_t>(d.n_);
    for (int k = 0; k < count; ++k) out[k] = d.a_ + static_cast<int>(below(n, d.reject16_));
  }

  // Values of d's range that are none of a, b and c, each uniform over the
  // values left: excluding(d, a, b, c).draw(out, n).
  class Excluding {
   public:
    Excluding(draw_source& src, const closed_distribution& d, int a, int b, int c)
        : src_(src), d_(d), a_(a), b_(b), c_(c) {
      if (d.n_ > kMaxSet) return;  // a wide range: drawn again until allowed
      for (int v = d.a(); v <= d.b(); ++v) {
        allowed_[m_] = v;
        m_ += static_cast<uint32_t>((v != a) & (v != b) & (v != c));
      }
      reject_ = kReject16[m_];
    }
    void draw(int* out, int count) {
      if (d_.n_ > kMaxSet) {
        for (int k = 0; k < count; ++k) {
          int v;
          do {
            v = d_(src_.g_);
          } while ((v == c_) | (v == a_) | (v == b_));
          out[k] = v;
        }
      } else if (m_ == 0) {  // nothing allowed (callers never ask): the lowest value
        for (int k = 0; k < count; ++k) out[k] = d_.a();
      } else {
        for (int k = 0; k < count; ++k) out[k] = allowed_[src_.below(m_, reject_)];
      }
    }

   private:
    draw_source& src_;
    const closed_distribution& d_;
    int a_, b_, c_;
    int allowed_[kMaxSet] = {};
    uint32_t m_ = 0, reject_ = 0;
  };
  Excluding excluding(const closed_distribution& d, int a, int b, int c) {
    return Excluding(*this, d, a, b, c);
  }

 private:
  // Uniform in [0, n) from the next piece. Every value takes exactly one piece
  // of the stream (a rejected one is replaced from outputs of its own), so the
  // stream's position is known at every step and costs no branch.
  uint32_t below(uint32_t n, uint32_t reject) {
    if (left_ == 0) {
      word_ = g_.next64();
      left_ = 4;
    }
    uint32_t m = static_cast<uint32_t>(word_ & 0xffffu) * n;
    word_ >>= 16;
    --left_;
    if ((m & 0xffffu) < reject) m = redraw(n, reject);
    return m >> 16;
  }
  uint32_t redraw(uint32_t n, uint32_t reject) {
    for (;;) {
      const uint32_t m = static_cast<uint32_t>(g_.next64() & 0xffffu) * n;
      if ((m & 0xffffu) >= reject) return m;
    }
  }

  FastRng& g_;
  uint64_t word_ = 0;
  int left_ = 0;
};

}  // namespace slot
