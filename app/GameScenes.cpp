#include "app/GameScenes.h"

#include "ads/LoadingScreen.h"
#include "ads/Loading_Screen.h"
#include "app/FirstScene.h"
#include "app/SceneRegistry.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "home/SettingPanel.h"

void RegisterGameScenes() {
  // Until the home screen exists, "home" is the first scene.
  RegisterScene("MainScreen", [] { return CreateFirstScene(); });
  RegisterScene("LoadingScreen", [] { return LoadingScreen::createScene(1); });
  RegisterScene("Loading_Screen", [] { return Loading_Screen::createScene(); });
  RegisterScene("BounsGameScreen", [] { return BounsGameScreen::createScene(); });
  RegisterScene("DoubleScreen", [] { return DoubleScreen::createScene(); });
  RegisterScene("SettingPanel", [] { return SettingPanel::createScene(); });
}
