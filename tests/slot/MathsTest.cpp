/*
 * Compares two routes to the machine's return: exact enumeration through ComputeExactReturn, and
 * play through MakeSessionParams, RunSession and ComputeFigures. Seeds are fixed, so the
 * statistical checks give the same answer on each run. Further down come the uniformity of the
 * fast generator, the option parser, and the built slot-sim program and Python tuner, run as child
 * processes. Those process tests talk through exit codes, stderr and files, and skip themselves
 * when slot-sim has not been built.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "slot/config/LevelConfig.h"
#include "ShippedConfig.h"
#include "slot/maths/Exact.h"
#include "slot/maths/FastRng.h"
#include "slot/maths/Run.h"
#include "slot/maths/SimOptions.h"
#include "tests/support/ScratchDir.h"

using namespace slot;

namespace {

using slottest::shipped;

// |simulated - exact| within the 99 % interval of the simulation.
void expectInside99(double sim, double ci95, double exact, const char* what) {
  // A 95 % half-width is 1.96 standard errors, so this recovers one standard error, and 2.576 of
  // them make the 99 % half-width. A half-width of 0.0098 gives 0.005 and allows a gap of 0.01288.
  const double se = ci95 / 1.96;
  EXPECT_LE(std::fabs(sim - exact), 2.576 * se)
      << what << ": simulated " << sim << ", exact " << exact << ", standard error " << se;
}

TEST(Maths, SimulationAgreesWithTheExactReturnInBothLevelBands) {
  const LevelConfig& cfg = shipped();
  ASSERT_TRUE(cfg.ok());
  // Computed once at bet level 0; it holds separate figures for the low and high level bands, and
  // the cases below pick the band that fits their player level.
  const ExactReturn x = ComputeExactReturn(cfg.pay, cfg.lines, 0);
  struct Case {
    int level;
    const ExactReturn::Band* band;
  } cases[] = {{1, &x.low}, {3, &x.high}};
  for (const auto& c : cases)
    for (RngKind rng : {RngKind::Game, RngKind::Fast}) {
      // The level and bet level must match the band and the bet level of the exact figures, or the
      // two sides describe different machines.
      const SessionParams p = MakeSessionParams(cfg.pay, cfg.lines, c.level, 0);
      const SessionTotals t = RunSession(p, 2500000, 4, 20261222, rng);
      const RunFigures f = ComputeFigures(t, p.bet);
      SCOPED_TRACE(c.level);
      SCOPED_TRACE(rng == RngKind::Game ? "game stream" : "fast generator");
      expectInside99(f.lineRtp, f.lineCi95, c.band->lineRtp, "line");
      expectInside99(f.freeSpinRtp, f.freeSpinCi95, c.band->freeSpinRtp, "free spins");
      expectInside99(f.bonusRtp, f.bonusCi95, c.band->bonusRtp, "bonus");
      expectInside99(f.totalRtp, f.totalCi95, c.band->totalRtp, "total");
      // These shares come without a confidence interval, so they get fixed tolerances instead.
      EXPECT_NEAR(f.forcedLossShare, c.band->forcedShare, 0.003);
      EXPECT_NEAR(f.freeSpinTriggerRate, c.band->freeSpinTriggerRate, 0.001);
      EXPECT_NEAR(f.bonusRate, c.band->bonusRate, 0.001);
      // No win may have been cut to the coin range, since a cut would pull the simulated average
      // below the exact one.
      EXPECT_EQ(t.clampedWins, 0u);
    }
}

TEST(Maths, ForcedLossEnumerationAgreesWithSamplingOnAPayTableThatPaysThem) {
  // Runs of 1 pay here, so forced losses return something and their enumeration
  // (every reel-1 combination, reels 2..5 without its symbols) is exercised.
  PayTable pay;
  // With MinValue 1 the first reel's symbol always pays on a line, even when no later reel
  // continues the run.
  for (int n = 1; n <= 9; ++n) {
    pay.minValue[n] = 1;
    pay.prize[n][1] = n;
    pay.prize[n][2] = 10 * n;
    pay.prize[n][3] = 40;
  }
  pay.winPrize.fill(10);
  const std::vector<Payline>& lines = shipped().lines;
  const ExactReturn x = ComputeExactReturn(pay, lines, 2);
  // Guards the purpose of the test: if forced losses paid nothing here, the agreement below would
  // say nothing about their enumeration.
  EXPECT_GT(x.forcedLoss.lineWin, 0.0);
  // Level 7 belongs to the high band. The two trailing false arguments switch off free spins and
  // the bonus, which the zero returns below confirm.
  const SessionParams p = MakeSessionParams(pay, lines, 7, 2, false, false);
  const RunFigures f = ComputeFigures(RunSession(p, 400000, 4, 5, RngKind::Fast), p.bet);
  expectInside99(f.lineRtp, f.lineCi95, x.high.lineRtp, "line");
  EXPECT_DOUBLE_EQ(f.freeSpinRtp, 0.0);
  EXPECT_DOUBLE_EQ(f.bonusRtp, 0.0);
}

TEST(Maths, ExactDistributionsAreProperAndForcedLossesPayNothingOnTheShippedTable) {
  const LevelConfig& cfg = shipped();
  const ExactReturn x = ComputeExactReturn(cfg.pay, cfg.lines, 3);
  for (const OutcomeExpectation* o : {&x.regular, &x.regularInFree, &x.forcedLoss}) {
    double sum = 0;
    // The entries are the probabilities of the mutually exclusive free-spin reel counts, so they
    // have to add up to one.
    for (double v : o->freeReels) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  // Exact equality is intended. A forced loss keeps reel 1's symbols off the later reels, so a run
  // is never longer than 1, and the shipped table needs at least 2.
  EXPECT_EQ(x.forcedLoss.lineWin, 0.0);
  EXPECT_EQ(x.forcedLoss.bonusStart, 0.0);
  EXPECT_NEAR(x.forcedLoss.freeReels[3] + x.forcedLoss.freeReels[4] + x.forcedLoss.freeReels[5], 0.0, 0.0);
  // Three or more reels have probability zero during free spins, so free spins cannot start
  // further ones. The tolerance of 0.0 makes this an exact check.
  EXPECT_NEAR(x.regularInFree.freeReels[3] + x.regularInFree.freeReels[4] + x.regularInFree.freeReels[5], 0.0, 0.0);
  EXPECT_GT(x.regular.freeReels[3], 0.05);
  // Prizes are proportional to the bet at every reachable bet level (0..10).
  // Pricing the run probabilities at another level is computing there.
  for (int b : {0, 4, 9, 10}) {
    // y enumerates afresh at level b, while z only reprices the probabilities already held in x;
    // the two must agree.
    const ExactReturn y = ComputeExactReturn(cfg.pay, cfg.lines, b);
    const ExactReturn z = PriceExactReturn(x, cfg.pay, b);
    EXPECT_NEAR(y.high.totalRtp, x.high.totalRtp, 1e-12) << b;
    EXPECT_NEAR(y.low.totalRtp, x.low.totalRtp, 1e-12) << b;
    EXPECT_NEAR(z.high.totalRtp, y.high.totalRtp, 1e-15) << b;
    // The line win is an amount that grows with the bet, so its tolerance is relative; the returns
    // above are ratios and can use a fixed one.
    EXPECT_NEAR(z.regular.lineWin, y.regular.lineWin, 1e-9 * y.regular.lineWin) << b;
  }
  // The tuned return at levels 3 and above.
  EXPECT_GE(x.high.totalRtp, 0.94);
  EXPECT_LE(x.high.totalRtp, 0.97);
}

TEST(Maths, SameSeedGivesTheSameFiguresOnAnyNumberOfThreads) {
  const LevelConfig& cfg = shipped();
  const SessionParams p = MakeSessionParams(cfg.pay, cfg.lines, 3, 1);
  // Three chunks, the last one short, on 3, 2 and 1 workers.
  const uint64_t spins = 2 * kSessionChunk + 1001;
  for (RngKind rng : {RngKind::Game, RngKind::Fast}) {
    const SessionTotals a = RunSession(p, spins, 3, 99, rng);
    const SessionTotals b = RunSession(p, spins, 2, 99, rng);
    const SessionTotals d = RunSession(p, spins, 1, 99, rng);
    // The same run with another seed, needed to show at the end that the seed really matters and
    // the equal figures are not constant.
    const SessionTotals c = RunSession(p, spins, 3, 100, rng);
    EXPECT_EQ(a.paidSpins, spins);
    // Two full chunks and the 1001 spins left over make three sessions, whatever the number of
    // workers.
    EXPECT_EQ(a.sessions, 3u);
    for (const SessionTotals* x : {&b, &d}) {
      EXPECT_EQ(a.total.sum, x->total.sum);
      EXPECT_TRUE(a.total.sumSq == x->total.sumSq);
      EXPECT_EQ(a.line.sum, x->line.sum);
      EXPECT_EQ(a.freeSpinsPlayed, x->freeSpinsPlayed);
      EXPECT_EQ(a.forcedLosses, x->forcedLosses);
      EXPECT_EQ(a.bonusGames, x->bonusGames);
      EXPECT_EQ(a.largestWin, x->largestWin);
    }
    EXPECT_NE(a.total.sum, c.total.sum);
  }
}

// The fast generator's own bounded draw: in range, every value equally often
// (within 5 standard deviations), one at a time and from its draw source (four
// per output); RepeteNumberDelete's redraw and the source's draw without three
// symbols never give an excluded symbol and give the others equally often.
TEST(FastRng, BoundedDrawsAreUniformOneAtATimeAndFromTheDrawSource) {
  // The set includes a range that crosses zero, a range with a single value, and one of 65538
  // values, slightly more than 16 bits can tell apart.
  struct Range {
    int a, b;
  } ranges[] = {{1, 5}, {1, 9}, {1, 10}, {1, 12}, {-3, 3}, {7, 7}, {0, 65535 + 2}};
  constexpr int kPerValue = 20000;
  FastRng g(42);
  for (const auto& r : ranges) {
    FastRng::closed_distribution d(r.a, r.b);
    const int n = r.b - r.a + 1;
    if (n > 64) {  // wide ranges: the bounds only
      for (int i = 0; i < 100000; ++i) {
        const int v = d(g);
        ASSERT_TRUE(v >= r.a && v <= r.b) << v;
      }
      // A range this wide cannot be served from a quarter of a generator output, so it has to
      // report that it does not fit.
      EXPECT_FALSE(d.fitsPiece());
      continue;
    }
    ASSERT_TRUE(d.fitsPiece());
    std::vector<int> single(n), several(n);
    for (int i = 0; i < n * kPerValue; ++i) {
      const int v = d(g);
      ASSERT_TRUE(v >= r.a && v <= r.b) << v;
      ++single[v - r.a];
    }
    // Drawn from the same generator after the single draws, so the two counts come from different
    // stretches of its stream.
    FastRng::draw_source src(g);
    for (int i = 0; i < n * kPerValue; ++i) {
      int x;
      src.draw(d, &x, 1);
      ASSERT_TRUE(x >= r.a && x <= r.b) << x;
      ++several[x - r.a];
    }
    // Spread of a binomial count with kPerValue expected hits. For n = 5 it is sqrt(20000 * 0.8),
    // about 126, so a count may be off by some 632. For n = 1 it is 0 and the count must be exact.
    const double sd = std::sqrt(kPerValue * (1.0 - 1.0 / n));
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(single[k], kPerValue, 5 * sd) << r.a << ".." << r.b << " value " << r.a + k;
      EXPECT_NEAR(several[k], kPerValue, 5 * sd) << r.a << ".." << r.b << " value " << r.a + k;
    }
  }
  // a, b and c are the excluded symbols and low..high is the range. {3, 3, 3} repeats one symbol
  // and so removes just one value, and {1, 2, 3} from 1..4 leaves only the 4.
  struct Exclusion {
    int a, b, c, low, high;
  } exclusions[] = {{2, 5, 9, 1, 9}, {3, 3, 3, 1, 12}, {1, 2, 3, 1, 4}, {40, 41, 42, 38, 44}};
  for (const auto& e : exclusions) {
    std::vector<int> count(static_cast<size_t>(e.high - e.low + 1)), fromSource(count.size());
    int allowed = 0;
    // Counted value by value rather than as the range less three, so repeated exclusions are not
    // subtracted twice.
    for (int v = e.low; v <= e.high; ++v) allowed += (v != e.a && v != e.b && v != e.c);
    Grid o{};
    FastRng::draw_source src(g);
    const FastRng::closed_distribution d(e.low, e.high);
    auto ok = [&](int v) { return v >= e.low && v <= e.high && v != e.a && v != e.b && v != e.c; };
    for (int i = 0; i < allowed * kPerValue; ++i) {
      // The redraw leaves its result in the grid cell named by the 2 and the 1 in the call, which
      // is read back on the next line.
      RepeteNumberDelete(o, e.a, e.b, e.c, e.low, e.high, 2, 1, g);
      const int v = o[2][1];
      ASSERT_TRUE(ok(v)) << v;
      ++count[static_cast<size_t>(v - e.low)];
      int w;
      src.excluding(d, e.a, e.b, e.c).draw(&w, 1);
      ASSERT_TRUE(ok(w)) << w;
      ++fromSource[static_cast<size_t>(w - e.low)];
    }
    const double sd = std::sqrt(kPerValue * (1.0 - 1.0 / allowed));
    for (int v = e.low; v <= e.high; ++v) {
      // Excluded values were already ruled out by ok() at each draw, and comparing their zero
      // counts with kPerValue would fail.
      if (v == e.a || v == e.b || v == e.c) continue;
      EXPECT_NEAR(count[static_cast<size_t>(v - e.low)], kPerValue, 5 * sd) << "value " << v;
      EXPECT_NEAR(fromSource[static_cast<size_t>(v - e.low)], kPerValue, 5 * sd) << "value " << v;
    }
  }
}

TEST(SimOptions, GoodAndBadArguments) {
  SimOptions o;
  std::string err;
  ASSERT_TRUE(ParseSimOptions({"--spins", "500", "--threads", "8", "--seed", "7", "--level", "2",
                               "--bet-level", "24", "--free-spins", "off", "--bonus", "on",
                               "--booster", "4", "--json", "--rng", "fast", "--plist", "x.plist",
                               "--exact"},
                              o, err))
      << err;
  EXPECT_EQ(o.spins, 500u);
  EXPECT_EQ(o.threads, 8);
  EXPECT_EQ(o.level, 2);
  // 24 passes the parser, which knows only the general limit. The tighter limit of the pay table
  // in use is applied later by the tool, as the case with 11 further down shows.
  EXPECT_EQ(o.betLevel, 24);
  EXPECT_FALSE(o.freeSpins);
  EXPECT_EQ(o.booster, 4);
  EXPECT_TRUE(o.fastRng && o.json && o.exact);
  EXPECT_EQ(o.plist, "x.plist");

  // Covers signs, trailing letters, missing values, numbers just outside the limits and unknown
  // words. The long seed has twenty nines, more than 64 bits can hold.
  const std::vector<std::vector<std::string>> bad = {
      {"--spins", "-5"},     {"--spins", "12x"},     {"--spins"},
      {"--threads", "0"},    {"--threads", "999"},   {"--level", "0"},
      {"--bet-level", "51"}, {"--bet-level", "-1"},  {"--booster", "5"},
      {"--bonus", "maybe"},  {"--rng", "quantum"},   {"--plist", ""},
      {"--frobnicate"},      {"--spins", "0"},       {"--seed", "99999999999999999999"},
  };
  for (const auto& args : bad) {
    SimOptions x;
    std::string e;
    EXPECT_FALSE(ParseSimOptions(args, x, e)) << args[0];
    EXPECT_FALSE(e.empty()) << args[0];
  }
}

// Runs a program (argv, no shell; found on PATH unless it has a slash) and
// returns its exit status and stderr; stdout goes to `outFile` ("" = nowhere).
// -1: the program is not there.
int runProgram(const std::string& bin, const std::vector<std::string>& args, std::string& err,
               const std::string& outFile = "") {
  // Carries the child's stderr to the parent. The text is appended to err, so a caller that reuses
  // the string still has the earlier output in it.
  int fds[2];
  if (pipe(fds) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    // Descriptor 2 now leads into the pipe and descriptor 1 goes to the chosen file; both survive
    // the exec.
    dup2(fds[1], 2);
    const int sink = outFile.empty() ? open("/dev/null", O_WRONLY)
                                     : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sink >= 0) dup2(sink, 1);
    close(fds[0]);
    std::vector<char*> argv;
    // execvp wants a null-terminated array of non-const pointers. They point into bin and args,
    // which stay alive until the program image is replaced.
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(bin.c_str(), argv.data());
    // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers inherited
    // from the test process, which would otherwise run or be written twice.
    _exit(127);
  }
  // The parent has to drop its own write end, or the read loop would never see the end of the
  // stream.
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waits only after the pipe has been drained; a child with more stderr than the pipe holds would
  // otherwise block while the parent waits for it.
  waitpid(pid, &status, 0);
  // 127 is the child's own sign that the exec failed, though a program that itself exits with 127
  // looks the same. Death by a signal gives -3.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

const std::string& simBinary() {
  static const std::string bin = std::string(MG_BINARY_DIR) + "/tools/slot-sim/slot-sim";
  return bin;
}

// The built simulator.
int runSim(const std::vector<std::string>& args, std::string& err, const std::string& outFile = "") {
  // Checked before forking, so that -1 tells the caller to skip the test rather than fail it.
  if (access(simBinary().c_str(), X_OK) != 0) return -1;
  return runProgram(simBinary(), args, err, outFile);
}

TEST(SimTool, BadInputIsReportedWithANonZeroExit) {
  const std::string broken = std::string(MG_BINARY_DIR) + "/broken_sim.plist";
  FILE* f = std::fopen(broken.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Cut off after a key with no value and with nothing closed, so it is neither a usable plist nor
  // JSON for the merge case.
  std::fputs("<plist><dict><key>LineValue</key>", f);
  std::fclose(f);
  // Status 2 stands for arguments the tool rejects and 1 for a file it cannot use. Bet level 60
  // breaks the general limit, while 11 breaks only the one of this pay table.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--plist", std::string(MG_BINARY_DIR) + "/no_such.plist"}, 1, "cannot use"},
      {{"--plist", broken}, 1, "cannot use"},
      {{"--bet-level", "60"}, 2, "--bet-level must be"},
      {{"--bet-level", "11"}, 2, "--bet-level must be from 0 to 10 for this pay table"},
      {{"--report", "x", "--booster", "2"}, 2, "leave out --booster"},
      {{"--shard", "4/3"}, 2, "--shard must be K/N"},
      {{"merge"}, 2, "merge needs the sums files"},
      {{"merge", std::string(MG_BINARY_DIR) + "/no_such.json"}, 1, "cannot open it"},
      {{"merge", broken}, 1, "is not JSON"},
      {{"--threads", "abc"}, 2, "--threads must be"},
      {{"--spins", "100", "--plist", std::string(MG_SOURCE_DIR) + "/resources/LevelInfo.plist"}, 0, ""},
  };
  for (const auto& c : cases) {
    std::string err;
    const int status = runSim(c.args, err);
    if (status == -1) GTEST_SKIP() << "slot-sim is not built";
    EXPECT_EQ(status, c.status) << c.args[0] << ": " << err;
    // The empty message of the good case is found in any text, so that row checks the exit status
    // alone.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  std::remove(broken.c_str());
}

// Shards played by separate runs of the tool and merged report what one run reports.
TEST(SimTool, ShardFilesMergeIntoTheFiguresOfOneRun) {
  mgtest::ScratchDir dir("shards");
  const std::vector<std::string> run = {"--spins", "70000", "--seed", "12", "--level", "1",
                                        "--bet-level", "3", "--json"};
  std::string err;
  // Adds arguments to the common run, so the whole run and its shards cannot differ in spins,
  // seed, level or bet level.
  auto with = [&run](std::vector<std::string> more) {
    std::vector<std::string> a = run;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  const int whole = runSim(with({"--threads", "3"}), err, dir.file("whole.json"));
  if (whole == -1) GTEST_SKIP() << "slot-sim is not built";
  ASSERT_EQ(whole, 0) << err;
  std::vector<std::string> merge = {"merge", "--json"};
  // The shards are made and handed to merge from last to first, so the result must not depend on
  // the order of the files.
  for (int k = 3; k >= 1; --k) {
    const std::string file = dir.file("shard" + std::to_string(k) + ".json");
    ASSERT_EQ(runSim(with({"--shard", std::to_string(k) + "/3", "--out", file}), err), 0) << err;
    merge.push_back(file);
  }
  ASSERT_EQ(runSim(merge, err, dir.file("merged.json")), 0) << err;
  auto figures = [&dir](const std::string& name) {
    std::ifstream in(dir.file(name));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything but how and where it ran.
    for (const char* key : {"\"threads\":", "\"seconds\":", "\"shards\":", "\"shardsHeld\":"}) {
      const size_t at = text.find(key);
      if (at == std::string::npos) continue;
      // Finds where the value ends. An array is skipped up to its closing bracket first, because
      // its own commas would end the search too early; other values end at the next comma or
      // brace. One following comma goes too, so "threads":3,"x":1 becomes "x":1, while a closing
      // brace stays.
      size_t end = text.find_first_of(",}", text[at + std::strlen(key)] == '[' ? text.find(']', at) : at);
      text.erase(at, end - at + (text[end] == ',' ? 1 : 0));
    }
    return text;
  };
  const std::string a = figures("whole.json"), b = figures("merged.json");
  // Two outputs that could not be read would both be empty and would compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // Files of two runs are reported run by run, an incomplete one named as such.
  ASSERT_EQ(runSim({"--spins", "1000", "--seed", "13", "--out", dir.file("other.json")}, err), 0) << err;
  // Clears what earlier runs appended, so the message looked for below can only come from this
  // merge.
  err.clear();
  // An incomplete run is not an error: the exit status stays 0, the notice goes to stderr, and the
  // figures of both seeds go to the output file.
  EXPECT_EQ(runSim({"merge", dir.file("shard1.json"), dir.file("other.json")}, err,
                   dir.file("two.txt")), 0);
  EXPECT_NE(err.find("holds shards 1 of 3, not the whole run"), std::string::npos) << err;
  std::ifstream in(dir.file("two.txt"));
  const std::string two((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(two.find("seed 12"), std::string::npos) << two;
  EXPECT_NE(two.find("seed 13"), std::string::npos) << two;
}

// The tuner's table meets its target by the exact method, keeps the shipped
// table's shape, and the simulator agrees with it.
TEST(Tuner, MeetsTheTargetByTheExactMethodAndKeepsTheTablesShape) {
  // Checked by hand because the first program started is python3, not the simulator, whose path is
  // passed on to the script.
  if (access(simBinary().c_str(), X_OK) != 0) GTEST_SKIP() << "slot-sim is not built";
  mgtest::ScratchDir dir("tuner");
  std::string err;
  const int status = runProgram("python3",
                                {std::string(MG_SOURCE_DIR) + "/tools/slot-sim/make_levelinfo.py",
                                 "--target", "96.0", "--sim", simBinary(), "--out",
                                 dir.file("tuned.plist")},
                                err);
  ASSERT_EQ(status, 0) << err;
  const LevelConfig tuned = LevelConfig::loadFile(dir.file("tuned.plist"));
  ASSERT_TRUE(tuned.ok());
  const ExactReturn x = ComputeExactReturn(tuned.pay, tuned.lines, 0);
  // Level band 3 and above must land within 0.05 percentage points of the requested 96 %.
  EXPECT_NEAR(x.high.totalRtp, 0.96, 0.0005);
  const PayTable& was = shipped().pay;
  const PayTable& now = tuned.pay;
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(now.minValue[n], was.minValue[n]) << n;
    // Starts at the shortest paying run; shorter ones have no prize to compare.
    for (int c = was.minValue[n]; c <= 5; ++c) {
      EXPECT_GE(now.prize[n][c], 1) << n << " " << c;
      // A longer run must pay strictly more. The shortest has no paying predecessor, so it is left
      // out.
      if (c > was.minValue[n]) {
        EXPECT_GT(now.prize[n][c], now.prize[n][c - 1]) << n << " " << c;
      }
      // The order between neighbouring symbols has a meaning only at run lengths where the symbol
      // below also pays.
      if (n > 1 && now.minValue[n - 1] <= c) {
        // The same order between symbols as the shipped table: less, as much, or more.
        const int before = (was.prize[n][c] > was.prize[n - 1][c]) - (was.prize[n][c] < was.prize[n - 1][c]);
        // The difference of the two comparisons is the sign: 1 for more, 0 for equal, -1 for less.
        // Prizes may therefore change in size as long as no pair swaps or becomes equal.
        const int after = (now.prize[n][c] > now.prize[n - 1][c]) - (now.prize[n][c] < now.prize[n - 1][c]);
        EXPECT_EQ(after, before) << n << " " << c;
      }
    }
  }
  const SessionParams p = MakeSessionParams(tuned.pay, tuned.lines, 3, 0);
  // Plays the tuned table with the fast generator at level 3, the band the target was set for.
  const RunFigures f = ComputeFigures(RunSession(p, 1000000, 4, 96, RngKind::Fast), p.bet);
  expectInside99(f.totalRtp, f.totalCi95, x.high.totalRtp, "total");
  // A target the lucky card alone passes is refused.
  EXPECT_EQ(runProgram("python3",
                       {std::string(MG_SOURCE_DIR) + "/tools/slot-sim/make_levelinfo.py", "--target",
                        "40", "--sim", simBinary(), "--out", dir.file("no.plist")},
                       err),
            1);
  EXPECT_NE(err.find("cannot be met by line prizes"), std::string::npos) << err;
}

TEST(SimTool, LoadSimConfigRefusesIncompleteFiles) {
  LevelConfig cfg;
  std::string err;
  EXPECT_TRUE(LoadSimConfig(std::string(MG_SOURCE_DIR) + "/resources/LevelInfo.plist", cfg, err));
  EXPECT_EQ(cfg.lineTotal(), 9);
  // Reuses cfg and err from the successful load, so the failure must show in the return value and
  // the message and not in an empty configuration.
  EXPECT_FALSE(LoadSimConfig(std::string(MG_BINARY_DIR) + "/missing.plist", cfg, err));
  EXPECT_NE(err.find("cannot use"), std::string::npos);
}

}  // namespace
