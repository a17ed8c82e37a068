#include "home/SettingPanel.h"

engine::RefPtr<engine::Scene> SettingPanel::createScene() { return createSceneWith<SettingPanel>(); }

bool SettingPanel::initContent() {
  scheduleOnce([this](float) { next_View(); }, "next_View", 0.1f);
  return true;
}

void SettingPanel::leaveScreen() { engine::Director::getInstance()->popScene(); }
