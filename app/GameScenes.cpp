/*
 * Ties screen names to the code that builds them, and knows which screen lies under a pushed one.
 * Registration stores factories only, so no screen is built until its name is asked for.
 * ScreenName should be applied first, since ScreenBelow compares full registered names.
 */
#include "app/GameScenes.h"

#include "ads/LoadingScreen.h"
#include "ads/Loading_Screen.h"
#include "app/SceneRegistry.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "home/DailyBonus.h"
#include "home/MainScreen.h"
#include "home/SettingPanel.h"
#include "slot/PlayArea.h"
#include "startup/SplashScreen.h"

void RegisterGameScenes() {
  RegisterScene("SplashScreen", [] { return SplashScreen::createScene(); });
  RegisterScene("MainScreen", [] { return MainScreen::createScene(); });
  // Opening by name has no way to pass an argument, so 1 is fixed here; HomeStandIn passes 5
  // itself. Loading_Screen below is a different class.
  RegisterScene("LoadingScreen", [] { return LoadingScreen::createScene(1); });
  RegisterScene("Loading_Screen", [] { return Loading_Screen::createScene(); });
  RegisterScene("BounsGameScreen", [] { return BounsGameScreen::createScene(); });
  RegisterScene("DoubleScreen", [] { return DoubleScreen::createScene(); });
  RegisterScene("SettingPanel", [] { return SettingPanel::createScene(); });
  RegisterScene("PlayArea", [] { return PlayArea::createScene(); });
  RegisterScene("DailyBonus", [] { return DailyBonus::createScene(); });
}

std::string ScreenName(const std::string& nameOrShort) {
  return nameOrShort == "play" ? std::string("PlayArea") : nameOrShort;
}

std::string ScreenBelow(const std::string& name) {
  static const struct {
    const char* screen;
    const char* below;
  } kPushed[] = {
      {"DailyBonus", "MainScreen"},   {"SettingPanel", "MainScreen"},
      {"BounsGameScreen", "PlayArea"}, {"DoubleScreen", "PlayArea"}, {"Loading_Screen", "PlayArea"},
  };
  // The match is exact and case-sensitive; an unknown name also gives the empty string, just like
  // a screen that replaces its predecessor.
  for (const auto& p : kPushed)
    if (name == p.screen) return p.below;
  return std::string();
}
