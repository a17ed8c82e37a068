/*
 * Checks that a simulation split into shards adds up to the same sums as one whole run, and that
 * the PAR pages built from those sums are right. Most tests follow one path: MakeSessionParams
 * sets up a session on the shipped level table, RunSession plays it, the totals go into a
 * ShardSums with a RunKey from keyFor, and BuildParFigures turns that into pages. The key must
 * describe the run that was really played, because merging and page building both compare it and
 * refuse a mismatch. Seeds are fixed, so every figure checked here is repeatable.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "slot/config/LevelConfig.h"
#include "ShippedConfig.h"
#include "slot/maths/Exact.h"
#include "slot/maths/ParSheet.h"
#include "slot/maths/Run.h"
#include "slot/maths/ShardFile.h"
#include "tests/support/ScratchDir.h"

using namespace slot;

namespace {

using slottest::shipped;

// The fingerprint is taken from shipped(), so p must have been made from that same table. The
// thread-like third argument of RunSession has no place in the key, since the sums must not depend
// on it.
RunKey keyFor(const SessionParams& p, uint64_t spins, uint64_t shards, uint64_t seed, bool fast) {
  RunKey k;
  k.seed = seed;
  k.spins = spins;
  k.shards = shards;
  k.fastRng = fast;
  k.level = p.gameLevel;
  k.betLevel = p.betLevel;
  k.bet = p.bet;
  k.booster = p.boosterKind;
  k.chunk = kSessionChunk;
  k.machine = MachineFingerprint(shipped());
  return k;
}

// Shard k of n as its file would hold it, read back from its JSON text.
ShardSums shardFile(const SessionParams& p, uint64_t spins, uint64_t k, uint64_t n, uint64_t seed,
                    RngKind rng) {
  ShardSums s;
  s.run = keyFor(p, spins, n, seed, rng == RngKind::Fast);
  // Shards are numbered from 1 in the file but from 0 in the Shard passed to RunSession: k = 1 of
  // n = 3 is played as Shard{0, 3}.
  s.shards = {k};
  s.plist = "LevelInfo.plist";
  s.totals = RunSession(p, spins, 3, seed, rng, Shard{k - 1, n});
  ShardSums back;
  std::string error;
  EXPECT_TRUE(ReadShardJson(WriteShardJson(s), back, error)) << error;
  // The sums are compared after a trip through JSON text, so a value rounded on writing or reading
  // shows up here and not later as a puzzling merge difference.
  EXPECT_TRUE(back.totals == s.totals) << "the JSON holds every sum exactly";
  return back;
}

TEST(Shards, MergedShardsEqualTheRunOnOneMachine) {
  const SessionParams p = MakeSessionParams(shipped().pay, shipped().lines, 3, 2);
  // Ten chunks, the last one short: every shard of 8 plays at least one.
  const uint64_t spins = 9 * kSessionChunk + 777;
  for (RngKind rng : {RngKind::Game, RngKind::Fast}) {
    // The third argument is 4 here and 3 in shardFile; the totals must come out equal all the
    // same.
    const SessionTotals whole = RunSession(p, spins, 4, 31, rng);
    ASSERT_EQ(whole.paidSpins, spins);
    for (uint64_t n : {1u, 3u, 8u}) {
      SCOPED_TRACE(n);
      std::vector<ShardSums> files;
      for (uint64_t k = 1; k <= n; ++k) files.push_back(shardFile(p, spins, k, n, 31, rng));
      // Any order of merging gives the same sums.
      std::reverse(files.begin(), files.end());
      ShardSums merged = files.front();
      std::string error;
      // With n = 1 this loop does not run, and the single file must already count as complete.
      for (size_t i = 1; i < files.size(); ++i) ASSERT_TRUE(MergeShardSums(merged, files[i], error)) << error;
      EXPECT_TRUE(merged.complete());
      EXPECT_TRUE(merged.totals == whole);
      // For n = 3 the files are merged as 3, 2, 1, so finding 1 in front and n at the back shows
      // that the merge keeps the list of shards in ascending order.
      EXPECT_EQ(merged.shards.front(), 1u);
      EXPECT_EQ(merged.shards.back(), n);
    }
  }
}

// Block b covers the chunks from ConvergenceBlockEnd(b - 1) up to, but not including,
// ConvergenceBlockEnd(b). Chunk 9, for example, lies in block 8, because block 7 ends at 8 and
// block 8 at 10. The two assertions together leave no gap and no overlap between neighbouring
// blocks.
TEST(Shards, ConvergenceStretchesAreTheSameForAnyChunk) {
  for (uint64_t c = 0; c < 5000; ++c) {
    const size_t b = ConvergenceBlock(c);
    ASSERT_GT(ConvergenceBlockEnd(b), c) << c;
    if (b > 0) {
      ASSERT_LE(ConvergenceBlockEnd(b - 1), c) << c;
    }
  }
  EXPECT_EQ(ConvergenceBlockEnd(7), 8u);
  EXPECT_EQ(ConvergenceBlockEnd(8), 10u);
  EXPECT_EQ(ConvergenceBlockEnd(12), 20u);
  // Blocks grow wider as the run gets longer, so even chunk 2^40, about 1.1 million million, needs
  // fewer than 200 of them.
  EXPECT_LT(ConvergenceBlock(uint64_t{1} << 40), 200u);
}

TEST(Shards, BrokenOrForeignFilesAreRefusedWithTheReason) {
  const SessionParams p = MakeSessionParams(shipped().pay, shipped().lines, 3, 0);
  const ShardSums one = shardFile(p, 40000, 1, 2, 7, RngKind::Fast);
  const ShardSums two = shardFile(p, 40000, 2, 2, 7, RngKind::Fast);
  const std::string good = WriteShardJson(one);
  // Replaces only the first occurrence in the good text. The expectation catches a change in the
  // writer's spacing or names, which would otherwise leave the text unedited; the guard after it
  // is needed because replace throws at npos.
  auto edited = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // Each text has one fault, and the message is the part of the error that must name it. The
  // "paidSpins" edit puts a digit 1 before the count, so 20000 would become 120000: still a valid
  // number, and refused only because it disagrees with the other sums.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "is not JSON"},
      {"[1, 2]", "is not a JSON object"},
      {good.substr(0, good.size() / 2), "is not JSON"},
      {edited("\"slot-sim sums\"", "\"par\""), "is not a slot-sim sums file"},
      {edited("\"version\": 1", "\"version\": 2"), "this slot-sim reads version 1"},
      {edited("\"seed\": 7", "\"seeds\": 7"), "has no \"seed\""},
      {edited("\"rng\": \"fast\"", "\"rng\": \"quantum\""), "\"rng\" must be"},
      {edited("\"shardsHeld\": [1]", "\"shardsHeld\": [3]"), "holds shard 3 of a run of 2"},
      {edited("\"shardsHeld\": [1]", "\"shardsHeld\": []"), "holds no shard"},
      {edited("\"booster\": 0", "\"booster\": -1"), "\"booster\" must be"},
      {edited("\"sumSq\": \"", "\"sumSq\": \"x"), "sumSq\" must be a whole number"},
      {edited("\"paidSpins\": ", "\"paidSpins\": 1"), "do not hold together"},
      {edited("\"cardTotals\": [", "\"cardTotals\": [5,"), "must hold 91 entries"},
      {edited("\"blocks\": [[", "\"blocks\": [[\"a\", 1], ["), "[spins, sum] pairs"},
  };
  for (const auto& c : cases) {
    ShardSums s;
    std::string error;
    EXPECT_FALSE(ReadShardJson(c.text, s, error)) << c.message;
    // Checking the reason as well as the refusal makes sure that a text fails for its own fault
    // and not for an earlier, unrelated one.
    EXPECT_NE(error.find(c.message), std::string::npos) << "expected \"" << c.message << "\", got: " << error;
  }

  // Merges that would not give one run's figures.
  std::string error;
  ShardSums a = one;
  EXPECT_FALSE(MergeShardSums(a, one, error));
  EXPECT_NE(error.find("shard 1 of 2 is given twice"), std::string::npos) << error;
  ShardSums other = two;
  // Shard 2 would fit beside shard 1, so the seed, 8 against 7, is the only ground for refusal.
  other.run.seed = 8;
  EXPECT_FALSE(MergeShardSums(a, other, error));
  EXPECT_NE(error.find("not shards of the same run"), std::string::npos) << error;
  ShardSums huge = two;
  // Any sum above 5 in the other shard would carry the total past INT64_MAX, so the merge has to
  // detect this before it stores anything.
  huge.totals.total.sum = INT64_MAX - 5;
  EXPECT_FALSE(MergeShardSums(a, huge, error));
  EXPECT_NE(error.find("pass the range"), std::string::npos) << error;
  EXPECT_TRUE(a.totals == one.totals) << "a refused merge changes nothing";
  // This also shows that the refused merge of huge left no trace in the list of shards: had shard
  // 2 been noted then, it would now be given twice.
  EXPECT_TRUE(MergeShardSums(a, two, error)) << error;
  EXPECT_TRUE(a.complete());
}

// Reads a PAR page's JSON.
rapidjson::Document parJson(const ParFigures& f) {
  rapidjson::Document d;
  const std::string text = ParJson(f);
  // RapidJSON's default number parsing may be off in the last bits. Full precision rounds
  // correctly, which the tests need when they compare doubles with EXPECT_EQ. Parse copies the
  // strings it keeps, so the document outlives text.
  d.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
  EXPECT_FALSE(d.HasParseError());
  return d;
}

TEST(ParSheet, ExactFiguresAreTheExactMethodsAndSimulatedOnesLieInTheirIntervals) {
  const LevelConfig& cfg = shipped();
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    const SessionParams p = MakeSessionParams(cfg.pay, cfg.lines, level, 4);
    ShardSums s;
    s.run = keyFor(p, 600000, 1, 20261222, false);
    s.shards = {1};
    s.plist = "LevelInfo.plist";
    s.totals = RunSession(p, s.run.spins, 4, s.run.seed, RngKind::Game);
    std::vector<ParFigures> pages;
    std::string error;
    ASSERT_TRUE(BuildParFigures(cfg, s, pages, error)) << error;
    ASSERT_EQ(pages.size(), 5u);
    const ExactReturn x = ComputeExactReturn(cfg.pay, cfg.lines, 4);
    // Level 1 is checked against the low band and level 3 against the high one, so both sides of
    // the choice are covered.
    const ExactReturn::Band& band = level > 2 ? x.high : x.low;
    const rapidjson::Document d = parJson(pages[0]);
    EXPECT_EQ(d["return"]["line"]["exact"].GetDouble(), band.lineRtp);
    EXPECT_EQ(d["return"]["freeSpins"]["exact"].GetDouble(), band.freeSpinRtp);
    EXPECT_EQ(d["return"]["luckyCard"]["exact"].GetDouble(), band.bonusRtp);
    EXPECT_EQ(d["return"]["total"]["exact"].GetDouble(), band.totalRtp);
    EXPECT_EQ(d["freeSpinsPerAwardExact"].GetDouble(), band.meanFreeSpinsPerTrigger);
    EXPECT_EQ(d["luckyGamesExact"].GetDouble(), band.bonusRate);
    // 2.576 is the two-sided 99% limit of the normal distribution. A change to the order of random
    // draws gives new z values, and one of them may then fall outside by chance alone.
    for (const char* c : {"line", "freeSpins", "luckyCard", "total"})
      EXPECT_LE(std::fabs(d["return"][c]["z"].GetDouble()), 2.576) << c;
    // The run shares add up to the components they split.
    double line = 0, free = 0;
    for (const ParRunShare& r : pages[0].runs) line += r.lineRtp, free += r.freeSpinRtp;
    // Adding many doubles rounds a little, hence a tolerance here where the figures above must be
    // equal.
    EXPECT_NEAR(line, band.lineRtp, 1e-12);
    EXPECT_NEAR(free, band.freeSpinRtp, 1e-12);
    // Every bet level the game offers (0..10) returns the same.
    ASSERT_EQ(pages[0].ladderRtp.size(), 11u);
    for (double r : pages[0].ladderRtp) EXPECT_NEAR(r, band.totalRtp, 1e-12);
    uint64_t binned = 0;
    for (uint64_t n : pages[0].winBins) binned += n;
    // Losing spins need a bin too, or the bins would add up to less than the paid spins.
    EXPECT_EQ(binned, s.totals.paidSpins);
    EXPECT_EQ(pages[0].convergenceSpins.back(), static_cast<double>(s.totals.paidSpins));
    // The last convergence point covers the whole run, so its return must agree with the simulated
    // total.
    EXPECT_NEAR(pages[0].convergenceRtp.back(), pages[0].total.simulated, 1e-12);
  }
}

// The x10 page of a run without a booster is the run with the x10 booster engaged.
TEST(ParSheet, ABoosterPageIsTheRunWithThatBoosterEngaged) {
  const LevelConfig& cfg = shipped();
  const int top = 10;
  const SessionParams plain = MakeSessionParams(cfg.pay, cfg.lines, 3, top);
  const SessionParams boosted = MakeSessionParams(cfg.pay, cfg.lines, 3, top, true, true, 4);
  ShardSums a, b;
  a.run = keyFor(plain, 150000, 1, 3, true);
  b.run = keyFor(boosted, 150000, 1, 3, true);
  a.shards = b.shards = {1};
  // Both runs share seed, spin count and generator. Engaging the booster must not change what is
  // drawn, or the equal figures below could not hold.
  a.totals = RunSession(plain, 150000, 2, 3, RngKind::Fast);
  b.totals = RunSession(boosted, 150000, 2, 3, RngKind::Fast);
  // A win cut short in the boosted run could not be worked out from the plain run's sums, so the
  // comparison needs this count to be zero.
  EXPECT_EQ(b.totals.clampedWins, 0u) << "the top bet cuts nothing, even at x10";
  std::vector<ParFigures> derived, direct;
  std::string error;
  ASSERT_TRUE(BuildParFigures(cfg, a, derived, error)) << error;
  ASSERT_TRUE(BuildParFigures(cfg, b, direct, error)) << error;
  ASSERT_EQ(derived.size(), 5u);
  // A run without a booster gives five pages, while a run with one engaged gives only its own.
  ASSERT_EQ(direct.size(), 1u);
  const ParFigures& x = derived[4];
  const ParFigures& y = direct[0];
  EXPECT_TRUE(x.derived);
  EXPECT_EQ(x.stem, y.stem);
  // Compared without tolerance: deriving the page must give the same doubles as playing it.
  EXPECT_EQ(x.total.simulated, y.total.simulated);
  EXPECT_EQ(x.total.ci95, y.total.ci95);
  EXPECT_EQ(x.total.exact, y.total.exact);
  EXPECT_EQ(x.largestWinBets, y.largestWinBets);
  EXPECT_EQ(x.winBins, y.winBins);
  EXPECT_EQ(x.convergenceRtp, y.convergenceRtp);
}

TEST(ParSheet, PagesAreSelfContainedWithLabelledChartsAndTheSameFiguresInEveryFormat) {
  const LevelConfig& cfg = shipped();
  const SessionParams p = MakeSessionParams(cfg.pay, cfg.lines, 3, 0);
  ShardSums s;
  s.run = keyFor(p, 50000, 1, 9, true);
  s.shards = {1};
  // The angle brackets are there to show up as &lt; and &gt; in the HTML.
  s.plist = "<LevelInfo>.plist";
  s.totals = RunSession(p, 50000, 2, 9, RngKind::Fast);
  std::vector<ParFigures> pages;
  std::string error;
  ASSERT_TRUE(BuildParFigures(cfg, s, pages, error)) << error;
  mgtest::ScratchDir dir("par");
  ASSERT_TRUE(WriteParSheet(dir.file("sheet"), pages, cfg, error)) << error;
  // A file that cannot be opened reads as an empty string, which the searches for expected text
  // then report.
  auto read = [&dir](const std::string& name) {
    std::ifstream in(dir.file("sheet/" + name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::string index = read("index.html");
  for (const ParFigures& f : pages) {
    SCOPED_TRACE(f.stem);
    EXPECT_NE(index.find("href=\"" + f.stem + ".html\""), std::string::npos);
    const std::string html = read(f.stem + ".html");
    size_t charts = 0;
    for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++charts;
    EXPECT_EQ(charts, 4u);
    for (const char* axis : {"share of paid spins (log)", "paid spins (log scale)", "symbol id",
                             "card total (sum of", "total return, % of the bets"})
      EXPECT_NE(html.find(axis), std::string::npos) << axis;
    // These two would pass on an empty page as well; the chart count above rules that out.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_NE(html.find("&lt;LevelInfo&gt;.plist"), std::string::npos) << "text is escaped";
    const std::string csv = read(f.stem + ".csv");
    char total[96];
    // Ten significant digits must match the CSV's own format, whereas the JSON below has to give
    // back the exact double.
    std::snprintf(total, sizeof total, "return,\"total\",%.10g,%.10g,", f.total.exact, f.total.simulated);
    EXPECT_NE(csv.find(total), std::string::npos) << total;
    EXPECT_EQ(parJson(f)["return"]["total"]["exact"].GetDouble(), f.total.exact);
  }
  // Sums played on another pay table give no sheet for this one.
  ShardSums foreign = s;
  // Flipping one bit gives a different fingerprint whatever its value was.
  foreign.run.machine ^= 1;
  EXPECT_FALSE(BuildParFigures(cfg, foreign, pages, error));
  // The parent of the wanted folder is a plain file, so creating the folder must fail.
  EXPECT_FALSE(WriteParSheet(dir.write("a-file", "x") + "/sheet", pages, cfg, error));
  EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
}

}  // namespace
