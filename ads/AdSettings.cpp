/*
 * Declares two ad settings with the build's values as defaults and reads them through
 * engine::Settings on each call, so declare() has to come before the getters.
 */
#include "ads/AdSettings.h"

#include "AdBuildValues.h"
#include "engine/platform/Settings.h"

void AdSettings::declare() {
  engine::Settings& s = engine::Settings::getInstance();
  s.declare("ads.applovin_sdk_key", MG_APPLOVIN_SDK_KEY);
  s.declare("ads.startapp_app_id", MG_STARTAPP_APP_ID);
}

std::string AdSettings::appLovinSdkKey() {
  return engine::Settings::getInstance().get("ads.applovin_sdk_key");
}

std::string AdSettings::startAppAppId() {
  return engine::Settings::getInstance().get("ads.startapp_app_id");
}
