#pragma once
// The desktop host's stand-in for the ad networks: placeholders on the
// director's overlay that behave like AdMob's banner, interstitial and reward
// video, and report through the host's callbacks (host/api/HostCallbacks.h),
// so every ad path of the game can be played and scripted on a desktop.
//
//   banner        after the load time a strip at the bottom of the window,
//                 reported as resetviewscale(height in window pixels); or,
//                 when not filled, failedToLoadBanner. It takes the touches
//                 that start on it.
//   interstitial  shown at once when filled (true), else false. volumeOff;
//                 closes on a click, the back key or after its time, then
//                 whenCloseFullAd and volumeOn.
//   reward video  true when filled, else false. A filled request that fails
//                 reports rewardAdFailedCallback after the load time. Otherwise
//                 volumeOff and a video with a countdown: watched to the end,
//                 rewardAdSuccessCallback; closed early (its close button or the
//                 back key), rewardAdClose; then volumeOn.
//
// While an interstitial or a video is up it takes every touch and key: the
// game underneath hears nothing, as under the ad activity on a phone. One of
// them at a time: a request while one is up answers false. Fill rates, lengths
// and the load time are settings (DesktopHostSettings.h), read at each request.
// Time is the director's (timers on the overlay), so fixed-step runs and tests
// see exact lengths. Game thread only.
#include <set>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"
#include "host/desktop/FillRate.h"
#include "host/desktop/OverlayWidgets.h"

namespace host {

class AdSimulator {
 public:
  enum class Showing { None, Interstitial, RewardVideo };

  AdSimulator() = default;
  ~AdSimulator();
  AdSimulator(const AdSimulator&) = delete;
  AdSimulator& operator=(const AdSimulator&) = delete;

  bool showInterstitial();
  bool showRewardVideo();
  void showBanner();
  void hideBanner();

  // Input first offered to the ads; true when an ad takes it.
  bool takeTouches(engine::TouchPhase phase, const std::vector<engine::Touch>& touches);
  bool takeKey(engine::KeyCode key, bool pressed);

  Showing showing() const { return showing_; }
  bool bannerShown() const { return banner_ != nullptr; }
  // The banner's height in design units (0 without a banner).
  float bannerHeight() const;
  // Seconds left of the interstitial or video on screen (0 when none).
  float remainingSeconds() const;
  // Where the reward video's close button is (design units).
  engine::Rect closeButton() const { return close_.rect; }

 private:
  engine::Node* root();
  void openFullscreen(Showing what, float seconds);
  void closeFullscreen();
  void tick(float dt);
  void finishInterstitial();
  void finishReward(bool watched);
  void updateCountdown();

  FillRate bannerFill_, interstitialFill_, rewardFill_, rewardFail_;
  engine::RefPtr<engine::Node> root_;
  engine::RefPtr<engine::LayerColor> banner_;
  engine::RefPtr<engine::Node> fullscreen_;
  engine::RefPtr<engine::Label> countdown_;
  engine::RefPtr<engine::LayerColor> progress_;
  OverlayButton close_;
  Showing showing_ = Showing::None;
  float elapsed_ = 0, length_ = 0;
  int shownSeconds_ = -1;
  float progressWidth_ = 0;
  std::set<int> bannerTouches_;
};

}  // namespace host
