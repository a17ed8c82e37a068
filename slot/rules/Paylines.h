#pragma once
// Payline evaluation: the run of each payline from reel 1 (wilds substitute),
// the reels that show the bonus and free-spin symbols, and the line prizes of
// the pay table.
#include <array>
#include <cstdint>
#include <vector>

#include "slot/rules/SlotTypes.h"

namespace slot {

// Number of bet levels with a base prize of their own; higher levels use the last.
constexpr int kWinPrizeLevels = 50;

// The pay table as flat arrays, built once from "LevelInfo.plist" (slot/config).
struct PayTable {
  // Smallest winning run per regular symbol 1..9 (index 0 unused).
  std::array<int, kLastRegular + 1> minValue{};
  // Multiplier of the first "ValueNumber" entry whose "Value" is the run length,
  // per symbol 1..9 and run length 0..5; 0 when no entry matches.
  std::array<std::array<int64_t, kReels + 1>, kLastRegular + 1> prize{};
  // Base prize of a winning payline per bet level 0..49.
  std::array<int64_t, kWinPrizeLevels> winPrize{};

  // The base prize of a bet level: levels of 50 and above use entry 49, negative ones entry 0.
  int64_t basePrize(int betLevel) const {
    if (betLevel < 0) betLevel = 0;
    if (betLevel >= kWinPrizeLevels) betLevel = kWinPrizeLevels - 1;
    return winPrize[betLevel];
  }
  // True when the run wins: a regular symbol whose run is at least its "MinValue".
  bool wins(const LineDataType& run) const {
    return isRegular(run.number) && run.count >= minValue[run.number];
  }
  // The multiplier of a winning run (0 for a winning run without a matching "Value").
  int64_t multiplier(const LineDataType& run) const {
    if (!wins(run) || run.count < 0 || run.count > kReels) return 0;
    return prize[run.number][run.count];
  }
};

// Clamps a coin amount into the 32-bit range the game stores coins in.
constexpr int clampCoins(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

// The run of one payline on a grid: reel 1 gives the symbol (0 for 10 or 11), a
// leading wild takes the first following symbol that is neither 10 nor 11, and
// the run grows while a reel shows that symbol or a wild.
inline LineDataType MeasureLine(const Grid& g, const Payline& line) {
  int n = g[1][line[1]];
  if (isSpecial(n)) n = 0;
  int c = 1;
  for (int reel = 2; reel <= kReels; ++reel) {
    const int e = g[reel][line[reel]];
    if (n == kWild && !isSpecial(e)) {
      n = e;
      ++c;
    } else if (e == n || e == kWild) {
      ++c;
    } else {
      break;
    }
  }
  return {n, c};
}

// Number of reels whose three cells hold `symbol` at least once.
inline int CountSymbolReels(const Grid& g, int symbol) {
  int n = 0;
  for (int reel = 1; reel <= kReels; ++reel)
    n += (g[reel][0] == symbol || g[reel][1] == symbol || g[reel][2] == symbol);
  return n;
}

struct SpecialReelCounts {
  int freeSymbolCount = 0;   // reels showing 11
  int bonusSymbolCount = 0;  // reels showing 10
};

// Both special-reel counts in one pass.
inline SpecialReelCounts CountSpecialReels(const Grid& g) {
  SpecialReelCounts c;
  for (int reel = 1; reel <= kReels; ++reel) {
    const auto& r = g[reel];
    c.freeSymbolCount += (r[0] == kFreeSpin || r[1] == kFreeSpin || r[2] == kFreeSpin);
    c.bonusSymbolCount += (r[0] == kBonus || r[1] == kBonus || r[2] == kBonus);
  }
  return c;
}

// Measures every payline of `lines` (payline i is lines[i - 1]) on the shown grid,
// appending one element per payline to `out` (which already holds the
// placeholder), and counts the special reels.
SpecialReelCounts LineChack(const Grid& shown, const std::vector<Payline>& lines,
                            LineDataTypevector& out);

// The shown cells of reel 1..5 in row order, as the strip building records them.
SpinDataTypevector ShownCells(const Grid& shown);

// The coins of one payline's run at a bet level: "WinPrize" x "Prize", in 64 bits.
struct LinePrize {
  bool wins = false;
  int64_t coins = 0;
};
inline LinePrize PriceRun(const PayTable& pay, const LineDataType& run, int betLevel) {
  if (!pay.wins(run)) return {};
  return {true, pay.basePrize(betLevel) * pay.multiplier(run)};
}

// The coins of every run (symbol 0..12, length 0..5) at one bet level, filled
// from PriceRun once: what LineScoreCalculate sums for a payline (the positive
// prize, cut to 32 bits). The hot path of the simulator.
struct PricedRuns {
  std::array<std::array<int64_t, kReels + 1>, kSymbolCount + 1> coins{};
};
inline PricedRuns PriceAllRuns(const PayTable& pay, int betLevel) {
  PricedRuns t;
  for (int n = 0; n <= kSymbolCount; ++n)
    for (int c = 0; c <= kReels; ++c) {
      const int v = clampCoins(PriceRun(pay, {n, c}, betLevel).coins);
      t.coins[n][c] = v > 0 ? v : 0;
    }
  return t;
}

// The sum of the positive line prizes of a grid without recording them.
inline int64_t SumLinePrizes(const PricedRuns& priced, const Grid& g, const Payline* lines,
                             int lineTotal) {
  int64_t sum = 0;
  for (int i = 0; i < lineTotal; ++i) {
    const LineDataType run = MeasureLine(g, lines[i]);
    sum += priced.coins[run.number][run.count];
  }
  return sum;
}

// Line prizes of one evaluated grid (the pricing half of the line animation).
struct LinePrizes {
  std::array<int, kMaxLines + 1> lineWinPrize{};  // coins per payline 1..15
  std::vector<int> winLineList;                   // winning paylines in order
  bool clamped = false;                           // a line prize was cut to 32 bits
};

// Prices paylines 1..lineTotal of `runs` (element i = payline i). A winning run
// whose length matches no "Value" still counts as winning with prize 0.
LinePrizes PlayLinePrizes(const PayTable& pay, const LineDataTypevector& runs, int lineTotal,
                          int betLevel);

}  // namespace slot
