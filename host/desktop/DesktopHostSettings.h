#pragma once
// The desktop host's settings (engine::Settings), so that every path of the
// host's services and of the ad flows can be played on a desktop and driven
// from a script:
//
//   desktop.connected            1 online, 0 offline (isConnected)          (1)
//   ads.sim.banner_fill          % of banner requests that show a banner;    (100)
//                                the others report failedToLoadBanner
//   ads.sim.banner_height_px     the banner's height in window pixels        (50)
//   ads.sim.interstitial_fill    % of interstitial requests that show one;   (100)
//                                the others answer false
//   ads.sim.interstitial_seconds an interstitial closes by itself after      (5)
//   ads.sim.reward_fill          % of reward requests answered true          (100)
//   ads.sim.reward_fail          % of those that then fail to load:          (0)
//                                rewardAdFailedCallback instead of a video
//   ads.sim.reward_seconds       the reward video's length                   (15)
//   ads.sim.load_ms              game time before a banner or a failure is   (500)
//                                reported (an ad network's loading)
//
// A percentage p fills p of every 100 requests, spread evenly, the first one
// included when p > 0 (FillRate.h): runs are the same every time.
struct DesktopHostSettings {
  // Declares the keys with their defaults; before the settings file is read.
  static void declare();

  static bool connected();
  static int bannerFillPercent();
  static int bannerHeightPx();
  static int interstitialFillPercent();
  static float interstitialSeconds();
  static int rewardFillPercent();
  static int rewardFailPercent();
  static float rewardSeconds();
  static float loadSeconds();
};
