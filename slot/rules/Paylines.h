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

// One reel of a run: with the run's symbol n and count c so far, the next reel
// shows e. A run of only wilds takes the first symbol that is neither 10 nor 11;
// the run grows while a reel shows its symbol or a wild. False: the run ends.
constexpr bool ExtendRun(int& n, int& c, int e) {
  if (n == kWild && !isSpecial(e)) {
    n = e;
    ++c;
    return true;
  }
  if (e == n || e == kWild) {
    ++c;
    return true;
  }
  return false;
}
// The start of a run on reel 1: its symbol, 0 for 10 or 11.
constexpr int RunStart(int s) { return isSpecial(s) ? 0 : s; }

// The run of one payline on a grid: reel 1 gives the symbol (0 for 10 or 11), a
// leading wild takes the first following symbol that is neither 10 nor 11, and
// the run grows while a reel shows that symbol or a wild.
inline LineDataType MeasureLine(const Grid& g, const Payline& line) {
  int n = RunStart(g[1][line[1]]);
  int c = 1;
  for (int reel = 2; reel <= kReels && ExtendRun(n, c, g[reel][line[reel]]); ++reel) {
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
    // Integer | rather than ||: no branch per cell.
    c.freeSymbolCount += int(r[0] == kFreeSpin) | int(r[1] == kFreeSpin) | int(r[2] == kFreeSpin);
    c.bonusSymbolCount += int(r[0] == kBonus) | int(r[1] == kBonus) | int(r[2] == kBonus);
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

// Every payline run looked up instead of stepped through (the same runs as
// MeasureLine, without a branch per reel): the symbols of reels 1..3, 4 bits
// each, give the run, or the symbol of a run still open after reel 3; that
// symbol with the symbols of reels 4 and 5 gives the run. A run is stored as
// its id, number * 6 + count.
struct RunTable {
  static constexpr uint8_t kOpen = 0x80;
  std::array<uint8_t, 1 << 12> first{};  // [s1 | s2 << 4 | s3 << 8]
  std::array<uint8_t, 1 << 12> rest{};   // [n << 8 | s4 << 4 | s5] for an open run of n
};
constexpr int RunId(const LineDataType& run) { return run.number * (kReels + 1) + run.count; }
RunTable BuildRunTable();

// The coins of each run id at one bet level (PricedRuns flattened).
using PricedRunIds = std::array<int64_t, (kSymbolCount + 1) * (kReels + 1)>;
PricedRunIds PriceRunIds(const PricedRuns& priced);

// SumLinePrizes by the run table.
inline int64_t SumLinePrizes(const RunTable& t, const PricedRunIds& coins, const Grid& g,
                             const Payline* lines, int lineTotal) {
  int64_t sum = 0;
  for (int i = 0; i < lineTotal; ++i) {
    const Payline& l = lines[i];
    const unsigned s1 = static_cast<unsigned>(g[1][l[1]]) & 15u;
    const unsigned s2 = static_cast<unsigned>(g[2][l[2]]) & 15u;
    const unsigned s3 = static_cast<unsigned>(g[3][l[3]]) & 15u;
    const unsigned s4 = static_cast<unsigned>(g[4][l[4]]) & 15u;
    const unsigned s5 = static_cast<unsigned>(g[5][l[5]]) & 15u;
    const unsigned head = t.first[s1 | s2 << 4 | s3 << 8];
    const unsigned tail = t.rest[(head & 15u) << 8 | s4 << 4 | s5];
    const unsigned id = (head & RunTable::kOpen) ? tail : head;
    sum += coins[id];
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
