#pragma once
// The ad networks' values handed to the host when it asks, as settings
// (engine::Settings). They are secrets of the build: never logged.
//   ads.applovin_sdk_key   ("")
//   ads.startapp_app_id    ("")
#include <string>

struct AdSettings {
  // Declares the keys with their defaults; before the settings file is read.
  static void declare();
  static std::string appLovinSdkKey();
  static std::string startAppAppId();
};
