#include "bridge/LinkSettings.h"

#include "engine/platform/Settings.h"

void LinkSettings::declare() {
  engine::Settings& s = engine::Settings::getInstance();
  s.declare("links.store_page", "https://play.google.com/store/apps/details?id=org.marigold.reels");
  s.declare("links.developer_page", "https://play.google.com/store/apps/developer?id=Marigold+Studio");
  s.declare("support.mailbox", "support@marigold-reels.example");
}

std::string LinkSettings::storePage() { return engine::Settings::getInstance().get("links.store_page"); }

std::string LinkSettings::developerPage() {
  return engine::Settings::getInstance().get("links.developer_page");
}

std::string LinkSettings::supportMailbox() {
  return engine::Settings::getInstance().get("support.mailbox");
}
