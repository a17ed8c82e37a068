// The splash screen's bar, its sheet batches and the hand-over.
#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "startup/SheetBatchLoader.h"
#include "startup/SplashScreen.h"
#include "startup/rules/SplashRules.h"

using namespace engine;
using namespace startup;

// Repeating step of the bar: a step that reaches a batch's percentage loads that batch before
// returning, so it can wait for the decoding worker.
void SplashScreen::ProgressLoading() {
  loadingPercent += kLoadingStepPercent;
  loadingLabel->setString(LoadingLabelText(loadingPercent));
  loadingBar->setPercentage(loadingPercent);
  if (const int batch = BatchAtPercent(loadingPercent)) SetSpriteFrameCache(batch);
  // At 100 the hand-over is only scheduled, and the step ends its own repeat, which would
  // otherwise run forever.
  if (loadingPercent >= 100.0f) {
    isLoadingComplete = true;
    scheduleOnce([this](float) { gotoHome(); }, "gotoHome", kHandOverDelay);
    unschedule("ProgressLoading");
  }
}

void SplashScreen::SetSpriteFrameCache(int batch) {
  const auto& sheets = resources::sheetBatch(batch);
  if (sheets.empty()) return;
  if (batch == 1) spritecache = SpriteFrameCache::getInstance();
  // Batches 2 to 9 load through the cache batch 1 stored.
  MG_ASSERT(spritecache, "sheet batch loaded before batch 1");
  if (!spritecache) return;
  // A missing or broken sheet is logged by the cache and skipped.
  sheets_->load(batch, spritecache);
}

// Passes only once both the bar and the data sync are complete; a call made earlier returns
// without effect, so another must follow when the missing half is done.
void SplashScreen::gotoHome() {
  if (!isLoadingComplete || !isDataSyncComplete || handedOver_) return;
  // Set before the work below so that a further call cannot restart the music or replace the scene
  // twice.
  handedOver_ = true;
  log("splash: hand-over to the home screen at %.3f s", Director::getInstance()->getTotalTime());
  callInitSDKBox();
  AudioEngine::getInstance().playBackgroundMusic(resources::backgroundMusicFile(), true);
  AppDelegate::setMusicStatus(isMusicOn);
  AppDelegate::setSoundStatus(isSoundOn);
  callLoadSDKBox();
  if (auto home = CreateSceneNamed("MainScreen")) Director::getInstance()->replaceScene(home);
}
