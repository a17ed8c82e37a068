#include "bonus/DoubleScreen.h"

#include "app/GameState.h"

engine::RefPtr<engine::Scene> DoubleScreen::createScene() { return createSceneWith<DoubleScreen>(); }

bool DoubleScreen::initContent() {
  scheduleOnce([this](float) { next_View(); }, "next_View", 0.3f);
  return true;
}

void DoubleScreen::leaveScreen() {
  BounusGameBool = false;
  DoubleGameBool = true;
  engine::Director::getInstance()->popScene();
}
