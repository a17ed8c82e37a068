#pragma once
// The game's settings: one text file of "key = value" lines given to the
// runner with --settings FILE. Blank lines and lines starting with '#' are
// ignored; spaces around key and value are trimmed; a later line wins. Every
// key has a default, so the file may be absent or list only some keys.
//
//   server.base_url           game server, e.g. https://games.example.com  ("")
//   http.ca_file              extra CA bundle for a private server          ("")
//   http.connect_timeout_ms   5000
//   http.total_timeout_ms     15000
//   http.max_response_bytes   1048576
//   store.path                store file ("" = the user's data folder)
//   links.store_page          the game's page on the app store
//   links.developer_page      the studio's page on the app store
//   support.mailbox           address of the support mail
//   ads.applovin_sdk_key      handed to the host when it asks               ("")
//   ads.startapp_app_id       handed to the host when it asks               ("")
//   rng.seed                  seed of the shared random engine ("" = from the device)
//
// Unknown keys, lines without '=' and values of the wrong type are logged by
// key name and line number only (values may be secret) and ignored.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  static Settings& getInstance();

  // Loads `path` over the defaults. False (logged) when it cannot be read; the
  // defaults stay in force.
  bool loadFile(const std::string& path);
  // The same for text in memory.
  void loadString(const std::string& text, const std::string& nameForLog);
  // Back to the defaults.
  void reset();

  // Raw access; "" for an unknown key.
  std::string get(const std::string& key) const;

  std::string serverBaseUrl() const { return get("server.base_url"); }
  std::string caFile() const { return get("http.ca_file"); }
  long httpConnectTimeoutMs() const;
  long httpTotalTimeoutMs() const;
  size_t httpMaxResponseBytes() const;
  std::string storePath() const { return get("store.path"); }
  std::string storePageUrl() const { return get("links.store_page"); }
  std::string developerPageUrl() const { return get("links.developer_page"); }
  std::string supportMailbox() const { return get("support.mailbox"); }
  std::string appLovinSdkKey() const { return get("ads.applovin_sdk_key"); }
  std::string startAppAppId() const { return get("ads.startapp_app_id"); }
  bool hasSeed() const { return !get("rng.seed").empty(); }
  uint32_t seed() const;

  // Hands the HTTP values to HttpClient, the store path to UserDefault and the
  // seed (when set) to Random.
  void applyToPlatform() const;

 private:
  Settings();
  static const std::map<std::string, std::string>& defaults();
  bool parseInt(const std::string& key, long long lo, long long hi, long long& out) const;

  std::map<std::string, std::string> values_;
};

}  // namespace engine
