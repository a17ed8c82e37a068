#include "ads/AdSettings.h"

#include "engine/platform/Settings.h"

void AdSettings::declare() {
  engine::Settings& s = engine::Settings::getInstance();
  s.declare("ads.applovin_sdk_key", "");
  s.declare("ads.startapp_app_id", "");
}

std::string AdSettings::appLovinSdkKey() {
  return engine::Settings::getInstance().get("ads.applovin_sdk_key");
}

std::string AdSettings::startAppAppId() {
  return engine::Settings::getInstance().get("ads.startapp_app_id");
}
