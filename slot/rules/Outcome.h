#pragma once
// Outcome generation: what the next spin shows, drawn in advance. Every draw is
// a std::uniform_int_distribution<int> over a closed range on the generator the
// caller passes (the game passes engine::Random::engine()), in a fixed order, so
// the same seed gives the same game. A simulation generator that is not the
// game's stream may bring its own bounded draw (ClosedDistribution below).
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

// True when the distribution can hand out several values of a small range at
// once (d.several<K>(g): K values as K single draws would give them, in order,
// when d.fitsSeveral(); d.a() and d.b() give its range); the standard one never
// does.
template <class D, class = void>
struct DrawsSeveral : std::false_type {};
template <class D>
struct DrawsSeveral<D, std::enable_if_t<D::kSeveral>> : std::true_type {};

// Fills cells[0..2] with three draws from `d`.
template <class D, class URBG>
void drawThree(D& d, URBG& g, int* cells) {
  if constexpr (DrawsSeveral<D>::value) {
    if (d.fitsSeveral()) {
      const auto v = d.template several<3>(g);
      cells[0] = v[0];
      cells[1] = v[1];
      cells[2] = v[2];
      return;
    }
  }
  for (int k = 0; k < 3; ++k) cells[k] = d(g);
}

template <class URBG>
inline int drawClosed(URBG& g, int a, int b) {
  ClosedDistributionT<URBG> d(a, b);
  return d(g);
}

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
// Draws from `d` until the value differs from a, b and c (the draw of
// RepeteNumberDelete). The caller makes sure the range holds an allowed value.
// A distribution that hands out several values takes three candidates per round
// and keeps the first allowed one: the value that drawing one at a time gives,
// chosen without a branch that depends on each candidate.
template <class D, class URBG>
int drawExcluding(D& d, int a, int b, int c, URBG& g) {
  if constexpr (DrawsSeveral<D>::value) {
    // Candidates three at a time when the range lies in 0..31 (one bit each).
    auto bit = [](int x) { return x >= 0 && x < 32 ? uint32_t{1} << x : 0u; };
    if (d.fitsSeveral() && d.a() >= 0 && d.b() < 32) {
      for (;;) {
        // Bit v of `excluded` is set for each excluded value v.
        const auto v = d.template several<3>(g);
        const uint32_t excluded = bit(a) | bit(b) | bit(c);
        const bool ok0 = !((excluded >> v[0]) & 1u), ok1 = !((excluded >> v[1]) & 1u),
                   ok2 = !((excluded >> v[2]) & 1u);
        if (ok0 | ok1 | ok2) {
          int r = v[2];
          r = ok1 ? v[1] : r;
          r = ok0 ? v[0] : r;
          return r;
        }
      }
    }
  }
  int v;
  do {
    v = d(g);
  } while ((v == c) | (v == a) | (v == b));
  return v;
}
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
  next[reel][row] = detail::drawExcluding(d, a, b, c, g);
}

// The forced losing outcome: reel 1 from [1, 9]; reels 2 and 3 from [1, 9] and
// reels 4 and 5 from [1, 12], each without reel 1's three symbols (the draws of
// RepeteNumberDelete; [1, 9] without three symbols always leaves some).
template <class URBG>
MG_FLATTEN void ZeroScoreCreate(Grid& next, URBG& gen) {
  detail::withLocalGenerator(gen, [&next](auto& g) {
    using D = ClosedDistributionT<std::decay_t<decltype(g)>>;
    D d9(1, 9), d12(1, 12);
    drawThree(d9, g, next[1].data());
    const int a = next[1][0], b = next[1][1], c = next[1][2];
    for (int reel = 2; reel <= kReels; ++reel) {
      auto& d = reel <= 3 ? d9 : d12;
      for (int row = 0; row < kRows; ++row) next[reel][row] = detail::drawExcluding(d, a, b, c, g);
    }
  });
}

// The regular outcome, cell by cell. Once two reels hold a free-spin symbol while
// free spins are running, the following reels draw from [1, 10]. The whole grid
// is drawn again when it shows three or more free-spin reels together with three
// or more bonus reels, or three or more free-spin reels while free spins run.
template <class URBG>
MG_FLATTEN void SetNumberMethod(Grid& next, int freeSpinTotal, URBG& gen) {
  detail::withLocalGenerator(gen, [&next, freeSpinTotal](auto& g) {
    using D = ClosedDistributionT<std::decay_t<decltype(g)>>;
    D d12(1, 12), d10(1, 10);
    for (;;) {
      int r11 = 0, r10 = 0;
      for (int reel = 1; reel <= kReels; ++reel) {
        auto& d = (r11 >= 2 && freeSpinTotal > 0) ? d10 : d12;
        bool has11 = false, has10 = false;
        drawThree(d, g, next[reel].data());
        for (int row = 0; row < kRows; ++row) {
          const int v = next[reel][row];
          has11 |= (v == kFreeSpin);
          has10 |= (v == kBonus);
        }
        r11 += has11;
        r10 += has10;
      }
      const bool redraw = (r11 >= 3 && r10 >= 3) || (r11 >= 3 && freeSpinTotal >= 1);
      if (!redraw) return;
    }
  });
}

// True when the draw r (from [1, 5]) gives a forced losing outcome at this level.
constexpr bool isForcedLoss(int r, int gameLevel) { return gameLevel > 2 ? r >= 3 : r >= 4; }

// Draws the next outcome into `next`: a forced loss (3 in 5 above level 2, 2 in 5
// at levels 1 and 2) or a regular outcome. Returns true for a forced loss.
template <class URBG>
bool MiniScoreCreate(Grid& next, int gameLevel, int freeSpinTotal, URBG& g) {
  ClosedDistributionT<URBG> d5(1, 5);
  const int r = d5(g);
  if (isForcedLoss(r, gameLevel)) {
    ZeroScoreCreate(next, g);
    return true;
  }
  SetNumberMethod(next, freeSpinTotal, g);
  return false;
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
