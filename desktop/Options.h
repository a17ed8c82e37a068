#pragma once
// Command-line options of the desktop runner:
//   marigold [--headless] [--fixed-step] [--seed N] [--window WxH] [--resources DIR]
//            [--store FILE] [--settings FILE] [--clock-start MS] [--script FILE]
//            [--seconds S] [--measure-startup] [--scene NAME] [--fast]
#include <cstdint>
#include <string>

namespace desktop {

// The longest run the runner plays, in seconds of game time: a year. Longer
// --seconds values and script times are refused (a run meant to go on until
// stopped needs neither).
constexpr double kMaxRunSeconds = 365 * 24 * 3600.0;

struct Options {
  bool headless = false;
  bool fixedStep = false;
  // Fixed steps as fast as the machine allows in a window too (headless runs
  // always are): a scripted run shown in a real window without waiting for it.
  bool fast = false;
  bool hasSeed = false;
  uint32_t seed = 0;
  int windowWidth = 0;  // 0: the runner's default
  int windowHeight = 0;
  std::string resources;
  std::string store;
  std::string settings;
  bool hasClockStart = false;
  int64_t clockStartMs = 0;  // wall clock at start, ms since the Unix epoch
  std::string script;
  std::string scene;  // a registered screen to open at once ("play": the play screen)
  double seconds = -1;  // game time to run; negative: until quit
  bool help = false;
  // Prints the time from process start to the first drawn frame.
  bool measureStartup = false;
};

// Parses argv[1..]; on failure returns false and sets `error` to a message.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usage();
// Checks what the options name before anything starts: --resources must be an
// existing folder. False with `error` set otherwise.
bool checkOptionPaths(const Options& o, std::string& error);

}  // namespace desktop
