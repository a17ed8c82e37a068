#include "slot/rules/Paylines.h"

namespace slot {

SpecialReelCounts LineChack(const Grid& shown, const std::vector<Payline>& lines,
                            LineDataTypevector& out) {
  if (out.empty()) out.push_back({0, 0});
  for (const Payline& line : lines) out.push_back(MeasureLine(shown, line));
  return CountSpecialReels(shown);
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
