#pragma once
// Settings: one text file of "key = value" lines given to the runner with
// --settings FILE. Blank lines and lines starting with '#' are ignored; spaces
// around key and value are trimmed; a later line wins.
//
// Every key is declared with its default before a file that sets it is read:
// the engine declares its own keys (below); the game declares its keys in the
// folder that uses them. A file may be absent or list only some keys.
//
//   http.ca_file              extra CA bundle for a private server          ("")
//   http.connect_timeout_ms   5000
//   http.total_timeout_ms     15000
//   http.max_response_bytes   1048576
//   store.path                store file ("" = the user's data folder)
//   rng.seed                  seed of the shared random engine ("" = from the device)
//
// Undeclared keys, lines without '=', lines holding a NUL byte and values of
// the wrong type are logged by key name and line number only (values may be
// secret) and ignored; loadFile() then reports the file as not usable, so that
// the runner can refuse it. Whole numbers are decimal digits with an optional
// leading '-', nothing else. A file larger than kMaxFileBytes is not read.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  static Settings& getInstance();

  // Declares `key` with its default; any text is accepted. Declaring a key
  // again replaces its declaration and sets it back to the default.
  void declare(const std::string& key, const std::string& defaultValue);
  // A key of whole numbers from lo to hi (an empty value stands for "not set").
  void declareWholeNumber(const std::string& key, const std::string& defaultValue, long long lo,
                          long long hi);
  bool isDeclared(const std::string& key) const;

  static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

  // Loads `path` over the current values. False (logged, with the reason in
  // `why` when given) when it cannot be read, is a folder or is too large (the
  // values stay as they were), or when a line of it was bad (the good lines
  // are applied).
  bool loadFile(const std::string& path, std::string* why = nullptr);
  // The same for text in memory; returns the number of bad lines.
  int loadString(const std::string& text, const std::string& nameForLog);
  // Every declared key back to its default (the declarations stay).
  void reset();

  // The value of a key; "" for an undeclared key.
  std::string get(const std::string& key) const;
  // A whole-number key's value; its default (or 0) when the value is not a
  // whole number in the key's range.
  long long getWholeNumber(const std::string& key) const;

  // The engine's keys.
  std::string caFile() const { return get("http.ca_file"); }
  long httpConnectTimeoutMs() const;
  long httpTotalTimeoutMs() const;
  size_t httpMaxResponseBytes() const;
  std::string storePath() const { return get("store.path"); }
  bool hasSeed() const { return !get("rng.seed").empty(); }
  uint32_t seed() const;

  // Hands the HTTP values to HttpClient, the store path to UserDefault and the
  // seed (when set) to Random.
  void applyToPlatform() const;

 private:
  Settings();
  struct Key {
    std::string defaultValue;
    bool wholeNumber = false;
    long long lo = 0, hi = 0;
  };
  std::map<std::string, Key> keys_;
  std::map<std::string, std::string> values_;
};

}  // namespace engine
