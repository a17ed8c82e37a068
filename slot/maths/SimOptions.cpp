#include "slot/maths/SimOptions.h"

#include <cerrno>
#include <cstdlib>

#include "slot/config/LevelConfig.h"
#include "slot/maths/ShardFile.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Features.h"

namespace slot {
namespace {

bool parseUnsigned(const std::string& text, uint64_t low, uint64_t high, uint64_t& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return false;
  if (v < low || v > high) return false;
  out = v;
  return true;
}

bool parseSwitch(const std::string& text, bool& out) {
  if (text == "on") {
    out = true;
    return true;
  }
  if (text == "off") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

const char* SimUsage() {
  return "usage: slot-sim [--spins N] [--threads T] [--seed S] [--level L] [--bet-level B]\n"
         "                [--free-spins on|off] [--bonus on|off] [--booster K] [--json]\n"
         "                [--rng game|fast] [--plist FILE] [--exact] [--bench]\n"
         "  --spins N       paid spins to play (0 with --exact: exact figures only)\n"
         "  --threads T     worker threads, 1..256\n"
         "  --seed S        seed of the run (same seed and threads: same figures)\n"
         "  --level L       player level (1..1000000); levels 1 and 2 draw fewer forced losses\n"
         "  --bet-level B   index in the bet ladder, 0 up to its top for the pay table\n"
         "  --booster K     booster kind engaged throughout: 0 none, 1 x2, 2 x3, 3 x5, 4 x10\n"
         "  --rng fast      a faster generator instead of the game's std::mt19937 stream\n"
         "  --exact         also compute the exact return, at every bet level, and compare\n"
         "  --bench         measure spins per second instead of reporting a run\n"
         "  --shard K/N     play shard K of N of the run (its own chunks and streams);\n"
         "                  writes the shard's sums as JSON to --out FILE, or to stdout\n"
         "  --out FILE      also write the run's sums as JSON (for slot-sim merge)\n"
         "  --report DIR    write the PAR sheet (HTML with charts, CSV, JSON) for both level\n"
         "                  bands and every booster into DIR\n"
         "       slot-sim merge [--json] [--exact] [--plist FILE] [--report DIR] [--out FILE] FILES...\n"
         "                  adds up sums files of the same run into its figures\n";
}

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    uint64_t n = 0;
    if (a == "--json") {
      o.json = true;
    } else if (a == "--exact") {
      o.exact = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--spins") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 0, 1000000000000ull, n)) {
        error = "--spins must be a whole number from 0 to 10^12, not \"" + v + "\"";
        return false;
      }
      o.spins = n;
    } else if (a == "--threads") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 1, 256, n)) {
        error = "--threads must be from 1 to 256, not \"" + v + "\"";
        return false;
      }
      o.threads = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 0, UINT64_MAX, n)) {
        error = "--seed must be a whole number from 0 to 2^64-1, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else if (a == "--level") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 1, 1000000, n)) {
        error = "--level must be from 1 to 1000000, not \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--bet-level") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 0, kMaxBets - 1, n)) {
        error = "--bet-level must be from 0 to " + std::to_string(kMaxBets - 1) +
                " (the bet table's indexes), not \"" + v + "\"";
        return false;
      }
      o.betLevel = static_cast<int>(n);
    } else if (a == "--booster") {
      if (!value(v)) return false;
      if (!parseUnsigned(v, 0, 4, n)) {
        error = "--booster must be 0 (none) or a booster kind 1 to 4, not \"" + v + "\"";
        return false;
      }
      o.booster = static_cast<int>(n);
    } else if (a == "--free-spins" || a == "--bonus") {
      if (!value(v)) return false;
      if (!parseSwitch(v, a == "--bonus" ? o.bonus : o.freeSpins)) {
        error = a + " must be on or off, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--rng") {
      if (!value(v)) return false;
      if (v == "fast")
        o.fastRng = true;
      else if (v == "game")
        o.fastRng = false;
      else {
        error = "--rng must be game or fast, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--plist" || a == "--out" || a == "--report") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = a + " needs a " + (a == "--report" ? "folder" : "file") + " name";
        return false;
      }
      (a == "--plist" ? o.plist : a == "--out" ? o.out : o.report) = v;
    } else if (a == "--shard") {
      if (!value(v) || !ParseShard(v, o.shardIndex, o.shardCount, error)) return false;
      o.sharded = true;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  if (o.spins == 0 && !o.exact && !o.bench && !o.help) {
    error = "--spins 0 plays nothing; use it with --exact";
    return false;
  }
  if (!o.report.empty() && o.booster != 0) {
    error = "--report writes every booster's pages from one run without a booster; leave out --booster";
    return false;
  }
  if (!o.report.empty() && (o.sharded || o.spins == 0)) {
    error = o.sharded ? "--report plays the whole run; for shards use --out and slot-sim merge --report"
                      : "--report needs paid spins (--spins N)";
    return false;
  }
  if ((o.sharded || !o.out.empty()) && (o.bench || o.spins == 0)) {
    error = "--shard and --out need a run of paid spins (--spins N, no --bench)";
    return false;
  }
  return true;
}

bool ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
    } else if (a == "--exact") {
      o.exact = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--plist" || a == "--report" || a == "--out") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      (a == "--plist" ? o.plist : a == "--report" ? o.report : o.out) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option \"" + a + "\" for merge";
      return false;
    } else {
      o.files.push_back(a);
    }
  }
  if (o.files.empty() && !o.help) {
    error = "merge needs the sums files to add up";
    return false;
  }
  return true;
}

bool LoadSimConfig(const std::string& path, LevelConfig& cfg, std::string& error) {
  cfg = LevelConfig::loadFile(path);
  if (cfg.ok() && cfg.lineTotal() > 0) return true;
  error = "cannot use \"" + path + "\":";
  const size_t shown = cfg.problems.size() < 10 ? cfg.problems.size() : 10;
  for (size_t i = 0; i < shown; ++i) error += "\n  " + cfg.problems[i];
  if (cfg.problems.size() > shown)
    error += "\n  ... and " + std::to_string(cfg.problems.size() - shown) + " more";
  if (cfg.problems.empty()) error += "\n  it defines no paylines";
  return false;
}

bool CheckSimBetLevel(int betLevel, const LevelConfig& cfg, std::string& error) {
  const int top = TopBetLevel(MachineLadderFigures(cfg.pay, cfg.lineTotal()));
  if (betLevel <= top) return true;
  if (top < 0) {
    error = "this pay table offers no bet: even the first bet's largest credit passes 2^31-1 coins";
    return false;
  }
  error = "--bet-level must be from 0 to " + std::to_string(top) + " for this pay table (bet " +
          std::to_string(LadderBet(top)) +
          " is the top of the ladder: a higher bet's largest credit passes 2^31-1 coins), not " +
          std::to_string(betLevel);
  return false;
}

}  // namespace slot
