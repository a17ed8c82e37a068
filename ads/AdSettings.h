#pragma once
// The ad networks' values handed to the host when it asks, as settings
// (engine::Settings) whose defaults are the build's values (the CMake cache
// values MARIGOLD_APPLOVIN_SDK_KEY and MARIGOLD_STARTAPP_APP_ID; placeholders
// unless a release build sets them). A settings file may replace them. They
// are secrets of the build: never logged.
//   ads.applovin_sdk_key   (the build's AppLovin SDK key, 86 characters)
//   ads.startapp_app_id    (the build's StartApp application id, 9 digits)
#include <string>

struct AdSettings {
  // Declares the keys with their defaults; before the settings file is read.
  static void declare();
  static std::string appLovinSdkKey();
  static std::string startAppAppId();
};
