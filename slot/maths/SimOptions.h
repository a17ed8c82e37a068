#pragma once
// Command-line options of the slot simulator, parsed without side effects so
// that bad input can be reported with a clear message.
#include <cstdint>
#include <string>
#include <vector>

namespace slot {

struct SimOptions {
  uint64_t spins = 1000000;
  int threads = 1;
  uint64_t seed = 1;
  int level = 3;
  int betLevel = 0;
  bool freeSpins = true;
  bool bonus = true;
  int booster = 0;       // booster kind 1..4 engaged for the whole run, 0 = none
  bool json = false;
  bool fastRng = false;  // not the game's stream
  std::string plist;     // "" = the built resources' LevelInfo.plist
  bool exact = false;
  bool bench = false;
  bool help = false;
  uint64_t shardIndex = 1, shardCount = 1;  // --shard K/N (K from 1)
  bool sharded = false;
  std::string out;     // --out FILE: the run's sums as JSON
  std::string report;  // --report DIR: the PAR sheet
};

// slot-sim merge [--json] [--exact] [--plist FILE] [--report DIR] [--out FILE] FILES...
struct MergeOptions {
  bool json = false;
  bool exact = false;
  std::string plist;
  std::string report;
  std::string out;
  std::vector<std::string> files;
  bool help = false;
};

// Parses argv[1..]; on failure returns false with a one-line message in `error`.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* SimUsage();

bool ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& out, std::string& error);

struct LevelConfig;
// Reads the simulator's "LevelInfo.plist"; a missing, broken or incomplete file
// is refused (false) with the problems, one per line, in `error`.
bool LoadSimConfig(const std::string& path, LevelConfig& cfg, std::string& error);

// Refuses (false, with the message in `error`) a bet level above the top of the
// ladder for this pay table (slot/rules/BetLadder.h).
bool CheckSimBetLevel(int betLevel, const LevelConfig& cfg, std::string& error);

}  // namespace slot
