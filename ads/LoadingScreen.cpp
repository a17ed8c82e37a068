/*
 * Runs a timed hand-over: one timer asks for an interstitial, and a second, 0.1 s later, replaces
 * the scene. The destination travels in sceneName, not in the instance, so it must stay unchanged
 * until gotoHome() reads it.
 */
#include "ads/LoadingScreen.h"

#include "ads/AdNetwork.h"
#include "ads/LoadingArtwork.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "engine/platform/AudioEngine.h"

engine::RefPtr<engine::Scene> LoadingScreen::createScene(int destination) {
  sceneName = destination;
  return createSceneWith<LoadingScreen>();
}

bool LoadingScreen::initContent() {
  engine::AudioEngine::getInstance().stopAllEffects();
  AddLoadingArtwork(this, kDestinationDelay);
  scheduleOnce([this](float) { showAd(); }, "showAd", kShowAdDelay);
  scheduleOnce([this](float) { gotoHome(); }, "gotoHome", kDestinationDelay);
  AddBannerBackdrop(this, 384);
  return true;
}

void LoadingScreen::showAd() { AdNetwork::showFullAd(); }

void LoadingScreen::gotoHome() {
  auto next = CreateSceneNamed(sceneName == 5 ? "PlayArea" : "MainScreen");
  // If no scene could be created, this screen stays up.
  if (next) engine::Director::getInstance()->replaceScene(next);
}
