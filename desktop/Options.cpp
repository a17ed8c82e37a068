#include "desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop {
namespace {

bool parseInt64(const char* s, int64_t min, int64_t max, int64_t& out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseDouble(const char* s, double& out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseWindow(const char* s, int& w, int& h) {
  if (!s) return false;
  const char* x = std::strchr(s, 'x');
  if (!x) return false;
  const std::string ws(s, x);
  int64_t a = 0, b = 0;
  if (!parseInt64(ws.c_str(), 1, 16384, a) || !parseInt64(x + 1, 1, 16384, b)) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* usage() {
  return "usage: marigold [--headless] [--fixed-step] [--seed N] [--window WxH] [--resources DIR]\n"
         "                [--store FILE] [--settings FILE] [--clock-start MS] [--script FILE]\n"
         "                [--seconds S] [--measure-startup]\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        error = "option " + a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
    } else if (a == "--measure-startup") {
      o.measureStartup = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      int64_t n = 0;
      if (!value(v)) return false;
      if (!parseInt64(v, 0, 0xffffffffLL, n)) {
        error = "--seed needs a whole number from 0 to 4294967295, got '" + std::string(v) + "'";
        return false;
      }
      o.hasSeed = true;
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!parseWindow(v, o.windowWidth, o.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT, got '" + std::string(v) + "'";
        return false;
      }
    } else if (a == "--resources" || a == "--store" || a == "--settings" || a == "--script") {
      if (!value(v)) return false;
      if (!*v) {
        error = "option " + a + " needs a non-empty value";
        return false;
      }
      std::string& dst = a == "--resources" ? o.resources
                         : a == "--store"   ? o.store
                         : a == "--settings" ? o.settings
                                             : o.script;
      dst = v;
    } else if (a == "--clock-start") {
      if (!value(v)) return false;
      if (!parseInt64(v, 0, INT64_MAX, o.clockStartMs)) {
        error = "--clock-start needs milliseconds since the Unix epoch, got '" + std::string(v) + "'";
        return false;
      }
      o.hasClockStart = true;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      if (!parseDouble(v, o.seconds) || o.seconds < 0) {
        error = "--seconds needs a non-negative number, got '" + std::string(v) + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace desktop
