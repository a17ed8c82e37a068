#pragma once
// The game server's address, as a setting (engine::Settings):
//   server.base_url   e.g. https://games.example.com   ("")
#include <string>

struct ServerSettings {
  // Declares the key with its default; before the settings file is read.
  static void declare();
  static std::string baseUrl();
};
