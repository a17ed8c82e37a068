#pragma once
// Pure rules of the ad flow: what one entry of a network sequence does for
// each ad kind, the interstitial time rule, the banner's view scale and the
// ad-break condition. No store, no clock, no host: the mediator (AdNetwork)
// and the tests share these one versions.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace ads {

enum class AdKind { Banner, Interstitial, Reward };

// What the walk does with one entry of a sequence.
enum class WalkStep {
  AskAdMob,  // call the host's AdMob method of the kind
  PassOver,  // go on with the next entry at once
  End,       // stop the walk; nothing is shown
};

// The network names a sequence holds.
inline constexpr std::string_view kAdMob = "ADMOB";
inline constexpr std::string_view kAppLovin = "APPLOVIN";
inline constexpr std::string_view kStartApp = "STARTAPP";
inline constexpr std::string_view kUnity = "UNITY";
inline constexpr std::string_view kFacebook = "FACEBOOK";

// The entry's step. Only AdMob is shown by the host, so every other known
// network is passed over, except Unity in the banner walk: Unity has no banner
// of its own, and a Unity entry there means "no banner". A name the game does
// not know ends the walk rather than guessing at it.
constexpr WalkStep StepFor(AdKind kind, std::string_view entry) {
  if (entry == kAdMob) return WalkStep::AskAdMob;
  if (entry == kAppLovin || entry == kStartApp || entry == kFacebook) return WalkStep::PassOver;
  if (entry == kUnity) return kind == AdKind::Banner ? WalkStep::End : WalkStep::PassOver;
  return WalkStep::End;
}

// Interstitial time rule: a request is let through once `counter` whole
// seconds have passed since the last interstitial was shown or closed.
constexpr bool FullAdAllowed(int64_t nowSeconds, int64_t lastFullAdTime, int counter) {
  return nowSeconds - lastFullAdTime >= counter;
}

// The vertical view scale that leaves room for a banner `bannerHeight` pixels
// high at the bottom of a screen `screenHeight` pixels high.
inline float BannerViewScale(float bannerHeight, float screenHeight) {
  return 1.0f - bannerHeight / screenHeight;
}
// A view scale the scene can take: a finite number above 0 and at most 1. A
// banner taller than the screen, a negative height or a screen of no height
// give none.
inline bool IsUsableViewScale(float ratio) { return std::isfinite(ratio) && ratio > 0.0f && ratio <= 1.0f; }

// Everything the ad-break condition looks at (the game's pacing globals).
struct AdBreakPacing {
  int spinsSinceAdBreak;  // AdsShowSpinCounter
  int spinsPerAdBreak;    // TotalNumberofSpinAfterAd
  bool rewardPauseOver;   // isRewordShowEnable: no one-hour pause bought with a video runs
  int daysBeforeAds;      // TotalNumberOfDayAfterShowAd
  int daysPlayed;         // isOneDayComplate
  int interstitialsPerDay;  // ParDayNumberofFullAd
  int interstitialsToday;   // MaximumFullAdsCount
};

// The ad break is due after exactly `spinsPerAdBreak` spins (at the end of
// free spins, after at least that many, since free spins may run past it),
// unless a reward video has paused ad breaks, the player has not yet played
// on more than `daysBeforeAds` days, or today's interstitials have gone past
// the daily allowance.
constexpr bool AdBreakDue(const AdBreakPacing& p, bool endOfFreeSpins) {
  const bool spins = endOfFreeSpins ? p.spinsSinceAdBreak >= p.spinsPerAdBreak
                                    : p.spinsSinceAdBreak == p.spinsPerAdBreak;
  return spins && p.rewardPauseOver && p.daysBeforeAds < p.daysPlayed &&
         p.interstitialsPerDay >= p.interstitialsToday;
}

}  // namespace ads
