/*
 * Turns the command line of a run or a merge into an options struct and refuses what cannot be
 * played. Each option is registered with a setter that writes straight into the caller's struct;
 * rules that join several options are tested after the whole parse, so the order of the words does
 * not matter. The bet level is settled in two stages: parsing knows only the bet table's indexes,
 * and CheckSimBetLevel applies the pay table's own limit once LoadSimConfig has filled the
 * configuration. Failures return false with a message, and the struct may then already hold some
 * of the new values.
 */
#include "slot/maths/SimOptions.h"

#include "common/CommandLine.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/ShardFile.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Features.h"

namespace slot {
namespace {

// Matches the exact lower-case words only, so "On" or "1" is refused; `out` keeps its value on a
// refusal.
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

// A whole-number option from lo to hi; `message` says what it must be.
template <class T>
cli::Parser::Take whole(T& dst, uint64_t lo, uint64_t hi, std::string message) {
  // `dst` is captured by reference and must outlive the parser that holds this setter; the limits
  // and the message are copied because the parameters end when whole() returns.
  return [&dst, lo, hi, message](const std::string& v, std::string& err) {
    uint64_t n = 0;
    if (!cli::parseUnsigned(v, lo, hi, n)) {
      err = message + ", not \"" + v + "\"";
      return false;
    }
    // The cast may narrow, so `hi` has to fit T: 1000000 fits the int level, while 10^12 and
    // 2^64-1 go only into the 64-bit spins and seed.
    dst = static_cast<T>(n);
    return true;
  };
}

// A file or folder name: any text but the empty one.
cli::Parser::Take name(std::string& dst, std::string emptyMessage) {
  return [&dst, emptyMessage](const std::string& v, std::string& err) {
    // An empty string in the options already stands for "not given", so accepting one here would
    // silently drop the option.
    if (v.empty()) {
      err = emptyMessage;
      return false;
    }
    dst = v;
    return true;
  };
}

}  // namespace

// The ranges and defaults named in this text are typed by hand; a limit changed in ParseSimOptions
// has to be changed here too.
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
  cli::Parser p('"');
  p.flag({"--json"}, &o.json).flag({"--exact"}, &o.exact).flag({"--bench"}, &o.bench).flag({"--help", "-h"}, &o.help);
  // The bet level's limit here is kMaxBets - 1 = 50, the last index of the table; a pay table may
  // allow less.
  p.option("--spins", whole(o.spins, 0, 1000000000000ull, "--spins must be a whole number from 0 to 10^12"))
      .option("--threads", whole(o.threads, 1, 256, "--threads must be from 1 to 256"))
      .option("--seed", whole(o.seed, 0, UINT64_MAX, "--seed must be a whole number from 0 to 2^64-1"))
      .option("--level", whole(o.level, 1, 1000000, "--level must be from 1 to 1000000"))
      .option("--bet-level", whole(o.betLevel, 0, kMaxBets - 1,
                                   "--bet-level must be from 0 to " + std::to_string(kMaxBets - 1) +
                                       " (the bet table's indexes)"))
      .option("--booster", whole(o.booster, 0, 4, "--booster must be 0 (none) or a booster kind 1 to 4"));
  for (const char* option : {"--free-spins", "--bonus"}) {
    // The names are compared as strings, since comparing the pointers of two literals proves
    // nothing. The lambda's reference capture of `dst` reaches the field in `o` itself, so it
    // stays good after this pass of the loop; `option` is copied because the loop variable does
    // not.
    bool& dst = std::string(option) == "--bonus" ? o.bonus : o.freeSpins;
    p.option(option, [option, &dst](const std::string& v, std::string& err) {
      if (parseSwitch(v, dst)) return true;
      err = std::string(option) + " must be on or off, not \"" + v + "\"";
      return false;
    });
  }
  p.option("--rng", [&](const std::string& v, std::string& err) {
    if (v == "fast" || v == "game") {
      // "game" writes false instead of leaving the field alone, so it also undoes an earlier
      // "fast".
      o.fastRng = v == "fast";
      return true;
    }
    err = "--rng must be game or fast, not \"" + v + "\"";
    return false;
  });
  p.option("--plist", name(o.plist, "--plist needs a file name"))
      .option("--out", name(o.out, "--out needs a file name"))
      .option("--report", name(o.report, "--report needs a folder name"));
  p.option("--shard", [&](const std::string& v, std::string& err) {
    if (!ParseShard(v, o.shardIndex, o.shardCount, err)) return false;
    // Index and count start as 1 of 1, so they cannot show by themselves whether --shard was
    // given; this flag does.
    o.sharded = true;
    return true;
  });
  if (!p.parse(args, error)) return false;
  // Zero spins pass only where something else is left to do: exact figures, a benchmark or the
  // help text.
  if (o.spins == 0 && !o.exact && !o.bench && !o.help) {
    error = "--spins 0 plays nothing; use it with --exact";
    return false;
  }
  if (!o.report.empty() && o.booster != 0) {
    error = "--report writes every booster's pages from one run without a booster; leave out --booster";
    return false;
  }
  // Both causes share this branch, and sharding picks the message: --report D --shard 1/4 --spins
  // 0 --exact gets the shard advice.
  if (!o.report.empty() && (o.sharded || o.spins == 0)) {
    error = o.sharded ? "--report plays the whole run; for shards use --out and slot-sim merge --report"
                      : "--report needs paid spins (--spins N)";
    return false;
  }
  // --spins 0 --exact --out F passes the zero-spin test above and is stopped here, as such a run
  // has no sums to write.
  if ((o.sharded || !o.out.empty()) && (o.bench || o.spins == 0)) {
    error = "--shard and --out need a run of paid spins (--spins N, no --bench)";
    return false;
  }
  return true;
}

bool ParseMergeOptions(const std::vector<std::string>& args, MergeOptions& o, std::string& error) {
  cli::Parser p('"', " for merge");
  p.flag({"--json"}, &o.json).flag({"--exact"}, &o.exact).flag({"--help", "-h"}, &o.help);
  // The chained choice yields the field itself, not a copy, so name() can bind to it. Its last
  // branch takes whatever is neither --plist nor --report: a fourth option added to the list needs
  // its own branch, or it would write to o.out.
  for (const char* option : {"--plist", "--report", "--out"})
    p.option(option, name(std::string(option) == "--plist" ? o.plist : std::string(option) == "--report" ? o.report : o.out,
                          std::string("option ") + option + " needs a value"));
  // Files are kept in the order given and are not compared, so one named twice is stored twice.
  p.positional([&](const std::string& v, std::string&) {
    o.files.push_back(v);
    return true;
  });
  if (!p.parse(args, error)) return false;
  if (o.files.empty() && !o.help) {
    error = "merge needs the sums files to add up";
    return false;
  }
  return true;
}

bool LoadSimConfig(const std::string& path, LevelConfig& cfg, std::string& error) {
  cfg = LevelConfig::loadFile(path);
  // A file that loads well but has no payline is refused as well. `cfg` has been overwritten by
  // then, so a caller must not go on using it after false.
  if (cfg.ok() && cfg.lineTotal() > 0) return true;
  error = "cannot use \"" + path + "\":";
  // At most ten problems are printed: 13 give ten lines and then "... and 3 more".
  const size_t shown = cfg.problems.size() < 10 ? cfg.problems.size() : 10;
  for (size_t i = 0; i < shown; ++i) error += "\n  " + cfg.problems[i];
  if (cfg.problems.size() > shown)
    error += "\n  ... and " + std::to_string(cfg.problems.size() - shown) + " more";
  if (cfg.problems.empty()) error += "\n  it defines no paylines";
  return false;
}

bool CheckSimBetLevel(int betLevel, const LevelConfig& cfg, std::string& error) {
  const int top = TopBetLevel(MachineLadderFigures(cfg.pay, cfg.lineTotal()));
  // Only the upper end is tested, as parsing has already held the level at 0 or more. With a top
  // of -1 even level 0 fails, and the next test gives that case its own message instead of a range
  // from 0 to -1.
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
