/*
 * Gives the game static entry points to the clock, stored countdowns, host services, audio
 * volumes, outgoing links and ad steps. A countdown lives in variables the caller passes by
 * reference and is mirrored to the store as decimal text, so both copies are written together.
 * Host events come back through handlers registered while the single instance is being created,
 * and these call the same static methods as the game. Link methods build an address from the
 * settings, pass it to the device, and record a review visit only if the device took it.
 */
#include "bridge/CommanBridge.h"

#include <cinttypes>
#include <cstdio>

#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/LinkSettings.h"
#include "bridge/Links.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "host/api/HostCallbacks.h"
#include "host/api/HostServices.h"

namespace {

// The effects channel is never fully silenced: 0.001 stands for "off".
constexpr float kMutedEffectsVolume = 0.001f;

// Empty until setAdHooks() replaces the whole set; hooks are not merged, so one left out of a
// later call becomes unconnected.
CommanBridge::AdHooks g_adHooks;

// Calling an empty std::function throws, so the hook is tested first. The hook's name is part of
// the log key, so each unconnected step gets its own single message, even when called every frame.
void forward(const std::function<void()>& hook, const char* name) {
  if (hook) return hook();
  engine::logOnce(std::string("bridge.ads.") + name, "bridge: no ad mediator connected; %s skipped", name);
}

// Opens `link` ("" = none); true when something took it.
bool openLink(const std::string& link, const char* what) {
  if (link.empty()) {
    engine::logOnce(std::string("bridge.link.") + what,
                    "bridge: no %s link: its setting is not a usable address", what);
    return false;
  }
  return engine::Device::openURL(link);
}

// Shared by giveRate() and contactUs(), so opening a support mail counts as a review visit too.
void recordReviewVisit() { store::setInt("isReviewCancle", 1); }

}  // namespace

// The static's initialiser runs once and includes init(), so the handlers are registered before a
// caller gets the pointer. registerHostCallbacks() must not call getInstance() directly, since
// re-entering the initialiser is undefined; its lambdas call it only when they run.
CommanBridge* CommanBridge::getInstance() {
  // Never released: the bridge lives as long as the process.
  static CommanBridge* instance = [] {
    auto* b = new CommanBridge();
    b->init();
    return b;
  }();
  return instance;
}

CommanBridge::~CommanBridge() = default;

bool CommanBridge::init() {
  registerHostCallbacks();
  return true;
}

void CommanBridge::registerHostCallbacks() {
  host::setHandler(host::Callback::saveShareCallback, [] {
    getInstance();
    isShareRunning = false;
  });
  host::setHandler(host::Callback::volumeOff, [] {
    getInstance();
    volumeOff();
  });
  host::setHandler(host::Callback::volumeOn, [] {
    getInstance();
    volumeOn();
  });
}

long long CommanBridge::getCurrentTime() { return engine::Clock::nowMs(); }

std::string CommanBridge::getSecondsToHoures(long ms) {
  // A countdown that has just run out is shown as zero rather than negative.
  if (ms < 0) ms = 0;
  // Example: 93784000 ms gives 26 hours, then 93784 % 3600 = 184 seconds, which is 3 minutes and 4
  // seconds: "26:03:04". A started second is dropped, so the last 999 ms show as zero.
  long hours = ms / 3600000L;
  long s = (ms / 1000L) % 3600L;
  long minutes = s / 60L;
  long seconds = s % 60L;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2ld:%.2ld:%.2ld", hours, minutes, seconds);
  return buf;
}

namespace {
std::string decimal(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}
}  // namespace

void CommanBridge::startTimer(float hours, long long& length, long long& end,
                              const std::string& lengthKey, const std::string& endKey) {
  // Converting a double outside the integer's range is undefined behaviour:
  // the product is checked first.
  const double ms = static_cast<double>(hours) * 3600000.0;
  constexpr long long kLongest = engine::Clock::kMaxMs;
  // NaN fails every comparison, so !(ms > 0) sends it to 0 along with negatives, where ms <= 0
  // would let it reach the cast. Infinity takes the upper limit. 1.5 hours gives 5400000.
  length = !(ms > 0) ? 0 : (ms >= double(kLongest) ? kLongest : static_cast<long long>(ms));
  end = getCurrentTime() + length;  // both within the wall clock's range: no overflow
  store::setString(lengthKey, decimal(length));
  store::setString(endKey, decimal(end));
}

// The store keys are kept with the value "0" rather than removed, matching the zeroed variables.
void CommanBridge::stopTimer(long long& length, long long& end, const std::string& lengthKey,
                             const std::string& endKey) {
  length = 0;
  end = 0;
  store::setString(lengthKey, decimal(0));
  store::setString(endKey, decimal(0));
}

void CommanBridge::stopRewardAdTimer() {
  stopTimer(nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds", "nextRewardAdTime");
}

void CommanBridge::stopSpinTimer() {
  // The spin countdown also has a running flag, which stopTimer() does not know about, so it is
  // cleared here.
  isSpinTimerStart = false;
  stopTimer(nextSpinSeconds, nextSpinTime, "nextSpinSeconds", "nextSpinTime");
}

// --- device services ---

std::string CommanBridge::getUniqueID() {
  getInstance();
  return host::hostServices().getUniqueID().value_or("");
}

void CommanBridge::showExitDialog() {
  getInstance();
  host::hostServices().showExitPop();
}

void CommanBridge::openShareSheet(const char* text) {
  getInstance();
  host::HostServices& h = host::hostServices();
  h.showLoadingBar();
  h.sharePhoto(text ? text : "");
}

void CommanBridge::SetBoolUserDefault(const std::string& key, bool value) { store::setBool(key, value); }

bool CommanBridge::GetBoolUserDefault(const std::string& key) { return store::getBool(key); }

void CommanBridge::SetFloatUserDefault(const std::string& key, float value) { store::setFloat(key, value); }

// Changes only the engine's volumes. The switches and the chosen volumes stay as they were,
// because volumeOn() restores from them.
void CommanBridge::volumeOff() {
  auto& audio = engine::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.0f);
  audio.setEffectsVolume(kMutedEffectsVolume);
}

void CommanBridge::volumeOn() {
  auto& audio = engine::AudioEngine::getInstance();
  if (isMusicOn) audio.setBackgroundMusicVolume(bg_sound_volume);
  if (isSoundOn) audio.setEffectsVolume(effect_sound_volume);
}

void CommanBridge::getSavedGameData() {}

void CommanBridge::updateSavedGameData() {}

// --- links ---

void CommanBridge::giveRate() {
  getInstance();
  if (openLink(GamePageLink(LinkSettings::storeHost()), "store page")) recordReviewVisit();
}

void CommanBridge::contactUs() {
  getInstance();
  // The second link is tried only if the mailbox is unusable or the device refuses the mail, so at
  // most one of the two opens.
  const bool opened = openLink(SupportMailLink(LinkSettings::supportMailbox()), "support mail") ||
                      openLink(GamePageLink(LinkSettings::storeHost()), "store page");
  if (opened) recordReviewVisit();
}

void CommanBridge::showMoreApps() {
  getInstance();
  host::HostServices& h = host::hostServices();
  // An unknown connection state counts as offline.
  if (h.isConnected().value_or(false)) {
    openLink(DeveloperPageLink(LinkSettings::storeHost(), LinkSettings::developerName()), "developer page");
  } else {
    h.showNetworkErrorMessage();
  }
}

// --- the ad mediator ---

void CommanBridge::setAdHooks(AdHooks hooks) { g_adHooks = std::move(hooks); }

void CommanBridge::setPackageName() {
  getInstance();
  forward(g_adHooks.setPackageName, "setPackageName");
}

void CommanBridge::initSDKBox() {
  getInstance();
  forward(g_adHooks.initSDKBox, "initSDKBox");
}

void CommanBridge::loadSDKBox() {
  getInstance();
  forward(g_adHooks.loadSDKBox, "loadSDKBox");
}

void CommanBridge::AdShowTimeChack() {
  getInstance();
  forward(g_adHooks.AdShowTimeChack, "AdShowTimeChack");
}
