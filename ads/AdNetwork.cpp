#include "ads/AdNetwork.h"

#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "ads/rules/AdRules.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "host/api/HostCallbacks.h"
#include "host/api/HostServices.h"

using ads::AdKind;
using ads::StepFor;
using ads::WalkStep;

std::string CUR_PACKAGE_NAME;
std::string CUR_APLOVIN_ID;

namespace {

// Never released while the process runs; reset() (tests) lets it go.
AdNetwork* g_instance = nullptr;

constexpr int kDefaultShowCounter = 35;
constexpr float kViewScaleSeconds = 1.0f;
constexpr int kViewScaleActionTag = 0x4144;  // "AD"
constexpr char kFollowSceneKey[] = "AdNetwork.followRunningScene";
constexpr char kAdScaleRatioKey[] = "AdScaleRatio";

int64_t nowSeconds() { return CommanBridge::getCurrentTime() / 1000; }

// One sequence from the store: entries 1 to "<name>_counter"; a counter below
// 1 was never stored, and the single entry "ADMOB" is written in its place.
void loadSequence(const std::string& name, std::vector<std::string>& sequence) {
  sequence.clear();
  const int counter = store::getInt(name + "_counter");
  if (counter < 1) {
    sequence.emplace_back(ads::kAdMob);
    store::setInt(name + "_counter", 1);
    store::setString(store::key((name + "_%d").c_str(), 1), sequence[0]);
    return;
  }
  for (int i = 1; i <= counter; ++i) sequence.push_back(store::getString(store::key((name + "_%d").c_str(), i)));
}

// The banner sits at the bottom of the screen: the scene is squeezed toward
// its top edge, so all of the room is left where the banner is.
void squeezeTowardTheTop(engine::Scene* scene) { scene->setAnchorPoint(engine::Vec2(0.5f, 1.0f)); }

// The stored banner scale as a scene can take it; 1 when nothing usable is stored.
float storedViewScale() {
  const float r = store::getFloat(kAdScaleRatioKey);
  return ads::IsUsableViewScale(r) ? r : 1.0f;
}

}  // namespace

AdNetwork* AdNetwork::getInstance() {
  if (!g_instance) {
    g_instance = new AdNetwork();
    g_instance->retain();
    g_instance->init();
  }
  return g_instance;
}

bool AdNetwork::hasInstance() { return g_instance != nullptr; }

AdNetwork::~AdNetwork() = default;

void AdNetwork::reset() {
  if (g_instance) g_instance->release();
  g_instance = nullptr;
  CUR_PACKAGE_NAME.clear();
  CUR_APLOVIN_ID.clear();
}

bool AdNetwork::init() {
  lastFullAdTime = fullAdCheckTime = 0;
  fullAdSequenceIndex = bannerAdSequenceIndex = rewardAdSequenceIndex = 0;
  rewardAdState = 0;
  const int stored = store::getInt("AD_SHOW_COUNTER");
  if (stored < 1) {
    AD_SHOW_COUNTER = kDefaultShowCounter;
    store::setInt("AD_SHOW_COUNTER", AD_SHOW_COUNTER);
  } else {
    AD_SHOW_COUNTER = stored;
  }
  loadSequence("bannerAdSequence", bannerAdSequence);
  loadSequence("intertialAdSequence", intertialAdSequence);
  loadSequence("rewardAdSequence", rewardAdSequence);
  // The first interstitial of the process is allowed at once.
  lastFullAdTime = nowSeconds() - AD_SHOW_COUNTER;
  return true;
}

void AdNetwork::connect() {
  using host::Callback;
  host::setHandler(Callback::rewardAdSuccessCallback, [] { rewardAdSuccess(); });
  host::setHandler(Callback::rewardAdFailedCallback, [] { showRewardAdWithSequence(); });
  host::setHandler(Callback::rewardAdClose, [] { rewardAdClose(); });
  host::setHandler(Callback::whenCloseFullAd, [] { whenCloseFullAd(); });
  host::setHandler(Callback::failedToLoadBanner, [] { showBannerAdWithSequence(); });
  host::setNumberHandler(Callback::resetviewscale, [](float height) { resetviewscale(height); });
  host::setHandler(Callback::resetviewscale1, [] { resetviewscale1(); });
  host::setTextHandler(Callback::initscale, [](const std::string& name) {
    getInstance();
    CUR_PACKAGE_NAME = name;
  });
  host::setTextHandler(Callback::initscale1, [](const std::string& id) {
    getInstance();
    CUR_APLOVIN_ID = id;
  });
  host::setAnswer(host::Answer::AppLovinSdkKey, AdSettings::appLovinSdkKey());
  host::setAnswer(host::Answer::StartAppId, AdSettings::startAppAppId());
  CommanBridge::setAdHooks({&AdNetwork::setPackageName, &AdNetwork::initSDKBox, &AdNetwork::loadSDKBox,
                            &AdNetwork::AdShowTimeChack});
}

// --- start-up steps ---

void AdNetwork::setPackageName() {
  getInstance();
  host::hostServices().checkAPP();
}

void AdNetwork::initSDKBox() { getInstance(); }

void AdNetwork::loadSDKBox() {
  getInstance();
  showBannerAds();
}

void AdNetwork::AdShowTimeChack() { getInstance(); }

// --- banner ---

void AdNetwork::showBannerAds() {
  getInstance()->bannerAdSequenceIndex = 0;
  showBannerAdWithSequence();
}

void AdNetwork::showBannerAdWithSequence() {
  AdNetwork* self = getInstance();
  while (self->bannerAdSequenceIndex < bannerAdSequence.size()) {
    const std::string entry = bannerAdSequence[self->bannerAdSequenceIndex++];
    switch (StepFor(AdKind::Banner, entry)) {
      case WalkStep::AskAdMob:
        // The walk waits: the host reports the banner or failedToLoadBanner.
        showAdMobBannerAd();
        return;
      case WalkStep::PassOver:
        continue;
      case WalkStep::End:
        return;
    }
  }
}

void AdNetwork::showAdMobBannerAd() {
  getInstance();
  host::hostServices().ShowAdmobBannerAdShow();
}

void AdNetwork::hideBannerAd() {
  setViewScaleRatio(1.0f, 1);
  hideAdMobBannerAd();
}

void AdNetwork::hideAdMobBannerAd() {
  setViewScaleRatio(1.0f, 1);
  host::hostServices().HideAdmobBannerAdShow();
}

void AdNetwork::setViewScaleRatio(float ratio, int source) {
  getInstance();
  const float stored = store::getFloat(kAdScaleRatioKey);
  engine::log("Call Reset Scale Retio %f", stored);
  if (stored == ratio) return;
  store::setFloat(kAdScaleRatioKey, ratio);
  engine::log("Call Reset Scale Retio %f = %d", ratio, source);
  scaleRunningScene(ratio);
}

void AdNetwork::resetviewscale(float bannerHeight) {
  getInstance();
  const float ratio = ads::BannerViewScale(bannerHeight, CurscreenSize.height);
  if (!ads::IsUsableViewScale(ratio)) {
    engine::log("ads: a banner %f px high leaves no room on a screen %f px high; ignored", bannerHeight,
                CurscreenSize.height);
    return;
  }
  engine::log("ads: banner %f px high, view scale %f", bannerHeight, ratio);
  setViewScaleRatio(ratio, 2);
}

void AdNetwork::resetviewscale1() {
  getInstance();
  if (store::getFloat(kAdScaleRatioKey) == 1.0f) return;
  store::setFloat(kAdScaleRatioKey, 1.0f);
  scaleRunningScene(1.0f);
}

void AdNetwork::scaleRunningScene(float ratio) {
  AdNetwork* self = getInstance();
  auto* director = engine::Director::getInstance();
  engine::Scene* scene = director->getRunningScene();
  if (scene) {
    squeezeTowardTheTop(scene);
    scene->stopActionByTag(kViewScaleActionTag);
    auto action = engine::ScaleTo::create(kViewScaleSeconds, 1.0f, ratio);
    action->setTag(kViewScaleActionTag);
    scene->runAction(action);
  }
  self->scaledScene_.reset(scene);
  engine::Node* persistent = director->getPersistentNode();
  if (!persistent->isScheduled(kFollowSceneKey)) {
    persistent->schedule([](float) { followRunningScene(); }, kFollowSceneKey);
  }
}

void AdNetwork::followRunningScene() {
  AdNetwork* self = g_instance;
  if (!self) return;
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || scene == self->scaledScene_.get()) return;
  self->scaledScene_.reset(scene);
  scene->stopActionByTag(kViewScaleActionTag);
  squeezeTowardTheTop(scene);
  scene->setScale(1.0f, storedViewScale());
}

// --- interstitial ---

void AdNetwork::showFullAd() {
  AdNetwork* self = getInstance();
  self->fullAdCheckTime = nowSeconds();
  if (!ads::FullAdAllowed(self->fullAdCheckTime, self->lastFullAdTime, AD_SHOW_COUNTER)) return;
  self->fullAdSequenceIndex = 0;
  showFullAdWithSequence();
}

void AdNetwork::showFullAdWithSequence() {
  AdNetwork* self = getInstance();
  while (self->fullAdSequenceIndex < intertialAdSequence.size()) {
    const std::string entry = intertialAdSequence[self->fullAdSequenceIndex++];
    switch (StepFor(AdKind::Interstitial, entry)) {
      case WalkStep::AskAdMob:
        if (showAdMobFullAd()) {
          self->lastFullAdTime = self->fullAdCheckTime;
          return;
        }
        continue;  // refused or missing: the next network
      case WalkStep::PassOver:
        continue;
      case WalkStep::End:
        return;
    }
  }
  // No network left: nothing shown, and the next request may try at once.
}

bool AdNetwork::showAdMobFullAd() {
  getInstance();
  if (!host::hostServices().showAdmobInterstitial().value_or(false)) return false;
  store::setInt("MaximumFullAdsCount", ++MaximumFullAdsCount);
  return true;
}

void AdNetwork::whenCloseFullAd() {
  AdNetwork* self = getInstance();
  self->fullAdCheckTime = self->lastFullAdTime = nowSeconds();
}

// --- reward video ---

void AdNetwork::showRewardAd() {
  AdNetwork* self = getInstance();
  self->rewardAdState = 0;
  self->rewardAdSequenceIndex = 0;
  showRewardAdWithSequence();
}

void AdNetwork::showRewardAdWithSequence() {
  AdNetwork* self = getInstance();
  while (self->rewardAdSequenceIndex < rewardAdSequence.size()) {
    const std::string entry = rewardAdSequence[self->rewardAdSequenceIndex++];
    switch (StepFor(AdKind::Reward, entry)) {
      case WalkStep::AskAdMob:
        // Shown: the result comes through the host's callbacks.
        if (showAdMobRewardAd()) return;
        continue;
      case WalkStep::PassOver:
        continue;
      case WalkStep::End:
        // A name the game does not know: no video will come, so the screen
        // that waits hears so rather than waiting for ever.
        noRewardAdLeft();
        return;
    }
  }
  noRewardAdLeft();
}

bool AdNetwork::showAdMobRewardAd() {
  getInstance();
  return host::hostServices().showAdmobRewardAd().value_or(false);
}

void AdNetwork::noRewardAdLeft() {
  engine::Device::messageBox("Please Try After Sometime", "No Ads To Display");
  getInstance()->rewardAdState = 2;
}

void AdNetwork::rewardAdSuccess() { getInstance()->rewardAdState = 1; }

// The host reports the close after the reward; both may reach the game thread
// before a screen polls, so a close never takes back a reward already earned
// for this request.
void AdNetwork::rewardAdClose() {
  AdNetwork* ad = getInstance();
  if (ad->rewardAdState != 1) ad->rewardAdState = 2;
}
