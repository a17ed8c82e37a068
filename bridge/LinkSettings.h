#pragma once
// The addresses behind the links the game opens, as settings (engine::Settings):
//   links.store_page       the game's page on the app store
//   links.developer_page   the studio's page on the app store
//   support.mailbox        address of the support mail
#include <string>

struct LinkSettings {
  // Declares the keys with their defaults; before the settings file is read.
  static void declare();
  static std::string storePage();
  static std::string developerPage();
  static std::string supportMailbox();
};
