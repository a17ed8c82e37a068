#include "ads/Loading_Screen.h"

#include "app/GameState.h"

engine::RefPtr<engine::Scene> Loading_Screen::createScene() { return createSceneWith<Loading_Screen>(); }

bool Loading_Screen::initContent() {
  AdsShowSpinCounter = 0;
  scheduleOnce(
      [](float) {
        LoadingViewVistBool = true;
        engine::Director::getInstance()->popScene();
      },
      "handBack", 0.1f);
  return true;
}
