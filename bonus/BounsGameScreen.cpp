#include "bonus/BounsGameScreen.h"

#include "app/GameState.h"

engine::RefPtr<engine::Scene> BounsGameScreen::createScene() {
  return createSceneWith<BounsGameScreen>();
}

bool BounsGameScreen::initContent() {
  scheduleOnce([this](float) { next_View(); }, "next_View", 0.3f);
  return true;
}

void BounsGameScreen::leaveScreen() {
  DoubleGameBool = false;
  BounusGameBool = true;
  engine::Director::getInstance()->popScene();
}
