#pragma once
// Rules of the play screen's control loop that need no screen: bet selection,
// the reel timings and the advertising pacing.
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

// The interstitial pacing of the spin cycle. The ad break is due when the
// spins since the last ad equal the spins between ads (at least that many at
// the end of free spins), the loading screen's reward offer is available,
// more days have been played than the days before ads start, and today's
// interstitials are not above the daily allowance.
struct AdPacing {
  int spinsSinceAd = 0;      // AdsShowSpinCounter
  int spinsBetweenAds = 0;   // TotalNumberofSpinAfterAd
  bool offerAvailable = false;  // isRewordShowEnable
  int daysBeforeAds = 0;     // TotalNumberOfDayAfterShowAd
  int daysPlayed = 0;        // isOneDayComplate
  int adsToday = 0;          // MaximumFullAdsCount
  int adsPerDay = 0;         // ParDayNumberofFullAd
};
constexpr bool AdPacingAllows(const AdPacing& p) {
  return p.offerAvailable && p.daysBeforeAds < p.daysPlayed && p.adsToday <= p.adsPerDay;
}
constexpr bool AdBreakDue(const AdPacing& p) {
  return p.spinsSinceAd == p.spinsBetweenAds && AdPacingAllows(p);
}
constexpr bool AdBreakDueAfterFreeSpins(const AdPacing& p) {
  return p.spinsSinceAd >= p.spinsBetweenAds && AdPacingAllows(p);
}

}  // namespace slot
