#pragma once
// Feature rules of the spin cycle: the free spins a spin awards and where the
// evaluation goes (the bet ladder is slot/rules/BetLadder.h).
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

}  // namespace slot
