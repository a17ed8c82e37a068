#pragma once
// Rules of the play screen's control loop that need no screen: bet selection
// and the reel timings (the ad-break pacing is the ads module's, ads/rules).
#include <cstdint>

#include "slot/rules/SlotTypes.h"

namespace slot {

// Bet selection over `count` bets. Up from the last bet wraps to the first,
// down from the first wraps to the last; an index outside the table (a
// shortened table) is brought back into it first.
constexpr int ClampBetIndex(int index, int count) {
  return count <= 0 ? 0 : (index < 0 ? 0 : (index >= count ? count - 1 : index));
}
constexpr int BetUp(int index, int count) {
  const int next = ClampBetIndex(index, count) + 1;
  return next >= count ? 0 : next;
}
constexpr int BetDown(int index, int count) {
  const int i = ClampBetIndex(index, count);
  return i == 0 ? (count > 0 ? count - 1 : 0) : i - 1;
}
constexpr int MaxBetIndex(int count) { return count > 0 ? count - 1 : 0; }
// The maximum-bet button is greyed while the last bet is chosen.
constexpr bool IsLastBet(int index, int count) { return index == MaxBetIndex(count); }

// Reel motion: every strip moves down by (ReelLoopCount - 2) rows of 147
// units. The long move lasts ReelSpeed x (ReelLoopCount - 2) seconds and ends
// 50 units below the stop; a 0.2 s move up settles it, then the reel stops.
constexpr float kRowPitch = 147.0f;
constexpr float kReelOvershoot = 50.0f;
constexpr float kReelSettleSeconds = 0.2f;
constexpr float kNormalReelSpeed = 0.05f;
constexpr float kFastReelSpeed = 0.02f;
// A quick stop puts every still moving strip this far above its stop and
// moves it there in kReelSettleSeconds.
constexpr float kQuickStopLift = 500.0f;
constexpr float ReelTravel(int reelLoopCount) { return (reelLoopCount - 2) * kRowPitch; }
constexpr float ReelMoveSeconds(float reelSpeed, int reelLoopCount) {
  return reelSpeed * static_cast<float>(reelLoopCount - 2);
}
constexpr float ReelStopSeconds(float reelSpeed, int reelLoopCount) {
  return ReelMoveSeconds(reelSpeed, reelLoopCount) + kReelSettleSeconds;
}

}  // namespace slot
