/*
 * Registers defaults for the store address, developer name and support mailbox, and looks them up
 * again on each call, so no copy is held here.
 */
#include "bridge/LinkSettings.h"

#include "engine/platform/Settings.h"

// The getters repeat these key strings, so a renamed key must change in both places.
void LinkSettings::declare() {
  engine::Settings& s = engine::Settings::getInstance();
  s.declare("links.store_host", "https://play.google.com");
  s.declare("links.developer_name", "Marigold Studio");
  s.declare("support.mailbox", "support@marigold-reels.example");
}

std::string LinkSettings::storeHost() { return engine::Settings::getInstance().get("links.store_host"); }

std::string LinkSettings::developerName() {
  return engine::Settings::getInstance().get("links.developer_name");
}

std::string LinkSettings::supportMailbox() {
  return engine::Settings::getInstance().get("support.mailbox");
}
