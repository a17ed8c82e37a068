#include "app/GameScenes.h"

#include "ads/LoadingScreen.h"
#include "ads/Loading_Screen.h"
#include "app/HomeStandIn.h"
#include "app/SceneRegistry.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "home/SettingPanel.h"
#include "slot/PlayArea.h"
#include "startup/SplashScreen.h"

void RegisterGameScenes() {
  RegisterScene("SplashScreen", [] { return SplashScreen::createScene(); });
  // Until the home screen exists, the splash screen hands over to its stand-in.
  RegisterScene("MainScreen", [] { return CreateHomeStandIn(); });
  RegisterScene("LoadingScreen", [] { return LoadingScreen::createScene(1); });
  RegisterScene("Loading_Screen", [] { return Loading_Screen::createScene(); });
  RegisterScene("BounsGameScreen", [] { return BounsGameScreen::createScene(); });
  RegisterScene("DoubleScreen", [] { return DoubleScreen::createScene(); });
  RegisterScene("SettingPanel", [] { return SettingPanel::createScene(); });
  RegisterScene("PlayArea", [] { return PlayArea::createScene(); });
}
