// The game's settings keys live with the subsystems that use them.
#include <gtest/gtest.h>

#include "ads/AdSettings.h"
#include "app/GameSettings.h"
#include "bridge/LinkSettings.h"
#include "bridge/Links.h"
#include "engine/platform/Settings.h"
#include "startup/ServerSettings.h"

// Passes through three states in order: the declared defaults, values loaded over them, and the
// defaults again after a reset.
TEST(GameSettings, DefaultsAndValuesFromAFile) {
  DeclareGameSettings();
  EXPECT_EQ(GamePageLink(LinkSettings::storeHost()),
            "https://play.google.com/store/apps/details?id=org.marigold.reels");
  EXPECT_FALSE(DeveloperPageLink(LinkSettings::storeHost(), LinkSettings::developerName()).empty());
  EXPECT_FALSE(LinkSettings::supportMailbox().empty());
  EXPECT_EQ(AdSettings::appLovinSdkKey().size(), 86u) << "the build's value";
  EXPECT_EQ(AdSettings::startAppAppId().size(), 9u);
  EXPECT_EQ(ServerSettings::baseUrl(), "");

  // Each of the four keys loaded here has its default checked above, so a key that failed to take
  // the new value would show.
  engine::Settings::getInstance().loadString(
      "server.base_url = https://127.0.0.1:8443\n"
      "ads.applovin_sdk_key = key-1\n"
      "ads.startapp_app_id = 123456789\n"
      "support.mailbox = help@example.com\n",
      "game.conf");
  EXPECT_EQ(ServerSettings::baseUrl(), "https://127.0.0.1:8443");
  EXPECT_EQ(AdSettings::appLovinSdkKey(), "key-1");
  EXPECT_EQ(AdSettings::startAppAppId(), "123456789");
  EXPECT_EQ(LinkSettings::supportMailbox(), "help@example.com");
  // The settings object is shared by the whole process, so the loaded values would otherwise stay
  // for later tests. The reset brings back the default without a second declaration.
  engine::Settings::getInstance().reset();
  EXPECT_EQ(ServerSettings::baseUrl(), "");
}
