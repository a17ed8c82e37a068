#include "ads/LoadingScreen.h"

#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "engine/platform/AudioEngine.h"

engine::RefPtr<engine::Scene> LoadingScreen::createScene(int destination) {
  sceneName = destination;
  return createSceneWith<LoadingScreen>();
}

bool LoadingScreen::initContent() {
  engine::AudioEngine::getInstance().stopAllEffects();
  scheduleOnce([this](float) { showAd(); }, "showAd", 1.0f);
  scheduleOnce([this](float) { gotoHome(); }, "gotoHome", 1.1f);
  return true;
}

void LoadingScreen::showAd() {}

void LoadingScreen::gotoHome() {
  auto next = CreateSceneNamed(sceneName == 5 ? "PlayArea" : "MainScreen");
  if (next) engine::Director::getInstance()->replaceScene(next);
}
