/*
 * Measures paylines into runs and prices them for play, and fills the tables that replace both
 * steps by lookups. LineChack puts payline i at element i, behind a placeholder, and
 * PlayLinePrizes reads that indexing. BuildRunTable and PriceRunIds share the numbering of RunId,
 * so a stored id indexes the coins directly.
 */
#include "slot/rules/Paylines.h"

namespace slot {

SpecialReelCounts LineChack(const Grid& shown, const std::vector<Payline>& lines,
                            LineDataTypevector& out) {
  if (out.empty()) out.push_back({0, 0});
  for (const Payline& line : lines) out.push_back(MeasureLine(shown, line));
  return CountSpecialReels(shown);
}

RunTable BuildRunTable() {
  RunTable t;
  // Ids of runs of symbols outside 1..12 (never on a grid) are left at 0, which
  // prices as nothing.
  for (int s1 = 1; s1 <= kSymbolCount; ++s1)
    for (int s2 = 1; s2 <= kSymbolCount; ++s2)
      for (int s3 = 1; s3 <= kSymbolCount; ++s3) {
        int n = RunStart(s1), c = 1;
        const bool open = ExtendRun(n, c, s2) && ExtendRun(n, c, s3);
        // Ids reach at most 12 * 6 + 5 = 77, leaving the kOpen bit free. Symbols 5, 5, 5 store
        // 0x80 | 5; 5, 5, 7 store 5 * 6 + 2 = 32.
        t.first[s1 | s2 << 4 | s3 << 8] =
            static_cast<uint8_t>(open ? (RunTable::kOpen | n) : RunId({n, c}));
      }
  // Row 0 is needed: a run starting on 10 or 11 has symbol 0, and wilds on reels 2 and 3 still
  // keep it open.
  for (int n0 = 0; n0 <= kSymbolCount; ++n0)
    for (int s4 = 1; s4 <= kSymbolCount; ++s4)
      for (int s5 = 1; s5 <= kSymbolCount; ++s5) {
        int n = n0, c = 3;
        if (ExtendRun(n, c, s4)) ExtendRun(n, c, s5);
        t.rest[n0 << 8 | s4 << 4 | s5] = static_cast<uint8_t>(RunId({n, c}));
      }
  return t;
}

PricedRunIds PriceRunIds(const PricedRuns& priced) {
  PricedRunIds coins{};
  for (int n = 0; n <= kSymbolCount; ++n)
    for (int c = 0; c <= kReels; ++c) coins[RunId({n, c})] = priced.coins[n][c];
  return coins;
}

SpinDataTypevector ShownCells(const Grid& shown) {
  SpinDataTypevector v;
  for (int reel = 1; reel <= kReels; ++reel)
    for (int row = 0; row < kRows; ++row) v[reel].push_back({shown[reel][row], row + 1});
  return v;
}

LinePrizes PlayLinePrizes(const PayTable& pay, const LineDataTypevector& runs, int lineTotal,
                          int betLevel) {
  LinePrizes p;
  // lineWinPrize has no slot past kMaxLines.
  if (lineTotal > kMaxLines) lineTotal = kMaxLines;
  for (int i = 1; i <= lineTotal && i < static_cast<int>(runs.size()); ++i) {
    const LinePrize lp = PriceRun(pay, runs[i], betLevel);
    if (!lp.wins) continue;
    const int64_t prize = lp.coins;
    p.clamped |= (prize > INT32_MAX || prize < INT32_MIN);
    p.lineWinPrize[i] = clampCoins(prize);
    p.winLineList.push_back(i);
  }
  return p;
}

}  // namespace slot
