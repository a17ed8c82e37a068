#pragma once
// Outcome generation: what the next spin shows, drawn in advance. Every draw is
// a std::uniform_int_distribution<int> over a closed range on the generator the
// caller passes (the game passes engine::Random::engine()), in a fixed order, so
// the same seed gives the same game. A simulation generator that is not the
// game's stream may bring its own bounded draw (ClosedDistribution below) and
// its own way of handing out an outcome's cells (DrawSource below).
#include <array>
#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "slot/rules/SlotTypes.h"

// Inlines every call inside the outcome draws (the distribution and generator
// calls), which lets a small generator live in registers.
#if defined(__GNUC__) || defined(__clang__)
#define MG_FLATTEN __attribute__((flatten))
#else
#define MG_FLATTEN
#endif

namespace slot {

// The draw of a uniform integer from [a, b] on generator URBG: the standard
// distribution, unless URBG names its own `closed_distribution` (constructed
// from a and b, called with the generator).
template <class URBG, class = void>
struct ClosedDistribution {
  using type = std::uniform_int_distribution<int>;
};
template <class URBG>
struct ClosedDistribution<URBG, std::void_t<typename URBG::closed_distribution>> {
  using type = typename URBG::closed_distribution;
};
template <class URBG>
using ClosedDistributionT = typename ClosedDistribution<URBG>::type;

template <class URBG>
inline int drawClosed(URBG& g, int a, int b) {
  ClosedDistributionT<URBG> d(a, b);
  return d(g);
}

// Where the cells of an outcome come from. By default one draw d(g) at a time,
// in the order the rules give: the game's stream. A generator that names its
// own `draw_source` (constructed from the generator, with the same calls) may
// hand out the values of small ranges from a shared stream, several per
// output, each with the distribution the rule gives it; its order of values,
// and so the figures of a seed, are then its own.
template <class URBG>
class OneDrawAtATime {
 public:
  explicit OneDrawAtATime(URBG& g) : g_(g) {}
  // `count` draws of d, in order.
  template <class D>
  void draw(D& d, int* out, int count) {
    for (int k = 0; k < count; ++k) out[k] = d(g_);
  }
  // Draws of d that are none of a, b and c: excluding(d, a, b, c).draw(out, n)
  // fills n cells, each with the first such draw (the redraw of
  // RepeteNumberDelete). The caller makes sure d's range holds one.
  template <class D>
  class Excluding {
   public:
    Excluding(URBG& g, D& d, int a, int b, int c) : g_(g), d_(d), a_(a), b_(b), c_(c) {}
    void draw(int* out, int count) {
      for (int k = 0; k < count; ++k) {
        int v;
        do {
          v = d_(g_);
        } while ((v == c_) | (v == a_) | (v == b_));
        out[k] = v;
      }
    }

   private:
    URBG& g_;
    D& d_;
    int a_, b_, c_;
  };
  template <class D>
  Excluding<D> excluding(D& d, int a, int b, int c) {
    return Excluding<D>(g_, d, a, b, c);
  }

 private:
  URBG& g_;
};

template <class URBG, class = void>
struct DrawSource {
  using type = OneDrawAtATime<URBG>;
};
template <class URBG>
struct DrawSource<URBG, std::void_t<typename URBG::draw_source>> {
  using type = typename URBG::draw_source;
};
template <class URBG>
using DrawSourceT = typename DrawSource<URBG>::type;

// Closed ranges of the strip lengths (last strip position) of reels 1..5.
constexpr std::array<int, kReels + 1> kReelLoopMin = {0, 17, 27, 37, 47, 67};
constexpr std::array<int, kReels + 1> kReelLoopMax = {0, 25, 35, 45, 65, 95};
// The strip sprite table of the screen holds this many positions per reel.
constexpr int kMaxStripPositions = 100;

using ReelLoopCounts = std::array<int, kReels + 1>;

// Draws ReelLoopCount[1..5] in reel order.
template <class URBG>
ReelLoopCounts DrawReelLoopCount(URBG& g) {
  ReelLoopCounts c{};
  for (int r = 1; r <= kReels; ++r) c[r] = drawClosed(g, kReelLoopMin[r], kReelLoopMax[r]);
  return c;
}

namespace detail {
// Runs f on a local copy of a small generator (kept in registers instead of being
// reloaded after every store into the grid) and writes it back: the same draws.
template <class URBG, class F>
void withLocalGenerator(URBG& g, F&& f) {
  if constexpr (sizeof(URBG) <= 64) {
    URBG local = g;
    f(local);
    g = local;
  } else {
    f(g);
  }
}

// The forced losing outcome on a draw source (ZeroScoreCreate below).
template <class D, class Source>
void zeroScore(Grid& next, Source& src) {
  D d9(1, 9), d12(1, 12);
  src.draw(d9, next[1].data(), kRows);
  const int a = next[1][0], b = next[1][1], c = next[1][2];
  auto low = src.excluding(d9, a, b, c);    // reels 2 and 3
  auto high = src.excluding(d12, a, b, c);  // reels 4 and 5
  low.draw(next[2].data(), kRows);
  low.draw(next[3].data(), kRows);
  high.draw(next[4].data(), kRows);
  high.draw(next[5].data(), kRows);
}

// The regular outcome on a draw source (SetNumberMethod below).
template <class D, class Source>
void setNumbers(Grid& next, int freeSpinTotal, Source& src) {
  D d12(1, 12), d10(1, 10);
  for (;;) {
    int r11 = 0, r10 = 0;
    for (int reel = 1; reel <= kReels; ++reel) {
      // The range of a reel's three cells depends on the reels before it only.
      src.draw((r11 >= 2 && freeSpinTotal > 0) ? d10 : d12, next[reel].data(), kRows);
      const auto& r = next[reel];
      r11 += int(r[0] == kFreeSpin) | int(r[1] == kFreeSpin) | int(r[2] == kFreeSpin);
      r10 += int(r[0] == kBonus) | int(r[1] == kBonus) | int(r[2] == kBonus);
    }
    const bool redraw = (r11 >= 3 && r10 >= 3) || (r11 >= 3 && freeSpinTotal >= 1);
    if (!redraw) return;
  }
}
}  // namespace detail

// Draws a symbol from [low, high] that differs from a, b and c (drawing again as
// often as needed) and stores it in next[reel][row]. A range that holds nothing
// but excluded symbols stores `low` instead of looping for ever.
template <class URBG>
void RepeteNumberDelete(Grid& next, int a, int b, int c, int low, int high, int reel, int row,
                        URBG& g) {
  bool anyAllowed = false;
  for (int v = low; v <= high && !anyAllowed; ++v) anyAllowed = (v != a && v != b && v != c);
  if (!anyAllowed) {
    next[reel][row] = low;
    return;
  }
  ClosedDistributionT<URBG> d(low, high);
  OneDrawAtATime<URBG> src(g);
  src.excluding(d, a, b, c).draw(&next[reel][row], 1);
}

// The forced losing outcome: reel 1 from [1, 9]; reels 2 and 3 from [1, 9] and
// reels 4 and 5 from [1, 12], each without reel 1's three symbols (the draws of
// RepeteNumberDelete; [1, 9] without three symbols always leaves some).
template <class URBG>
MG_FLATTEN void ZeroScoreCreate(Grid& next, URBG& gen) {
  detail::withLocalGenerator(gen, [&next](auto& g) {
    using G = std::decay_t<decltype(g)>;
    DrawSourceT<G> src(g);
    detail::zeroScore<ClosedDistributionT<G>>(next, src);
  });
}

// The regular outcome, cell by cell. Once two reels hold a free-spin symbol while
// free spins are running, the following reels draw from [1, 10]. The whole grid
// is drawn again when it shows three or more free-spin reels together with three
// or more bonus reels, or three or more free-spin reels while free spins run.
template <class URBG>
MG_FLATTEN void SetNumberMethod(Grid& next, int freeSpinTotal, URBG& gen) {
  detail::withLocalGenerator(gen, [&next, freeSpinTotal](auto& g) {
    using G = std::decay_t<decltype(g)>;
    DrawSourceT<G> src(g);
    detail::setNumbers<ClosedDistributionT<G>>(next, freeSpinTotal, src);
  });
}

// True when the draw r (from [1, 5]) gives a forced losing outcome at this level.
constexpr bool isForcedLoss(int r, int gameLevel) { return gameLevel > 2 ? r >= 3 : r >= 4; }

// Draws the next outcome into `next`: a forced loss (3 in 5 above level 2, 2 in 5
// at levels 1 and 2) or a regular outcome. Returns true for a forced loss.
template <class URBG>
MG_FLATTEN bool MiniScoreCreate(Grid& next, int gameLevel, int freeSpinTotal, URBG& gen) {
  bool forced = false;
  detail::withLocalGenerator(gen, [&](auto& g) {
    using G = std::decay_t<decltype(g)>;
    using D = ClosedDistributionT<G>;
    DrawSourceT<G> src(g);
    D d5(1, 5);
    int r;
    src.draw(d5, &r, 1);
    forced = isForcedLoss(r, gameLevel);
    if (forced) {
      detail::zeroScore<D>(next, src);
    } else {
      detail::setNumbers<D>(next, freeSpinTotal, src);
    }
  });
  return forced;
}

// The symbol ids of every strip position of reels 1..5: positions 0..2 show
// `shown`, positions ReelLoopCount-2 .. ReelLoopCount show `next`, every other
// position a filler from [1, 12] (drawn reel by reel, bottom to top).
using StripSymbols = std::array<std::vector<int>, kReels + 1>;

template <class URBG>
StripSymbols BuildStripSymbols(const Grid& shown, const Grid& next, const ReelLoopCounts& loop,
                               URBG& g) {
  StripSymbols s;
  for (int reel = 1; reel <= kReels; ++reel) {
    int last = loop[reel];
    if (last < 5) last = 5;  // keeps the shown and the next window apart
    if (last > kMaxStripPositions - 1) last = kMaxStripPositions - 1;
    auto& strip = s[reel];
    strip.resize(static_cast<size_t>(last) + 1);
    for (int pos = 0; pos <= last; ++pos) {
      if (pos <= 2)
        strip[pos] = shown[reel][pos];
      else if (pos >= last - 2)
        strip[pos] = next[reel][pos - (last - 2)];
      else
        strip[pos] = drawClosed(g, 1, 12);
    }
  }
  return s;
}

// Everything SpinCreate draws, in its order: the strip lengths, the next outcome,
// then the strips' fillers.
struct SpinCreatePlan {
  ReelLoopCounts reelLoopCount{};
  Grid next{};
  bool forcedLoss = false;
  StripSymbols strips;
};

template <class URBG>
SpinCreatePlan PlanSpinCreate(const Grid& shown, int gameLevel, int freeSpinTotal, URBG& g) {
  SpinCreatePlan p;
  p.reelLoopCount = DrawReelLoopCount(g);
  p.forcedLoss = MiniScoreCreate(p.next, gameLevel, freeSpinTotal, g);
  p.strips = BuildStripSymbols(shown, p.next, p.reelLoopCount, g);
  return p;
}

}  // namespace slot
