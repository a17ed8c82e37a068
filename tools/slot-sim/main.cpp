// slot-sim: plays the machine's rules a great many times and reports its maths
// (return to player by component, hit and feature rates, volatility), computes
// the exact return, writes the PAR sheet, plays and merges shards of a run
// spread over machines, and measures spins per second.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/Exact.h"
#include "slot/maths/ParSheet.h"
#include "slot/maths/Run.h"
#include "slot/maths/ShardFile.h"
#include "slot/maths/SimOptions.h"

using namespace slot;

namespace {

// Uses the steady clock, so a change of the system time during a run cannot distort a measurement.
double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

SessionParams paramsFor(const LevelConfig& cfg, const SimOptions& o) {
  return MakeSessionParams(cfg.pay, cfg.lines, o.level, o.betLevel, o.freeSpins, o.bonus,
                           o.booster);
}

// Levels 1 and 2 share the low band, and levels from 3 up the high one. computeExact() and
// reportMain() split at the same place, so a change here has to be made there too.
const ExactReturn::Band& bandFor(const ExactReturn& x, int level) {
  return level > 2 ? x.high : x.low;
}

// The exact return at the run's bet level and the total at every bet level the
// game offers (0 up to the top of the ladder), for the run's level band.
struct ExactFigures {
  ExactReturn x;
  std::vector<double> ladder;
};
// The full computation runs once, at the run's own bet level; the loop then only reprices its
// result for each level. The index into ladder is the bet level itself, and the top level is
// included, so a top of 12 gives 13 entries.
ExactFigures computeExact(const LevelConfig& cfg, int betLevel, int level) {
  ExactFigures e;
  e.x = ComputeExactReturn(cfg.pay, cfg.lines, betLevel);
  const int top = TopBetLevel(MachineLadderFigures(cfg.pay, cfg.lineTotal()));
  for (int b = 0; b <= top; ++b) {
    const ExactReturn y = PriceExactReturn(e.x, cfg.pay, b);
    e.ladder.push_back(level > 2 ? y.high.totalRtp : y.low.totalRtp);
  }
  return e;
}

// Joins the shard numbers with commas and no spaces: 1, 3 and 4 become "1,3,4". The JSON output
// puts the same text between brackets as an array.
std::string shardList(const std::vector<uint64_t>& held) {
  std::string s;
  for (size_t i = 0; i < held.size(); ++i) s += (i ? "," : "") + std::to_string(held[i]);
  return s;
}

// Which shards the figures hold: {1} of 1 for a run on one machine.
struct ShardsHeld {
  std::vector<uint64_t> held{1};
  uint64_t count = 1;
};

// Prints the figures for a reader, with returns as percentages. A null ex leaves out the exact
// part, and zero threads marks figures merged from files, for which there is no running time to
// show.
void printText(const SimOptions& o, const RunFigures& f, const SessionTotals& t, double secs,
               const ExactFigures* ex, const ShardsHeld& sh) {
  const ExactReturn* x = ex ? &ex->x : nullptr;
  const std::string workers =
      o.threads > 0 ? std::to_string(o.threads) + " thread(s)" : std::string("merged");
  std::printf("slot-sim: %llu paid spins, level %d, bet level %d (bet %lld), %s, seed %llu%s\n",
              static_cast<unsigned long long>(t.paidSpins), o.level, o.betLevel,
              static_cast<long long>(LadderBet(o.betLevel)), workers.c_str(),
              static_cast<unsigned long long>(o.seed),
              o.fastRng ? ", rng fast (NOT the game's generator type)"
                        : ", rng game (std::mt19937, the game's generator type)");
  // A run in one piece gets no shard line. Otherwise the number of shards held is compared with
  // the number the run was split into, so partial figures are not taken for the whole run.
  if (sh.count > 1)
    std::printf("  shards %s of %llu%s\n", shardList(sh.held).c_str(),
                static_cast<unsigned long long>(sh.count),
                sh.held.size() == sh.count ? " (the whole run)" : " (NOT the whole run)");
  std::printf("  free spins %s, bonus %s, booster %d\n", o.freeSpins ? "on" : "off",
              o.bonus ? "on" : "off", o.booster);
  std::printf("  %-22s %10s %12s\n", "", "RTP %", "95% CI +/-");
  std::printf("  %-22s %10.4f %12.4f\n", "line wins", 100 * f.lineRtp, 100 * f.lineCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "free-spin wins", 100 * f.freeSpinRtp, 100 * f.freeSpinCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "bonus wins", 100 * f.bonusRtp, 100 * f.bonusCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "total", 100 * f.totalRtp, 100 * f.totalCi95);
  std::printf("  hit frequency            %.4f %%\n", 100 * f.hitFrequency);
  // The rate is turned round for reading: 0.00625 per spin is 1 in 160.0. A rate of zero, as with
  // free spins off, prints 1 in 0.0 instead of dividing by zero.
  std::printf("  free-spin triggers       %.5f per paid spin (1 in %.1f)\n", f.freeSpinTriggerRate,
              f.freeSpinTriggerRate > 0 ? 1 / f.freeSpinTriggerRate : 0.0);
  std::printf("  mean free spins/trigger  %.4f\n", f.meanFreeSpinsPerTrigger);
  std::printf("  bonus games              %.5f per paid spin (1 in %.1f)\n", f.bonusRate,
              f.bonusRate > 0 ? 1 / f.bonusRate : 0.0);
  std::printf("  std deviation per spin   %.4f bets\n", f.stdDevPerSpin);
  std::printf("  volatility index         %.4f\n", f.volatilityIndex);
  std::printf("  largest single win       %.2f bets\n", f.largestWinBets);
  std::printf("  forced-loss share        %.5f\n", f.forcedLossShare);
  if (t.clampedWins) std::printf("  wins cut to 32 bits      %llu\n", static_cast<unsigned long long>(t.clampedWins));
  if (o.threads > 0)
    std::printf("  time                     %.3f s (%.2f M paid spins/s)\n", secs,
                secs > 0 ? t.paidSpins / secs / 1e6 : 0.0);
  if (x) {
    const auto& b = bandFor(*x, o.level);
    std::printf("exact (level band %s):\n", o.level > 2 ? "3+" : "1-2");
    std::printf("  line %.6f %%, free spins %.6f %%, bonus %.6f %%, total %.6f %%\n",
                100 * b.lineRtp, 100 * b.freeSpinRtp, 100 * b.bonusRtp, 100 * b.totalRtp);
    std::printf("  free-spin triggers %.6f per paid spin, %.4f spins per trigger, bonus games %.6f per paid spin\n",
                b.freeSpinTriggerRate, b.meanFreeSpinsPerTrigger, b.bonusRate);
    std::printf("  regular outcome line win %.6f bets, forced loss %.6f bets\n",
                x->regular.lineWin / x->bet, x->forcedLoss.lineWin / x->bet);
    std::printf("  total at every bet level the game offers (0..%zu), no booster (a booster multiplies it):\n",
                ex->ladder.size() - 1);
    for (size_t b = 0; b < ex->ladder.size(); ++b)
      std::printf("    bet level %2zu  bet %10lld  %.6f %%\n", b, static_cast<long long>(LadderBet(static_cast<int>(b))),
                  100 * ex->ladder[b]);
    // The comparison needs spins that were played and a standard error above zero, since it
    // divides by that error.
    if (t.paidSpins > 0 && f.lineStdErr > 0) {
      // The exact line return is without a booster, so it is multiplied by the booster's factor
      // before the two are compared. The difference is then counted in standard errors: a
      // simulated 0.652 against an exact 0.650 with an error of 0.001 gives +2.000.
      const double z = (f.lineRtp - b.lineRtp * (o.booster ? BoosterMultiplier(o.booster) : 1)) / f.lineStdErr;
      // 2.576 is the two-sided 99 % limit of the normal distribution, so about one correct run in
      // a hundred still prints OUTSIDE.
      std::printf("  simulated line RTP - exact = %+.3f standard errors (%s the 99 %% interval)\n", z,
                  std::fabs(z) <= 2.576 ? "inside" : "OUTSIDE");
      if (t.clampedWins)
        std::printf("  (the exact figures assume no spin total beyond 32 bits; %llu were cut here)\n",
                    static_cast<unsigned long long>(t.clampedWins));
    }
  }
}

// Writes the figures as one JSON object on one line. Returns are fractions here, 0.95 where the
// text output shows 95. The exact members appear only when ex is given, so a reader of the output
// has to allow for their absence.
void printJson(const SimOptions& o, const RunFigures& f, const SessionTotals& t, double secs,
               const ExactFigures* ex, const ShardsHeld& sh) {
  const ExactReturn* x = ex ? &ex->x : nullptr;
  std::printf("{\"spins\":%llu,\"level\":%d,\"betLevel\":%d,\"bet\":%lld,\"threads\":%d,\"seed\":%llu,",
              static_cast<unsigned long long>(t.paidSpins), o.level, o.betLevel,
              static_cast<long long>(LadderBet(o.betLevel)), o.threads,
              static_cast<unsigned long long>(o.seed));
  std::printf("\"shards\":%llu,\"shardsHeld\":[%s],", static_cast<unsigned long long>(sh.count),
              shardList(sh.held).c_str());
  std::printf("\"rng\":\"%s\",\"gameStream\":%s,\"freeSpins\":%s,\"bonus\":%s,\"booster\":%d,",
              o.fastRng ? "fast" : "game", o.fastRng ? "false" : "true",
              o.freeSpins ? "true" : "false", o.bonus ? "true" : "false", o.booster);
  std::printf("\"rtp\":{\"line\":%.8f,\"freeSpins\":%.8f,\"bonus\":%.8f,\"total\":%.8f},",
              f.lineRtp, f.freeSpinRtp, f.bonusRtp, f.totalRtp);
  std::printf("\"ci95\":{\"line\":%.8f,\"freeSpins\":%.8f,\"bonus\":%.8f,\"total\":%.8f},",
              f.lineCi95, f.freeSpinCi95, f.bonusCi95, f.totalCi95);
  std::printf("\"hitFrequency\":%.8f,\"freeSpinTriggerRate\":%.8f,\"meanFreeSpinsPerTrigger\":%.6f,"
              "\"bonusRate\":%.8f,\"stdDevPerSpin\":%.6f,\"volatilityIndex\":%.6f,"
              "\"largestWinBets\":%.4f,\"forcedLossShare\":%.8f,\"clampedWins\":%llu,\"seconds\":%.4f",
              f.hitFrequency, f.freeSpinTriggerRate, f.meanFreeSpinsPerTrigger, f.bonusRate,
              f.stdDevPerSpin, f.volatilityIndex, f.largestWinBets, f.forcedLossShare,
              static_cast<unsigned long long>(t.clampedWins), secs);
  if (x) {
    const auto& b = bandFor(*x, o.level);
    std::printf(",\"exact\":{\"line\":%.10f,\"freeSpins\":%.10f,\"bonus\":%.10f,\"total\":%.10f,"
                "\"freeSpinTriggerRate\":%.10f,\"meanFreeSpinsPerTrigger\":%.8f,\"bonusRate\":%.10f,"
                "\"regularLineWinBets\":%.10f,\"forcedLossLineWinBets\":%.10f}",
                b.lineRtp, b.freeSpinRtp, b.bonusRtp, b.totalRtp, b.freeSpinTriggerRate,
                b.meanFreeSpinsPerTrigger, b.bonusRate, x->regular.lineWin / x->bet,
                x->forcedLoss.lineWin / x->bet);
    // Each paying run: its prize and its share of the line and free-spin return
    // (what a tuner needs: the return is affine in the prizes).
    std::printf(",\"exactRuns\":[");
    // Runs without a prize are skipped, so the comma depends on whether an entry has been written
    // and not on the id being zero.
    bool first = true;
    for (int id = 0; id < kRunIds; ++id) {
      if (x->runPrize[id] <= 0) continue;
      // A run id packs symbol and length as symbol * (kReels + 1) + length. With five reels, for
      // example, id 23 is symbol 3 (23 / 6) with length 5 (23 % 6).
      std::printf("%s{\"symbol\":%d,\"length\":%d,\"prizeBets\":%.10g,\"hitsPerSpin\":%.12g,"
                  "\"lineRtp\":%.12g,\"freeSpinRtp\":%.12g}",
                  first ? "" : ",", id / (kReels + 1), id % (kReels + 1),
                  x->runPrize[id] / static_cast<double>(x->bet), b.hitsByRun[id],
                  b.lineRtpByRun[id], b.freeSpinRtpByRun[id]);
      first = false;
    }
    std::printf("],\"exactTotalByBetLevel\":[");
    for (size_t i = 0; i < ex->ladder.size(); ++i)
      std::printf("%s%.10f", i ? "," : "", ex->ladder[i]);
    std::printf("]");
  }
  std::printf("}\n");
}

// Paid spins per second (each with the free spins and the bonus game it
// triggers; all spins, free ones included, in brackets) on 1, 2, 4 and 8
// workers, each worker playing the same number of paid spins; the best of three
// runs counts, since the machine may be busy with other work.
int bench(const LevelConfig& cfg, const SimOptions& o) {
  const SessionParams p = paramsFor(cfg, o);
  // A request below a million spins is raised to ten million, so that each timing is long enough
  // to mean something: 500,000 becomes 10,000,000, while 2,000,000 stays.
  const uint64_t perThread = o.spins >= 1000000 ? o.spins : 10000000;
  const unsigned hw = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the number is unknown, which counts as one worker
  // here. The cap is eight.
  const int maxThreads = static_cast<int>(hw == 0 ? 1 : (hw < 8 ? hw : 8));
  std::printf("slot-sim bench: %llu paid spins per worker, level %d, bet level %d, %u hardware threads\n",
              static_cast<unsigned long long>(perThread), o.level, o.betLevel, hw);
  std::printf("  best of 3 runs; the machine may be shared, so these are lower bounds\n");
  std::vector<int> counts;
  // Doubles while below the maximum and then adds the maximum itself, so it appears once even when
  // it is no power of two: six hardware threads give 1, 2, 4, 6, and a single one gives just 1.
  for (int t = 1; t < maxThreads; t *= 2) counts.push_back(t);
  counts.push_back(maxThreads);
  for (RngKind rng : {RngKind::Game, RngKind::Fast}) {
    double single = 0;
    for (int t : counts) {
      double best = 0, bestAll = 0;
      for (int rep = 0; rep < 3; ++rep) {
        const auto start = std::chrono::steady_clock::now();
        // The total grows with the workers, so each has the same load at every count. The seed
        // moves on by one per repetition, and the three timings play different spins.
        const SessionTotals tot = RunSession(p, perThread * t, t, o.seed + rep, rng);
        const double secs = seconds(start);
        const double rate = tot.paidSpins / secs;
        // Both rates are taken from the same repetition, the one with the most paid spins per
        // second, so the figures printed on a line belong together.
        if (rate > best) {
          best = rate;
          bestAll = (tot.paidSpins + tot.freeSpinsPlayed) / secs;
        }
      }
      // The list of counts starts at 1, so single is set before any line with more workers divides
      // by it.
      if (t == 1) single = best;
      // Scaling is the speed relative to t perfect workers: 20 M spins/s on one and 60 M on four
      // gives 60 / (4 * 20) = 0.75.
      std::printf("  rng %s threads %d: %7.2f M paid spins/s (%6.2f M spins/s), %5.2f M per worker, scaling %.2f\n",
                  rng == RngKind::Game ? "game (std::mt19937)         "
                                       : "fast (NOT the game's stream)",
                  t, best / 1e6, bestAll / 1e6, best / t / 1e6, best / (t * single));
    }
  }
  double bestExact = 1e9;
  for (int rep = 0; rep < 3; ++rep) {
    const auto start = std::chrono::steady_clock::now();
    const ExactReturn x = ComputeExactReturn(cfg.pay, cfg.lines, o.betLevel);
    const double secs = seconds(start);
    // Here the smallest time is kept, so the start value only has to be larger than any real
    // measurement.
    bestExact = secs < bestExact ? secs : bestExact;
    if (rep == 0) std::printf("  exact total RTP, levels 3+: %.4f %%\n", 100 * x.high.totalRtp);
  }
  std::printf("  exact computation: %.4f s\n", bestExact);
  return 0;
}

// An empty name selects LevelInfo.plist in the default resource directory. Playing and merging
// both come through here, so without a given path they read the same pay table.
std::string resourcePlist(const std::string& given) {
  return given.empty() ? engine::FileUtils::defaultResourceDir() + "/LevelInfo.plist" : given;
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test matters: text still in the buffer is written only now, and a full disk
  // may show up at this point.
  out.close();
  if (out) return true;
  error = "cannot write \"" + path + "\"";
  return false;
}

// Sums files are small (kilobytes); anything far larger is not one.
constexpr std::streamsize kMaxSumsFile = std::streamsize{64} << 20;

// Reads the whole file in one go. The messages speak of "it" because mergeMain() puts the file's
// name in front of them.
bool readFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open it";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamsize size = in.tellg();
  // The size is checked before memory is set aside for it. A stream that cannot tell its position
  // reports -1 and is refused here too.
  if (size < 0 || size > kMaxSumsFile) {
    error = "it is not a sums file (" + std::to_string(size) + " bytes)";
    return false;
  }
  in.seekg(0);
  text.assign(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  if (!in) {
    error = "cannot read it";
    return false;
  }
  return true;
}

// Turns a stored run back into options, so that a merged run can be reported by the same code as a
// fresh one.
SimOptions optionsOf(const RunKey& k) {
  SimOptions o;
  o.spins = k.spins;
  o.threads = 0;  // merged
  o.seed = k.seed;
  o.level = k.level;
  o.betLevel = k.betLevel;
  o.freeSpins = k.freeSpins;
  o.bonus = k.bonus;
  o.booster = k.booster;
  o.fastRng = k.fastRng;
  return o;
}

// Records what identifies a run, for the sums file. mergeMain() groups files by comparing these
// keys and checks the machine's fingerprint against the loaded pay table. An option that changes
// the results belongs in here and in optionsOf(); otherwise sums of different runs could be added
// together.
RunKey keyOf(const SimOptions& o, const LevelConfig& cfg) {
  RunKey k;
  k.seed = o.seed;
  k.spins = o.spins;
  k.shards = o.shardCount;
  k.fastRng = o.fastRng;
  k.level = o.level;
  k.betLevel = o.betLevel;
  k.bet = LadderBet(o.betLevel);
  k.freeSpins = o.freeSpins;
  k.bonus = o.bonus;
  k.booster = o.booster;
  k.chunk = kSessionChunk;
  k.machine = MachineFingerprint(cfg);
  return k;
}

// The exact figures are computed only on request; without it cfg is not read, which lets
// mergeMain() pass one it has not loaded. ex lives here until the printing is done, as the
// printers get just a pointer to it.
void report(const SimOptions& o, const RunFigures& f, const SessionTotals& t, double secs,
            const LevelConfig& cfg, bool exact, const ShardsHeld& sh) {
  ExactFigures ex;
  if (exact) ex = computeExact(cfg, o.betLevel, o.level);
  if (o.json)
    printJson(o, f, t, secs, exact ? &ex : nullptr, sh);
  else
    printText(o, f, t, secs, exact ? &ex : nullptr, sh);
}

// slot-sim merge: groups the files by run, adds up each group and reports it.
int mergeMain(const std::vector<std::string>& args) {
  MergeOptions m;
  std::string error;
  if (!ParseMergeOptions(args, m, error)) {
    std::fprintf(stderr, "slot-sim merge: %s\n%s", error.c_str(), SimUsage());
    return 2;
  }
  if (m.help) {
    std::printf("%s", SimUsage());
    return 0;
  }
  std::vector<ShardSums> runs;
  for (const std::string& file : m.files) {
    std::string text;
    ShardSums s;
    if (!readFile(file, text, error) || !ReadShardJson(text, s, error)) {
      std::fprintf(stderr, "slot-sim merge: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    // The pointer leads into runs, and an append could move the elements. That cannot hurt, since
    // the vector grows only when no match was found, and the pointer is looked up anew for each
    // file.
    ShardSums* same = nullptr;
    for (ShardSums& r : runs)
      if (r.run == s.run) same = &r;
    if (!same) {
      runs.push_back(std::move(s));
    } else if (!MergeShardSums(*same, s, error)) {
      std::fprintf(stderr, "slot-sim merge: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
  }
  // An output file holds the sums of a single run, so files from two runs are refused here, before
  // anything is printed or written.
  if (!m.out.empty() && runs.size() != 1) {
    std::fprintf(stderr, "slot-sim merge: --out needs files of one run; these hold %zu runs\n",
                 runs.size());
    return 2;
  }
  LevelConfig cfg;
  // The pay table is needed only for exact figures and PAR sheets. Plain merging works from the
  // sums alone, on a computer without the plist.
  const bool needConfig = m.exact || !m.report.empty();
  const std::string path = resourcePlist(m.plist);
  if (needConfig && !LoadSimConfig(path, cfg, error)) {
    std::fprintf(stderr, "slot-sim merge: %s\n", error.c_str());
    return 1;
  }
  std::vector<ParFigures> pages;
  for (const ShardSums& r : runs) {
    // Exact figures from a different pay table would not belong to these spins, so a fingerprint
    // that differs ends the merge.
    if (needConfig && MachineFingerprint(cfg) != r.run.machine) {
      std::fprintf(stderr,
                   "slot-sim merge: the run (%s) was played on another pay table than \"%s\"\n",
                   r.run.describe().c_str(), path.c_str());
      return 1;
    }
    // Missing shards are no error: the figures are still reported, from fewer spins. The note goes
    // to stderr, which keeps stdout parseable under --json.
    if (!r.complete())
      std::fprintf(stderr, "slot-sim merge: note: the run (%s) holds shards %s of %llu, not the whole run\n",
                   r.run.describe().c_str(), shardList(r.shards).c_str(),
                   static_cast<unsigned long long>(r.run.shards));
    const SimOptions o = optionsOf(r.run);
    SimOptions shown = o;
    shown.json = m.json;
    ShardsHeld sh{r.shards, r.run.shards};
    // The bet comes from the run's own record. The time is passed as 0, because nothing was played
    // here.
    report(shown, ComputeFigures(r.totals, static_cast<int>(r.run.bet)), r.totals, 0, cfg, m.exact, sh);
    if (!m.report.empty()) {
      std::vector<ParFigures> p;
      if (!BuildParFigures(cfg, r, p, error)) {
        std::fprintf(stderr, "slot-sim merge: %s: %s\n", r.run.describe().c_str(), error.c_str());
        return 1;
      }
      pages.insert(pages.end(), p.begin(), p.end());
    }
  }
  // front() is the only element, as the count was checked above.
  if (!m.out.empty() && !writeFile(m.out, WriteShardJson(runs.front()), error)) {
    std::fprintf(stderr, "slot-sim merge: %s\n", error.c_str());
    return 1;
  }
  if (!m.report.empty() && !WriteParSheet(m.report, pages, cfg, error)) {
    std::fprintf(stderr, "slot-sim merge: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// slot-sim --report DIR: both level bands, every booster's page from each.
int reportMain(const SimOptions& o, const LevelConfig& cfg, const std::string& path) {
  std::vector<ParFigures> pages;
  std::string error;
  // The level asked for stands for its own band and a default for the other: level 5 gives 1 and
  // 5, level 2 gives 2 and 3. The low band comes first either way.
  for (int level : {o.level <= 2 ? o.level : 1, o.level > 2 ? o.level : 3}) {
    SimOptions b = o;
    b.level = level;
    ShardSums s;
    s.run = keyOf(b, cfg);
    s.shards = {1};
    s.plist = path;
    // Both bands are played with the same seed and number of spins, so their pages differ by the
    // level alone.
    s.totals = RunSession(paramsFor(cfg, b), b.spins, b.threads, b.seed,
                          b.fastRng ? RngKind::Fast : RngKind::Game);
    std::vector<ParFigures> p;
    if (!BuildParFigures(cfg, s, p, error)) {
      std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
      return 1;
    }
    pages.insert(pages.end(), p.begin(), p.end());
  }
  // The sheet is written once, after both bands have been played, so that its index can cover all
  // pages.
  if (!WriteParSheet(o.report, pages, cfg, error)) {
    std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
    return 1;
  }
  for (const ParFigures& f : pages)
    std::printf("%-40s exact %.4f %%, simulated %.4f +/- %.4f %%  %s/%s.html\n", f.title.c_str(),
                100 * f.total.exact, 100 * f.total.simulated, 100 * f.total.ci95, o.report.c_str(),
                f.stem.c_str());
  std::printf("index: %s/index.html\n", o.report.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The word merge counts only as the first argument. It is cut off, and the rest is parsed by
  // rules of its own.
  if (!args.empty() && args[0] == "merge") return mergeMain({args.begin() + 1, args.end()});
  SimOptions o;
  std::string error;
  if (!ParseSimOptions(args, o, error)) {
    std::fprintf(stderr, "slot-sim: %s\n%s", error.c_str(), SimUsage());
    return 2;
  }
  if (o.help) {
    std::printf("%s", SimUsage());
    return 0;
  }
  const std::string path = resourcePlist(o.plist);
  LevelConfig cfg;
  if (!LoadSimConfig(path, cfg, error)) {
    std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
    return 1;
  }
  // This check has to wait for the configuration, as the range of bet levels depends on the pay
  // table. It still exits with 2, like other wrong arguments.
  if (!CheckSimBetLevel(o.betLevel, cfg, error)) {
    std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
    return 2;
  }
  if (o.bench) return bench(cfg, o);
  if (!o.report.empty()) return reportMain(o, cfg, path);

  SessionTotals t;
  double secs = 0;
  // With zero spins nothing is played and the totals stay empty, which leaves a way to ask for the
  // exact figures alone.
  if (o.spins > 0) {
    const auto start = std::chrono::steady_clock::now();
    // Shards are numbered from 1 on the command line and from 0 in the engine, so shard 3 of 8 is
    // passed as index 2. The reports and the sums file keep the 1-based number.
    t = RunSession(paramsFor(cfg, o), o.spins, o.threads, o.seed,
                   o.fastRng ? RngKind::Fast : RngKind::Game, Shard{o.shardIndex - 1, o.shardCount});
    secs = seconds(start);
  }
  ShardsHeld sh{{o.shardIndex}, o.shardCount};
  // Without an output file a shard's JSON takes the place of the report, so stdout can be
  // redirected straight into a sums file. With one, the sums go to that file and the report is
  // printed as well.
  if (o.sharded || !o.out.empty()) {
    ShardSums s;
    s.run = keyOf(o, cfg);
    s.shards = sh.held;
    s.plist = path;
    s.totals = t;
    const std::string text = WriteShardJson(s);
    if (o.out.empty()) {  // a shard's sums are its output
      std::fputs(text.c_str(), stdout);
      return 0;
    }
    if (!writeFile(o.out, text, error)) {
      std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
      return 1;
    }
  }
  // The bet is the same ladder value that keyOf() stores, so a merge of the saved sums later works
  // with the same unit.
  report(o, ComputeFigures(t, static_cast<int>(LadderBet(o.betLevel))), t, secs, cfg, o.exact, sh);
  return 0;
}
