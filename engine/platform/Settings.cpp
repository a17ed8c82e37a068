#include "engine/platform/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"

namespace engine {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool toInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

// Integer keys with their accepted range.
struct IntRange {
  const char* key;
  long long lo, hi;
};
const IntRange kIntKeys[] = {
    {"http.connect_timeout_ms", 1, 600000},
    {"http.total_timeout_ms", 1, 3600000},
    {"http.max_response_bytes", 1, 1LL << 30},
    {"rng.seed", 0, 4294967295LL},
};

}  // namespace

const std::map<std::string, std::string>& Settings::defaults() {
  static const std::map<std::string, std::string> d = {
      {"server.base_url", ""},
      {"http.ca_file", ""},
      {"http.connect_timeout_ms", "5000"},
      {"http.total_timeout_ms", "15000"},
      {"http.max_response_bytes", "1048576"},
      {"store.path", ""},
      {"links.store_page", "https://play.google.com/store/apps/details?id=com.marigold.reels"},
      {"links.developer_page", "https://play.google.com/store/apps/developer?id=Marigold+Studio"},
      {"support.mailbox", "support@marigold-reels.example"},
      {"ads.applovin_sdk_key", ""},
      {"ads.startapp_app_id", ""},
      {"rng.seed", ""},
  };
  return d;
}

Settings& Settings::getInstance() {
  static Settings instance;
  return instance;
}

Settings::Settings() { reset(); }

void Settings::reset() { values_ = defaults(); }

bool Settings::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log("settings: cannot read %s; using the defaults", path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  loadString(ss.str(), path);
  return true;
}

void Settings::loadString(const std::string& text, const std::string& nameForLog) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      log("settings: %s:%d: not a \"key = value\" line; ignored", nameForLog.c_str(), lineNo);
      continue;
    }
    std::string key = trim(t.substr(0, eq));
    std::string value = trim(t.substr(eq + 1));
    if (!defaults().count(key)) {
      // Named (not its value); a very long "key" is likely pasted data.
      log("settings: %s:%d: unknown key \"%s\"; ignored", nameForLog.c_str(), lineNo,
          key.size() <= 64 ? key.c_str() : "(long)");
      continue;
    }
    bool ok = true;
    for (const auto& r : kIntKeys) {
      if (key != r.key || value.empty()) continue;
      long long v = 0;
      ok = toInt(value, v) && v >= r.lo && v <= r.hi;
      if (!ok)
        log("settings: %s:%d: %s needs a whole number from %lld to %lld; keeping %s",
            nameForLog.c_str(), lineNo, r.key, r.lo, r.hi,
            values_[key].empty() ? "the default" : values_[key].c_str());
    }
    if (ok) values_[key] = value;
  }
}

std::string Settings::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool Settings::parseInt(const std::string& key, long long lo, long long hi, long long& out) const {
  long long v = 0;
  if (!toInt(get(key), v) || v < lo || v > hi) {
    if (!toInt(defaults().at(key), out)) out = 0;
    return false;
  }
  out = v;
  return true;
}

long Settings::httpConnectTimeoutMs() const {
  long long v;
  parseInt("http.connect_timeout_ms", 1, 600000, v);
  return static_cast<long>(v);
}

long Settings::httpTotalTimeoutMs() const {
  long long v;
  parseInt("http.total_timeout_ms", 1, 3600000, v);
  return static_cast<long>(v);
}

size_t Settings::httpMaxResponseBytes() const {
  long long v;
  parseInt("http.max_response_bytes", 1, 1LL << 30, v);
  return static_cast<size_t>(v);
}

uint32_t Settings::seed() const {
  long long v = 0;
  parseInt("rng.seed", 0, 4294967295LL, v);
  return static_cast<uint32_t>(v);
}

void Settings::applyToPlatform() const {
  HttpClient& http = HttpClient::getInstance();
  http.setConnectTimeoutMs(httpConnectTimeoutMs());
  http.setTotalTimeoutMs(httpTotalTimeoutMs());
  http.setMaxResponseBytes(httpMaxResponseBytes());
  http.setCaFile(caFile());
  if (!storePath().empty()) UserDefault::setStorePath(storePath());
  if (hasSeed()) Random::seed(seed());
}

}  // namespace engine
