/*
 * Keeps settings as text in two maps: keys_ says what may be set, with defaults and ranges, and
 * values_ holds the current text. The constructor declares the engine's keys; loadFile passes a
 * file's text to loadString, which checks and stores it line by line. Numbers are parsed again
 * when they are read. Nothing reaches HttpClient, UserDefault or Random until applyToPlatform is
 * called.
 */
#include "engine/platform/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"

namespace engine {
namespace {

// '\r' counts as a blank because getline leaves it at the end of lines from a CRLF file.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Decimal digits with an optional leading '-', the whole text (a NUL byte or
// anything after the digits makes it no number).
bool toInt(const std::string& s, long long& out) {
  // Index of the first digit. For "" and for "-" alone it equals the length, so both are refused.
  const size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
  if (first >= s.size()) return false;
  // Checked by hand because strtoll alone would also take leading blanks, a '+' and trailing text.
  for (size_t i = first; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace

Settings& Settings::getInstance() {
  static Settings instance;
  return instance;
}

Settings::Settings() {
  declare("http.ca_file", "");
  declareWholeNumber("http.connect_timeout_ms", "5000", 1, 600000);
  declareWholeNumber("http.total_timeout_ms", "15000", 1, 3600000);
  declareWholeNumber("http.max_response_bytes", "1048576", 1, 1LL << 30);
  declare("store.path", "");
  // The range is that of uint32_t, so the cast in seed() loses nothing.
  declareWholeNumber("rng.seed", "", 0, 4294967295LL);
}

void Settings::declare(const std::string& key, const std::string& defaultValue) {
  keys_[key] = Key{defaultValue};
  values_[key] = defaultValue;
}

void Settings::declareWholeNumber(const std::string& key, const std::string& defaultValue,
                                  long long lo, long long hi) {
  keys_[key] = Key{defaultValue, true, lo, hi};
  values_[key] = defaultValue;
}

bool Settings::isDeclared(const std::string& key) const { return keys_.count(key) != 0; }

void Settings::reset() {
  for (const auto& k : keys_) values_[k.first] = k.second.defaultValue;
}

bool Settings::loadFile(const std::string& path, std::string* why) {
  std::string text, reason;
  if (!FileUtils::readFileLimited(path, kMaxFileBytes, text, reason)) {
    log("settings: cannot read %s: %s; using the defaults", path.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
  }
  const int bad = loadString(text, path);
  if (bad > 0 && why) *why = std::to_string(bad) + " bad line(s), logged above";
  return bad == 0;
}

int Settings::loadString(const std::string& text, const std::string& nameForLog) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  int bad = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    // '#' starts a comment only at the beginning of a line: in "a = b # c" the value is "b # c".
    if (t.empty() || t[0] == '#') continue;
    if (t.find('\0') != std::string::npos) {
      // A NUL would cut the value where the platform reads it as C text.
      log("settings: %s:%d: holds a NUL byte; ignored", nameForLog.c_str(), lineNo);
      ++bad;
      continue;
    }
    // The first '=' splits the line, so a value may contain more of them: "a=b=c" gives "a" and
    // "b=c".
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      log("settings: %s:%d: not a \"key = value\" line; ignored", nameForLog.c_str(), lineNo);
      ++bad;
      continue;
    }
    std::string key = trim(t.substr(0, eq));
    std::string value = trim(t.substr(eq + 1));
    auto k = keys_.find(key);
    if (k == keys_.end()) {
      // Named (not its value); a very long "key" is likely pasted data.
      log("settings: %s:%d: unknown key \"%s\"; ignored", nameForLog.c_str(), lineNo,
          key.size() <= 64 ? key.c_str() : "(long)");
      ++bad;
      continue;
    }
    const Key& r = k->second;
    // An empty value skips the number check and is stored as "not set"; "http.connect_timeout_ms
    // =" then reads as the default 5000.
    if (r.wholeNumber && !value.empty()) {
      long long v = 0;
      if (!toInt(value, v) || v < r.lo || v > r.hi) {
        log("settings: %s:%d: %s needs a whole number from %lld to %lld; keeping %s",
            nameForLog.c_str(), lineNo, key.c_str(), r.lo, r.hi,
            values_[key].empty() ? "the default" : values_[key].c_str());
        ++bad;
        continue;
      }
    }
    values_[key] = value;
  }
  return bad;
}

std::string Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

long long Settings::getWholeNumber(const std::string& key) const {
  auto k = keys_.find(key);
  if (k == keys_.end()) return 0;
  const Key& r = k->second;
  long long v = 0;
  // The range is checked here as well as on loading. A key declared as plain text has no range, so
  // whatever integer it holds is accepted.
  if (toInt(get(key), v) && (!r.wholeNumber || (v >= r.lo && v <= r.hi))) return v;
  // Reached for an empty or unusable value. If the default is no number either, as for rng.seed,
  // the result is 0.
  if (toInt(k->second.defaultValue, v)) return v;
  return 0;
}

long Settings::httpConnectTimeoutMs() const {
  return static_cast<long>(getWholeNumber("http.connect_timeout_ms"));
}

long Settings::httpTotalTimeoutMs() const {
  return static_cast<long>(getWholeNumber("http.total_timeout_ms"));
}

size_t Settings::httpMaxResponseBytes() const {
  return static_cast<size_t>(getWholeNumber("http.max_response_bytes"));
}

// Gives 0 when no seed is set, so ask hasSeed() first to tell that from a seed of 0.
uint32_t Settings::seed() const { return static_cast<uint32_t>(getWholeNumber("rng.seed")); }

void Settings::applyToPlatform() const {
  HttpClient& http = HttpClient::getInstance();
  http.setConnectTimeoutMs(httpConnectTimeoutMs());
  http.setTotalTimeoutMs(httpTotalTimeoutMs());
  http.setMaxResponseBytes(httpMaxResponseBytes());
  http.setCaFile(caFile());
  // Called only for a real path, because setStorePath closes the open store even when the path is
  // unchanged.
  if (!storePath().empty()) UserDefault::setStorePath(storePath());
  // Without a seed the random engine keeps the state it has.
  if (hasSeed()) Random::seed(seed());
}

}  // namespace engine
