/*
 * Declares the desktop host's keys in engine::Settings and turns their whole numbers into the
 * types the callers use. No copy is kept here: each getter asks the settings store again at every
 * call.
 */
#include "host/desktop/DesktopHostSettings.h"

#include "engine/platform/Settings.h"

namespace {
// The getters narrow this to int or float. The largest limit declared below is 60000, which both
// types hold exactly.
long long number(const char* key) { return engine::Settings::getInstance().getWholeNumber(key); }
}  // namespace

void DesktopHostSettings::declare() {
  engine::Settings& s = engine::Settings::getInstance();
  s.declareWholeNumber("desktop.connected", "1", 0, 1);
  s.declareWholeNumber("ads.sim.banner_fill", "100", 0, 100);
  s.declareWholeNumber("ads.sim.banner_height_px", "50", 1, 1000);
  s.declareWholeNumber("ads.sim.interstitial_fill", "100", 0, 100);
  s.declareWholeNumber("ads.sim.interstitial_seconds", "5", 1, 600);
  s.declareWholeNumber("ads.sim.reward_fill", "100", 0, 100);
  s.declareWholeNumber("ads.sim.reward_fail", "0", 0, 100);
  s.declareWholeNumber("ads.sim.reward_seconds", "15", 1, 600);
  s.declareWholeNumber("ads.sim.load_ms", "500", 0, 60000);
}

// Any value other than 0 counts as online.
bool DesktopHostSettings::connected() { return number("desktop.connected") != 0; }
int DesktopHostSettings::bannerFillPercent() { return int(number("ads.sim.banner_fill")); }
int DesktopHostSettings::bannerHeightPx() { return int(number("ads.sim.banner_height_px")); }
int DesktopHostSettings::interstitialFillPercent() { return int(number("ads.sim.interstitial_fill")); }
float DesktopHostSettings::interstitialSeconds() { return float(number("ads.sim.interstitial_seconds")); }
int DesktopHostSettings::rewardFillPercent() { return int(number("ads.sim.reward_fill")); }
int DesktopHostSettings::rewardFailPercent() { return int(number("ads.sim.reward_fail")); }
float DesktopHostSettings::rewardSeconds() { return float(number("ads.sim.reward_seconds")); }
// The key is in milliseconds. Converting to float before the division keeps the fraction: the
// default 500 gives 0.5 s, where a whole-number division would give 0.
float DesktopHostSettings::loadSeconds() { return float(number("ads.sim.load_ms")) / 1000.0f; }
