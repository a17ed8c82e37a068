#pragma once
// Feature rules of the spin cycle: the free spins a spin awards, the bet ladder.
#include <cstdint>

namespace slot {

// Free spins awarded by 3, 4 or 5 free-spin reels: 5, 10, 20; none below 3.
constexpr int FreeSpinAward(int freeSymbolCount) {
  return freeSymbolCount >= 5 ? 20 : freeSymbolCount == 4 ? 10 : freeSymbolCount == 3 ? 5 : 0;
}

// True when the evaluation goes to the free-spin award, or else to the bonus game.
constexpr bool AwardsFreeSpins(int freeSymbolCount) { return freeSymbolCount >= 3; }
constexpr bool StartsBonusGame(int freeSymbolCount, int bonusSymbolCount) {
  return freeSymbolCount < 3 && bonusSymbolCount >= 3;
}

// The bet ladder: the first-launch bets 100, 200, 500, 1000, 1500, then each
// level-up unlocks twice the last bet. Index 0 is the first bet.
constexpr int kFirstBets[] = {100, 200, 500, 1000, 1500};
constexpr int64_t LadderBet(int index) {
  if (index < 0) return 0;
  if (index < 5) return kFirstBets[index];
  int64_t b = kFirstBets[4];
  for (int i = 5; i <= index && b <= INT32_MAX; ++i) b *= 2;
  return b;
}
// The highest ladder index whose bet fits in a 32-bit coin amount (24: 1,572,864,000).
constexpr int kLastInt32BetLevel = 24;
static_assert(LadderBet(kLastInt32BetLevel) <= INT32_MAX && LadderBet(kLastInt32BetLevel + 1) > INT32_MAX);

}  // namespace slot
