// slot-sim: plays the machine's rules a great many times and reports its maths
// (return to player by component, hit and feature rates, volatility), computes
// the exact return, and measures spins per second.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/Exact.h"
#include "slot/maths/Run.h"
#include "slot/maths/SimOptions.h"

using namespace slot;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

SessionParams paramsFor(const LevelConfig& cfg, const SimOptions& o) {
  return MakeSessionParams(cfg.pay, cfg.lines, o.level, o.betLevel, o.freeSpins, o.bonus,
                           o.booster);
}

const ExactReturn::Band& bandFor(const ExactReturn& x, int level) {
  return level > 2 ? x.high : x.low;
}

void printText(const SimOptions& o, const RunFigures& f, const SessionTotals& t, double secs,
               const ExactReturn* x) {
  std::printf("slot-sim: %llu paid spins, level %d, bet level %d (bet %lld), %d thread(s), seed %llu%s\n",
              static_cast<unsigned long long>(t.paidSpins), o.level, o.betLevel,
              static_cast<long long>(LadderBet(o.betLevel)), o.threads,
              static_cast<unsigned long long>(o.seed),
              o.fastRng ? ", rng fast (NOT the game's stream)" : ", rng game (std::mt19937)");
  std::printf("  free spins %s, bonus %s, booster %d\n", o.freeSpins ? "on" : "off",
              o.bonus ? "on" : "off", o.booster);
  std::printf("  %-22s %10s %12s\n", "", "RTP %", "95% CI +/-");
  std::printf("  %-22s %10.4f %12.4f\n", "line wins", 100 * f.lineRtp, 100 * f.lineCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "free-spin wins", 100 * f.freeSpinRtp, 100 * f.freeSpinCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "bonus wins", 100 * f.bonusRtp, 100 * f.bonusCi95);
  std::printf("  %-22s %10.4f %12.4f\n", "total", 100 * f.totalRtp, 100 * f.totalCi95);
  std::printf("  hit frequency            %.4f %%\n", 100 * f.hitFrequency);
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
    if (t.paidSpins > 0 && f.lineStdErr > 0) {
      const double z = (f.lineRtp - b.lineRtp * (o.booster ? BoosterMultiplier(o.booster) : 1)) / f.lineStdErr;
      std::printf("  simulated line RTP - exact = %+.3f standard errors (%s the 99 %% interval)\n", z,
                  std::fabs(z) <= 2.576 ? "inside" : "OUTSIDE");
      if (t.clampedWins)
        std::printf("  (the exact figures assume no spin total beyond 32 bits; %llu were cut here)\n",
                    static_cast<unsigned long long>(t.clampedWins));
    }
  }
}

void printJson(const SimOptions& o, const RunFigures& f, const SessionTotals& t, double secs,
               const ExactReturn* x) {
  std::printf("{\"spins\":%llu,\"level\":%d,\"betLevel\":%d,\"bet\":%lld,\"threads\":%d,\"seed\":%llu,",
              static_cast<unsigned long long>(t.paidSpins), o.level, o.betLevel,
              static_cast<long long>(LadderBet(o.betLevel)), o.threads,
              static_cast<unsigned long long>(o.seed));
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
  }
  std::printf("}\n");
}

// Paid spins per second (each with the free spins and the bonus game it
// triggers; all spins, free ones included, in brackets) on 1, 2, 4 and 8
// workers, each worker playing the same number of paid spins; the best of three
// runs counts, since the machine may be busy with other work.
int bench(const LevelConfig& cfg, const SimOptions& o) {
  const SessionParams p = paramsFor(cfg, o);
  const uint64_t perThread = o.spins >= 1000000 ? o.spins : 10000000;
  const unsigned hw = std::thread::hardware_concurrency();
  const int maxThreads = static_cast<int>(hw == 0 ? 1 : (hw < 8 ? hw : 8));
  std::printf("slot-sim bench: %llu paid spins per worker, level %d, bet level %d, %u hardware threads\n",
              static_cast<unsigned long long>(perThread), o.level, o.betLevel, hw);
  std::printf("  best of 3 runs; the machine may be shared, so these are lower bounds\n");
  std::vector<int> counts;
  for (int t = 1; t < maxThreads; t *= 2) counts.push_back(t);
  counts.push_back(maxThreads);
  for (RngKind rng : {RngKind::Game, RngKind::Fast}) {
    double single = 0;
    for (int t : counts) {
      double best = 0, bestAll = 0;
      for (int rep = 0; rep < 3; ++rep) {
        const auto start = std::chrono::steady_clock::now();
        const SessionTotals tot = RunSession(p, perThread * t, t, o.seed + rep, rng);
        const double secs = seconds(start);
        const double rate = tot.paidSpins / secs;
        if (rate > best) {
          best = rate;
          bestAll = (tot.paidSpins + tot.freeSpinsPlayed) / secs;
        }
      }
      if (t == 1) single = best;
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
    bestExact = secs < bestExact ? secs : bestExact;
    if (rep == 0) std::printf("  exact total RTP, levels 3+: %.4f %%\n", 100 * x.high.totalRtp);
  }
  std::printf("  exact computation: %.4f s\n", bestExact);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions o;
  std::string error;
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
    std::fprintf(stderr, "slot-sim: %s\n%s", error.c_str(), SimUsage());
    return 2;
  }
  if (o.help) {
    std::printf("%s", SimUsage());
    return 0;
  }
  const std::string path =
      o.plist.empty() ? engine::FileUtils::defaultResourceDir() + "/LevelInfo.plist" : o.plist;
  LevelConfig cfg;
  if (!LoadSimConfig(path, cfg, error)) {
    std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
    return 1;
  }
  if (!CheckSimBetLevel(o.betLevel, cfg, error)) {
    std::fprintf(stderr, "slot-sim: %s\n", error.c_str());
    return 2;
  }
  if (o.bench) return bench(cfg, o);

  SessionTotals t;
  double secs = 0;
  if (o.spins > 0) {
    const auto start = std::chrono::steady_clock::now();
    t = RunSession(paramsFor(cfg, o), o.spins, o.threads, o.seed,
                   o.fastRng ? RngKind::Fast : RngKind::Game);
    secs = seconds(start);
  }
  ExactReturn x;
  if (o.exact) x = ComputeExactReturn(cfg.pay, cfg.lines, o.betLevel);
  const RunFigures f = ComputeFigures(t, static_cast<int>(LadderBet(o.betLevel)));
  if (o.json)
    printJson(o, f, t, secs, o.exact ? &x : nullptr);
  else
    printText(o, f, t, secs, o.exact ? &x : nullptr);
  return 0;
}
