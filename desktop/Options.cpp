/*
 * Maps the runner's command line onto an Options object and words the error for each bad value.
 * parseOptions registers handlers that write straight into the caller's object, then lets the
 * parser run them in argument order. checkOptionPaths is a separate later step because it touches
 * the file system, which parsing does not.
 */
#include "desktop/Options.h"

#include <sys/stat.h>

#include "common/CommandLine.h"
#include "engine/platform/Clock.h"

namespace desktop {
namespace {

// Splits at the first 'x': "1136x640" gives 1136 and 640, while "1x2x3" fails because "2x3" is not
// all digits. w and h are written only after both halves pass.
bool parseWindow(const std::string& s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!cli::parseUnsigned(s.substr(0, x), 1, 16384, a) || !cli::parseUnsigned(s.substr(x + 1), 1, 16384, b))
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* usage() {
  return "usage: marigold [--headless] [--fixed-step] [--seed N] [--window WxH] [--resources DIR]\n"
         "                [--store FILE] [--settings FILE] [--clock-start MS] [--script FILE]\n"
         "                [--seconds S] [--measure-startup] [--scene NAME] [--fast]\n";
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  cli::Parser p('\'');
  p.flag({"--headless"}, &o.headless)
      .flag({"--fixed-step"}, &o.fixedStep)
      .flag({"--fast"}, &o.fast)
      .flag({"--measure-startup"}, &o.measureStartup)
      .flag({"--help", "-h"}, &o.help);
  p.option("--seed", [&](const std::string& v, std::string& err) {
    uint64_t n = 0;
    if (!cli::parseUnsigned(v, 0, 0xffffffffULL, n)) {
      err = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
      return false;
    }
    // A separate flag is needed because 0 is a valid seed and also the field's default.
    o.hasSeed = true;
    o.seed = static_cast<uint32_t>(n);
    return true;
  });
  p.option("--window", [&](const std::string& v, std::string& err) {
    if (parseWindow(v, o.windowWidth, o.windowHeight)) return true;
    err = "--window needs WIDTHxHEIGHT, got '" + v + "'";
    return false;
  });
  // Names of files and folders: any text but the empty one.
  auto path = [](const char* name, std::string& dst) {
    // The handler outlives this call, so it keeps its own copy of the name pointer; dst refers to
    // a field of o, which lives through the parse.
    return [name, &dst](const std::string& v, std::string& err) {
      if (v.empty()) {
        err = std::string("option ") + name + " needs a non-empty value";
        return false;
      }
      dst = v;
      return true;
    };
  };
  p.option("--resources", path("--resources", o.resources))
      .option("--store", path("--store", o.store))
      .option("--settings", path("--settings", o.settings))
      .option("--script", path("--script", o.script))
      .option("--scene", path("--scene", o.scene));
  p.option("--clock-start", [&](const std::string& v, std::string& err) {
    if (!cli::parseWhole(v, 0, engine::Clock::kMaxMs, o.clockStartMs)) {
      err = "--clock-start needs milliseconds since the Unix epoch, from 0 to " +
            std::to_string(engine::Clock::kMaxMs) + " (the year 9999), got '" + v + "'";
      return false;
    }
    o.hasClockStart = true;
    return true;
  });
  p.option("--seconds", [&](const std::string& v, std::string& err) {
    // Negative values are refused, so the default of running until quit is had only by leaving the
    // option out.
    if (!cli::parseNumber(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxRunSeconds) {
      // The cast makes the message read 31536000; to_string of the double would add six decimals.
      err = "--seconds needs a number from 0 to " + std::to_string(int(kMaxRunSeconds)) +
            " (a year), got '" + v + "'";
      return false;
    }
    return true;
  });
  return p.parse(argc, argv, error);
}

bool checkOptionPaths(const Options& o, std::string& error) {
  struct stat st;
  // An empty folder name means the option was not given and passes. stat follows symbolic links,
  // so a link to a folder passes too.
  if (!o.resources.empty() && (::stat(o.resources.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    error = "--resources needs an existing folder, got '" + o.resources + "'";
    return false;
  }
  return true;
}

}  // namespace desktop
