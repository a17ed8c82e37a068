#pragma once
// The ad mediator: decides which ad network is asked for a banner, an
// interstitial or a reward video, in the network order kept in the store for
// each kind, keeps interstitials apart in time, reports a reward video's
// outcome, and makes room for the banner by squeezing the running scene. The
// ads themselves are the host's (host/api): only AdMob is shown there, the
// other networks' names are passed over or end a walk (ads/rules/AdRules.h).
//
// One instance, created by the first call of any operation below (each starts
// with getInstance()) and kept for the life of the process. It is a counted
// engine object only to be one; it is never added to a scene. Everything runs
// on the game thread: the host's callbacks reach the handlers that connect()
// registers through the game thread's queue.
//
// Configuration (read once, by init()):
//   "AD_SHOW_COUNTER"               seconds between two interstitials; 35 when never stored
//   "<kind>AdSequence_counter"      length of a sequence, <kind> = banner, intertial, reward
//   "<kind>AdSequence_%d"           its entries, from 1
// A counter below 1 stands for "never stored": the sequence becomes the single
// entry "ADMOB", written back (a fresh installation ends with each counter 1).
//
// The walk. A request starts its kind's walk at the first entry; each entry is
// taken and the index moves on: "ADMOB" asks the host, other networks are
// passed over or end the walk (StepFor). The banner walk pauses after asking
// and goes on when the host reports failedToLoadBanner; the interstitial walk
// goes on at once when the host refuses; the reward walk pauses while the host
// shows a video and goes on when it reports rewardAdFailedCallback.
//
// Reward result: rewardAdState, polled every frame by the screen that asked:
//   0  requested or running;  1  earned;  2  ended without reward.
// When no network is left (or the sequence names one the game does not know)
// the message box "Please Try After Sometime" titled "No Ads To Display" shows
// and the state becomes 2, so the screen that waits always hears an end.
//
// Interstitials shown today. Each interstitial the host shows adds 1 to
// MaximumFullAdsCount, stored at once; the day change of the launch sets it
// back to 0. The ad break's condition compares it with ParDayNumberofFullAd.
//
// The banner's room. The host reports the banner's height in screen pixels
// (resetviewscale); the running scene is squeezed vertically to leave that
// much at the bottom, over 1 s, and the scale is stored under "AdScaleRatio".
// A scene that comes to the top afterwards (replaced, pushed or popped to)
// takes the stored scale at once, so the banner covers no screen's content.
#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// Values the host app hands over (initscale, initscale1).
extern std::string CUR_PACKAGE_NAME;
extern std::string CUR_APLOVIN_ID;

class AdNetwork : public engine::Layer {
 public:
  // The mediator, created and initialised on first use.
  static AdNetwork* getInstance();
  // True once the mediator exists.
  static bool hasInstance();
  ~AdNetwork() override;
  // Loads the configuration (above); every field back to its start. Returns true.
  virtual bool init();

  // Registers the handlers of the host's ad callbacks, hands the bridge its
  // forwarders (setPackageName, initSDKBox, loadSDKBox, AdShowTimeChack) and
  // gives the host's answers (initScaleVal, initStartApp) the build's ad
  // values. Run at launch, before the first frame; it does not create the
  // mediator (the first callback or step does).
  static void connect();

  // --- start-up steps (through the platform bridge) ---
  // The host's checkAPP; the splash screen's step 0.5 s after it opens.
  static void setPackageName();
  // Creates the mediator if needed; nothing else.
  static void initSDKBox();
  // Creates the mediator if needed, then the banner.
  static void loadSDKBox();
  // Does nothing: interstitial pacing is the time rule of showFullAd.
  static void AdShowTimeChack();

  // --- banner ---
  static void showBannerAds();             // the walk from the first entry
  static void showBannerAdWithSequence();  // the walk with the next entry
  static void showAdMobBannerAd();         // the host's ShowAdmobBannerAdShow
  // The view back to full size, then hideAdMobBannerAd().
  static void hideBannerAd();
  // The view back to full size and the host's HideAdmobBannerAdShow.
  static void hideAdMobBannerAd();
  // Squeezes the running scene to vertical scale `ratio` over 1 s unless the
  // stored "AdScaleRatio" already is `ratio`; `source` is only logged (1 when
  // hiding, 2 when the host reports a banner).
  static void setViewScaleRatio(float ratio, int source);
  // The host's banner report: view scale 1 - bannerHeight / CurscreenSize.height.
  // A height that leaves no usable scale (negative, taller than the screen)
  // is logged and ignored.
  static void resetviewscale(float bannerHeight);
  // The host's "full size again": when "AdScaleRatio" is not 1, stores 1 and
  // scales the running scene back over 1 s.
  static void resetviewscale1();

  // --- interstitial ---
  // Under the time rule: at least AD_SHOW_COUNTER s after the last one was
  // shown or closed, the walk from the first entry; otherwise nothing.
  static void showFullAd();
  static void showFullAdWithSequence();
  // The host's showAdmobInterstitial; true when it shows one (a missing
  // method counts as a refusal).
  static bool showAdMobFullAd();
  // The host closed an interstitial: the interval counts from now.
  static void whenCloseFullAd();

  // --- reward video ---
  // rewardAdState := 0, then the walk from the first entry.
  static void showRewardAd();
  static void showRewardAdWithSequence();
  // The host's showAdmobRewardAd; true when a video is on its way.
  static bool showAdMobRewardAd();
  static void rewardAdSuccess();  // rewardAdState := 1
  static void rewardAdClose();    // rewardAdState := 2, unless the reward was earned (1 stays)

  // Tests: forgets the mediator, as in a new process.
  static void reset();

  // Fields of the ad flow; times are whole seconds of the wall clock.
  int64_t lastFullAdTime = 0;   // the last interstitial shown or closed
  int64_t fullAdCheckTime = 0;  // the last interstitial request
  uint64_t fullAdSequenceIndex = 0;
  uint64_t bannerAdSequenceIndex = 0;
  uint64_t rewardAdSequenceIndex = 0;
  int rewardAdState = 0;

 private:
  AdNetwork() = default;
  // Squeezes (or restores) the running scene to vertical scale `ratio` over 1 s.
  static void scaleRunningScene(float ratio);
  // Per frame, once the banner's room was set: a scene new on top takes the
  // stored scale at once.
  static void followRunningScene();
  // No network could show a reward video: the message box, then state 2.
  static void noRewardAdLeft();

  engine::RefPtr<engine::Scene> scaledScene_;  // the scene last given the banner's scale
};
