#pragma once
// Where the links the game opens lead, as settings (engine::Settings):
//   links.store_host       the app store's web address       ("https://play.google.com")
//   links.developer_name   the studio's developer name there ("Marigold Studio")
//   support.mailbox        address of the support mail       ("support@marigold-reels.example")
// The paths, query keys, package identifier and texts of the links are the
// game's own (bridge/Links.h).
#include <string>

struct LinkSettings {
  // Declares the keys with their defaults; before the settings file is read.
  static void declare();
  static std::string storeHost();
  static std::string developerName();
  static std::string supportMailbox();
};
