#pragma once
// The reel model of the slot machine: symbol ids and roles, the grid, the
// records of shown cells and payline runs, and the fixed tables of the machine.
// How symbols and paylines look (animation frames, line colours) is in the
// resource catalogue (app/resources/ResourceCatalog.h).
#include <array>
#include <cstdint>
#include <vector>

namespace slot {

// Symbol ids: 1..9 regular (paid by the pay table), 10 bonus, 11 free spin, 12 wild.
constexpr int kFirstRegular = 1;
constexpr int kLastRegular = 9;
constexpr int kBonus = 10;
constexpr int kFreeSpin = 11;
constexpr int kWild = 12;
constexpr int kSymbolCount = 12;

constexpr int kReels = 5;
constexpr int kRows = 3;
// Per-line tables hold this many paylines.
constexpr int kMaxLines = 15;

constexpr bool isRegular(int id) { return id >= kFirstRegular && id <= kLastRegular; }
constexpr bool isSpecial(int id) { return id == kBonus || id == kFreeSpin; }

// A grid of symbol ids indexed [reel 1..5][row 0..2], row 0 at the bottom.
// Index 0 of the reel axis is unused so that reel numbers read as in the game.
using Grid = std::array<std::array<int, kRows>, kReels + 1>;

// The grid shown when the play screen opens (reel 1..5, rows 0, 1, 2).
constexpr Grid kOpeningGrid = {{{0, 0, 0},
                                {12, 1, 7},
                                {2, 1, 11},
                                {12, 2, 1},
                                {12, 7, 12},
                                {7, 2, 2}}};

// One shown cell: symbol id and row 1 (bottom) to 3 (top).
struct SpinDataType {
  int number = 0;
  int row = 0;
  bool operator==(const SpinDataType& o) const { return number == o.number && row == o.row; }
};

// The run of one payline: the symbol it pays for and how many reels from reel 1 match.
struct LineDataType {
  int number = 0;
  int count = 0;
  bool operator==(const LineDataType& o) const { return number == o.number && count == o.count; }
};

// Shown cells per reel; entries 1..5 are used (8 slots as the screen declares them).
using SpinDataTypevector = std::array<std::vector<SpinDataType>, 8>;
// Payline runs; element 0 is the placeholder {0, 0}, element i belongs to payline i.
using LineDataTypevector = std::vector<LineDataType>;

// Row index (0..2) crossed on reels 1..5 (index 0 unused).
using Payline = std::array<int, kReels + 1>;

}  // namespace slot
