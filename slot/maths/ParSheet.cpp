#include "slot/maths/ParSheet.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bonus/rules/LuckyCard.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/SvgChart.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Payout.h"

namespace slot {
namespace {

constexpr const char* kBoosterNames[] = {"no booster", "booster x2", "booster x3", "booster x5",
                                         "booster x10"};
constexpr const char* kBoosterStems[] = {"no-booster", "x2", "x3", "x5", "x10"};

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}
std::string pct(double share) { return FormatPercent(share, 3); }
std::string count(uint64_t v) {
  std::string s = std::to_string(v), out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i > 0 && (s.size() - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return out;
}
std::string oneIn(double rate) { return rate > 0 ? "1 in " + fmt("%.1f", 1 / rate) : "never"; }

ParReturn component(double exact, double sim, double ci95) {
  ParReturn r{exact, sim, ci95, 0};
  r.z = ci95 > 0 ? (sim - exact) / (ci95 / 1.96) : 0;
  return r;
}

// The sums with every prize multiplied by m (a booster engaged throughout).
bool scaled(const SessionTotals& t, int m, SessionTotals& out) {
  out = t;
  bool bad = false;
  auto mul = [&bad](auto& v, auto k) { bad |= __builtin_mul_overflow(v, k, &v); };
  for (Moments* x : {&out.line, &out.freeSpin, &out.bonusGame, &out.total}) {
    mul(x->sum, int64_t{m});
    mul(x->sumSq, static_cast<unsigned __int128>(m) * static_cast<unsigned>(m));
  }
  mul(out.largestWin, int64_t{m});
  for (ChunkBlock& b : out.blocks) mul(b.sum, int64_t{m});
  return !bad;
}

}  // namespace

bool BuildParFigures(const LevelConfig& cfg, const ShardSums& sums, std::vector<ParFigures>& out,
                     std::string& error) {
  const RunKey& run = sums.run;
  const SessionTotals& t = sums.totals;
  if (MachineFingerprint(cfg) != run.machine) {
    error = "the sums were made with another pay table or paylines than the plist given";
    return false;
  }
  if (run.bet != LadderBet(run.betLevel)) {
    error = "the run's bet " + std::to_string(run.bet) + " is not bet level " +
            std::to_string(run.betLevel) + " of the ladder";
    return false;
  }
  if (t.clampedWins > 0) {
    error = "wins of this run were cut to 32 bits; its figures are not the pay table's";
    return false;
  }
  if (t.paidSpins == 0) {
    error = "the run played no paid spin";
    return false;
  }
  const double bet = static_cast<double>(run.bet);
  const bool high = run.level > 2;
  const ExactReturn x = ComputeExactReturn(cfg.pay, cfg.lines, run.betLevel);
  const ExactReturn::Band& band = high ? x.high : x.low;
  const LadderFigures ladder = MachineLadderFigures(cfg.pay, cfg.lineTotal());
  const int top = TopBetLevel(ladder);
  std::vector<double> ladderRtp;
  for (int level = 0; level <= top; ++level) {
    const ExactReturn y = PriceExactReturn(x, cfg.pay, level);
    ladderRtp.push_back((high ? y.high : y.low).totalRtp);
  }
  const std::array<double, 91> cardDist = bonus::CardTotalDistribution();
  double topRun = 0;
  for (double p : x.runPrize) topRun = p > topRun ? p : topRun;

  std::vector<int> kinds;
  if (run.booster == 0)
    kinds = {0, 1, 2, 3, 4};
  else
    kinds = {run.booster};
  out.clear();
  for (int kind : kinds) {
    ParFigures f;
    f.booster = kind;
    f.multiplier = BoosterMultiplier(kind);
    f.derived = run.booster == 0 && kind > 0;
    const int scale = f.derived ? f.multiplier : 1;
    f.bandName = high ? "levels 3 and above" : "levels 1 and 2";
    f.boosterName = kBoosterNames[kind];
    f.stem = std::string(high ? "levels-3-up_" : "levels-1-2_") + kBoosterStems[kind];
    f.title = std::string(high ? "Levels 3 and above" : "Levels 1 and 2") + ", " + f.boosterName;
    f.run = run;
    f.shards = sums.shards;
    f.plist = sums.plist;
    f.paidSpins = t.paidSpins;

    SessionTotals ts;
    if (!scaled(t, scale, ts)) {
      error = "the run's sums times the booster pass 64 bits";
      return false;
    }
    const RunFigures sim = ComputeFigures(ts, static_cast<int>(run.bet));
    const double m = f.multiplier;
    f.line = component(m * band.lineRtp, sim.lineRtp, sim.lineCi95);
    f.freeSpins = component(m * band.freeSpinRtp, sim.freeSpinRtp, sim.freeSpinCi95);
    f.luckyCard = component(m * band.bonusRtp, sim.bonusRtp, sim.bonusCi95);
    f.total = component(m * band.totalRtp, sim.totalRtp, sim.totalCi95);
    f.hitFrequency = sim.hitFrequency;
    f.stdDevPerSpin = sim.stdDevPerSpin;
    f.volatilityIndex = sim.volatilityIndex;
    f.largestWinBets = sim.largestWinBets;
    f.largestLineWinBets = m * cfg.lineTotal() * topRun / bet;

    // Thirtieths of the bet to whole bets: a return in (j-1, j] thirtieths, times
    // the scale (which divides 30), lies in one whole-bet bin.
    for (size_t j = 0; j < t.winBins.size(); ++j) {
      if (t.winBins[j] == 0) continue;
      const size_t k = (j * static_cast<size_t>(scale) + kWinBinsPerBet - 1) / kWinBinsPerBet;
      if (k >= f.winBins.size()) f.winBins.resize(k + 1);
      f.winBins[k] += t.winBins[j];
    }
    uint64_t spins = 0;
    long double sum = 0;
    for (const ChunkBlock& b : ts.blocks) {
      if (b.spins == 0) continue;
      spins += b.spins;
      sum += b.sum;
      f.convergenceSpins.push_back(static_cast<double>(spins));
      f.convergenceRtp.push_back(static_cast<double>(sum / (static_cast<long double>(spins) * bet)));
    }
    for (int id = 0; id < kRunIds; ++id) {
      if (x.runPrize[id] <= 0) continue;
      ParRunShare r;
      r.symbol = id / (kReels + 1);
      r.length = id % (kReels + 1);
      r.prizeBets = m * x.runPrize[id] / bet;
      r.hitsPerSpin = band.hitsByRun[id];
      r.lineRtp = m * band.lineRtpByRun[id];
      r.freeSpinRtp = m * band.freeSpinRtpByRun[id];
      f.runs.push_back(r);
    }
    const double paid = static_cast<double>(t.paidSpins);
    for (int k = 3; k <= kReels; ++k) {
      f.awardsExact[k] = band.awardsByReels[k];
      f.awardsSimulated[k] = static_cast<double>(t.awardsByReels[k]) / paid;
    }
    f.freeSpinsPerAwardExact = band.meanFreeSpinsPerTrigger;
    f.freeSpinsPerAwardSimulated = sim.meanFreeSpinsPerTrigger;
    f.seriesSpins = t.seriesSpins;
    f.luckyGamesExact = band.bonusRate;
    f.luckyGamesSimulated = sim.bonusRate;
    f.cardTotalExact = cardDist;
    f.meanCardTotalExact = bonus::kMeanCardTotal;
    double weighted = 0;
    for (int c = 0; c <= bonus::kLargestCardTotal; ++c) {
      const double share = t.bonusGames ? static_cast<double>(t.cardTotals[c]) / t.bonusGames : 0;
      f.cardTotalSimulated[c] = share;
      weighted += c * share;
    }
    f.meanCardTotalSimulated = weighted;
    for (int level = 0; level <= top; ++level) {
      f.ladderBets.push_back(LadderBet(level));
      f.ladderRtp.push_back(m * ladderRtp[level]);
    }
    out.push_back(std::move(f));
  }
  return true;
}

namespace {

// --- charts -------------------------------------------------------------------

std::string winDistributionChart(const ParFigures& f) {
  Chart c;
  c.title = "Win distribution: share of paid spins by win (log scale)";
  ChartSeries bars;
  bars.kind = ChartSeries::Kind::Bars;
  bars.name = "simulated";
  bars.colour = "#2f6db5";
  double smallest = 1;
  for (size_t k = 0; k < f.winBins.size(); ++k) {
    if (f.winBins[k] == 0) continue;
    const double share = static_cast<double>(f.winBins[k]) / f.paidSpins;
    bars.x.push_back(static_cast<double>(k));
    bars.y.push_back(share);
    smallest = std::min(smallest, share);
  }
  const double last = f.winBins.empty() ? 1.0 : static_cast<double>(f.winBins.size() - 1);
  c.x.title = "win of the paid spin with its features, in bets (bar k: above k - 1, up to k; bar 0: no win)";
  c.x.min = -0.5;
  c.x.max = last + 0.5;
  c.x.format = [](double v) { return FormatNumber(v); };
  c.y.title = "share of paid spins (log)";
  c.y.log = true;
  c.y.min = std::pow(10.0, std::floor(std::log10(smallest)));
  c.y.max = 1;
  c.y.format = [](double v) {
    return (v >= 1e-8 ? FormatNumber(100 * v, 3) : fmt("%.0e", 100 * v)) + " %";
  };
  bars.barWidth = 0.85;
  c.series.push_back(bars);
  return ChartSvg(c);
}

std::string convergenceChart(const ParFigures& f) {
  Chart c;
  c.title = "Convergence of the total return, with the 95 % band around the exact return";
  const double exact = 100 * f.total.exact;
  const double sd = 100 * f.stdDevPerSpin;
  ChartSeries band, exactLine, sim;
  band.kind = ChartSeries::Kind::Band;
  band.name = "exact +/- 1.96 sd / sqrt(spins)";
  band.colour = "#e3a21a";
  exactLine.kind = ChartSeries::Kind::Line;
  exactLine.name = "exact";
  exactLine.colour = "#b8860b";
  sim.kind = ChartSeries::Kind::Line;
  sim.name = "simulated, so far";
  sim.colour = "#2f6db5";
  double lo = exact, hi = exact;
  const double first = f.convergenceSpins.empty() ? 1 : f.convergenceSpins.front();
  const double lastSpins = f.convergenceSpins.empty() ? 10 : f.convergenceSpins.back();
  // The band drawn at 40 points evenly spaced on the log axis.
  const double a = std::log10(first), b = std::log10(std::max(lastSpins, first * 10));
  for (int i = 0; i <= 40; ++i) {
    const double n = std::pow(10.0, a + (b - a) * i / 40);
    const double half = 1.96 * sd / std::sqrt(n);
    band.x.push_back(n);
    band.y.push_back(exact + half);
    band.low.push_back(exact - half);
    if (i == 0) lo = std::min(lo, exact - half), hi = std::max(hi, exact + half);
  }
  exactLine.x = {band.x.front(), band.x.back()};
  exactLine.y = {exact, exact};
  for (size_t i = 0; i < f.convergenceSpins.size(); ++i) {
    sim.x.push_back(f.convergenceSpins[i]);
    sim.y.push_back(100 * f.convergenceRtp[i]);
    lo = std::min(lo, sim.y.back());
    hi = std::max(hi, sim.y.back());
  }
  const double pad = (hi - lo) * 0.08 + 1e-9;
  c.x.title = "paid spins (log scale)";
  c.x.log = true;
  c.x.format = [](double v) {
    const char* unit[] = {"", " thousand", " million", " billion", " trillion"};
    int u = 0;
    while (v >= 1000 && u < 4) v /= 1000, ++u;
    return FormatNumber(v, 3) + unit[u];
  };
  c.x.min = band.x.front();
  c.x.max = band.x.back();
  c.y.title = "total return, % of the bets";
  c.y.min = lo - pad;
  c.y.max = hi + pad;
  c.series = {band, exactLine, sim};
  if (sim.x.size() == 1) {
    sim.kind = ChartSeries::Kind::Points;
    sim.name = "";
    c.series.push_back(sim);
  }
  return ChartSvg(c);
}

std::string runShareChart(const ParFigures& f) {
  Chart c;
  c.title = "Share of the total return by symbol and run length (exact; lines and free spins)";
  const char* colours[] = {"", "#9e9e9e", "#7fb3d5", "#2f6db5", "#e3a21a", "#c0392b"};
  std::array<double, kLastRegular + 1> base{};
  double top = 0;
  for (int len = 1; len <= kReels; ++len) {
    ChartSeries s;
    s.kind = ChartSeries::Kind::Bars;
    s.colour = colours[len];
    s.name = "run of " + std::to_string(len);
    for (const ParRunShare& r : f.runs) {
      if (r.length != len || r.symbol < 1 || r.symbol > kLastRegular) continue;
      const double share = f.total.exact > 0 ? (r.lineRtp + r.freeSpinRtp) / f.total.exact : 0;
      s.x.push_back(r.symbol);
      s.low.push_back(100 * base[r.symbol]);
      base[r.symbol] += share;
      s.y.push_back(100 * base[r.symbol]);
      top = std::max(top, 100 * base[r.symbol]);
    }
    if (!s.x.empty()) c.series.push_back(s);
  }
  c.x.title = "symbol id";
  c.x.min = 0.4;
  c.x.max = kLastRegular + 0.6;
  for (int s = 1; s <= kLastRegular; ++s) c.x.ticks.push_back({s, std::to_string(s)});
  c.y.title = "share of the total return, %";
  c.y.min = 0;
  c.y.max = top > 0 ? top * 1.1 : 1;
  return ChartSvg(c);
}

std::string cardTotalChart(const ParFigures& f) {
  Chart c;
  c.title = "Lucky card: share of games by card total (the prize is the total times the stake)";
  ChartSeries sim, exact;
  sim.kind = ChartSeries::Kind::Bars;
  sim.name = "simulated";
  sim.colour = "#7fb3d5";
  exact.kind = ChartSeries::Kind::Line;
  exact.name = "exact";
  exact.colour = "#c0392b";
  double top = 0;
  for (int t = 0; t <= bonus::kLargestCardTotal; ++t) {
    sim.x.push_back(t);
    sim.y.push_back(100 * f.cardTotalSimulated[t]);
    exact.x.push_back(t);
    exact.y.push_back(100 * f.cardTotalExact[t]);
    top = std::max({top, sim.y.back(), exact.y.back()});
  }
  c.x.title = "card total (sum of the number cards turned before the second joker)";
  c.x.min = -0.5;
  c.x.max = bonus::kLargestCardTotal + 0.5;
  c.y.title = "share of lucky-card games, %";
  c.y.min = 0;
  c.y.max = top * 1.1 + 1e-9;
  c.series = {sim, exact};
  return ChartSvg(c);
}

// --- HTML ---------------------------------------------------------------------

const char* kStyle =
    "body{font-family:sans-serif;max-width:980px;margin:24px auto;color:#1d1d1d}"
    "h1{font-size:22px}h2{font-size:18px;margin-top:28px;border-bottom:1px solid #ccc}"
    "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 8px}"
    "th{background:#f1f1f1}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    ".note{color:#555;font-size:13px}.bad{color:#b00020;font-weight:bold}svg{display:block;margin:8px 0}";

std::string row(std::initializer_list<std::string> cells, bool header = false) {
  std::string s = "<tr>";
  bool first = true;
  for (const std::string& c : cells) {
    s += header ? "<th>" : (first ? "<td>" : "<td class=\"n\">");
    s += c;
    s += header ? "</th>" : "</td>";
    first = false;
  }
  return s + "</tr>\n";
}

std::string runDescription(const ParFigures& f) {
  const RunKey& r = f.run;
  std::string shards;
  for (size_t i = 0; i < f.shards.size(); ++i) shards += (i ? ", " : "") + std::to_string(f.shards[i]);
  std::string s = "<p>" + count(f.paidSpins) + " paid spins at " + f.bandName + " (level " +
                  std::to_string(r.level) + "), bet level " + std::to_string(r.betLevel) +
                  " (bet " + count(static_cast<uint64_t>(r.bet)) + " coins), seed " +
                  std::to_string(r.seed) + ", ";
  s += r.fastRng ? "the fast generator (<b>not</b> the game's generator type)"
                 : "std::mt19937, the game's generator type";
  s += ". Free spins " + std::string(r.freeSpins ? "on" : "off") + ", lucky card " +
       (r.bonus ? "on" : "off") + ", " + f.boosterName + ".";
  if (r.shards > 1 || f.shards.size() != 1)
    s += " Shards " + shards + " of " + std::to_string(r.shards) +
         (f.shards.size() == r.shards ? " (the whole run)." : " (<b>not</b> the whole run).");
  s += " Pay table read from <code>" + HtmlEscape(f.plist) + "</code> (machine " + r.machineHex() +
       ").</p>\n";
  if (f.derived)
    s += "<p class=\"note\">The same spins as the page without a booster, every prize multiplied by " +
         std::to_string(f.multiplier) +
         ": a booster engaged on every spin and never running out changes no draw.</p>\n";
  s += "<p class=\"note\">&ldquo;The game's generator&rdquo; means the same generator type, not the same "
       "sequence of draws: the simulator skips the strip-length and filler draws of the reels, and each "
       "chunk of " + count(r.chunk) + " paid spins has a stream of its own.</p>\n";
  return s;
}

std::string payTable(const LevelConfig& cfg, const ParFigures& f) {
  std::string s = "<table>\n" + row({"symbol", "smallest winning run", "run of 2", "run of 3",
                                     "run of 4", "run of 5"}, true);
  for (int n = kFirstRegular; n <= kLastRegular; ++n) {
    std::string cells[4];
    for (int c = 2; c <= kReels; ++c) {
      const int64_t p = cfg.pay.wins({n, c}) ? cfg.pay.multiplier({n, c}) : 0;
      cells[c - 2] = p > 0 ? FormatNumber(p * f.multiplier / 100.0, 6) + " x bet" : "&ndash;";
    }
    s += row({std::to_string(n), std::to_string(cfg.pay.minValue[n]), cells[0], cells[1], cells[2],
              cells[3]});
  }
  s += "</table>\n<p class=\"note\">" + std::to_string(cfg.lineTotal()) +
       " paylines, all played; prizes per payline in bets" +
       (f.multiplier > 1 ? " with the booster's x" + std::to_string(f.multiplier) : "") +
       " (the plist's &ldquo;Prize&rdquo; in hundredths of the bet, &ldquo;WinPrize&rdquo; = bet / 100). "
       "Symbol 10 starts the lucky card on 3 or more reels, 11 awards 5, 10 or 20 free spins on 3, 4 "
       "or 5 reels, 12 is wild.</p>\n";
  return s;
}

std::string returnTable(const ParFigures& f) {
  std::string s = "<table>\n" +
                  row({"component", "exact", "simulated", "95 % interval +/-", "simulated - exact"}, true);
  const std::pair<const char*, const ParReturn*> comps[] = {
      {"line wins of the paid spins", &f.line},
      {"free spins (their line wins)", &f.freeSpins},
      {"lucky card (paid and free spins)", &f.luckyCard},
      {"<b>total</b>", &f.total}};
  for (const auto& [name, r] : comps) {
    const bool outside = std::fabs(r->z) > 2.576;
    s += row({name, pct(r->exact), pct(r->simulated), pct(r->ci95),
              std::string(outside ? "<span class=\"bad\">" : "") + fmt("%+.2f", r->z) +
                  " standard errors" + (outside ? " (outside 99 %)</span>" : "")});
  }
  s += "</table>\n";
  s += "<table>\n" + row({"figure", "value"}, true);
  s += row({"hit frequency (paid spins returning anything)", pct(f.hitFrequency)});
  s += row({"standard deviation of a paid spin's return", fmt("%.4f bets", f.stdDevPerSpin)});
  s += row({"volatility index (1.65 x standard deviation)", fmt("%.4f", f.volatilityIndex)});
  s += row({"largest win seen (a paid spin with its features)", fmt("%.2f bets", f.largestWinBets)});
  s += row({"largest line win of one spin (every payline at its top prize)",
            fmt("%.2f bets", f.largestLineWinBets)});
  s += "</table>\n";
  return s;
}

std::string runShareTable(const ParFigures& f) {
  std::string s = "<table>\n" + row({"symbol", "run", "prize (bets)", "paylines per paid spin",
                                     "line return", "free-spin return", "share of the total"}, true);
  for (const ParRunShare& r : f.runs)
    s += row({std::to_string(r.symbol), std::to_string(r.length), FormatNumber(r.prizeBets, 6),
              fmt("%.6f", r.hitsPerSpin), pct(r.lineRtp), pct(r.freeSpinRtp),
              f.total.exact > 0 ? pct((r.lineRtp + r.freeSpinRtp) / f.total.exact) : "&ndash;"});
  return s + "</table>\n";
}

std::string featureTables(const ParFigures& f) {
  std::string s = "<table>\n" + row({"feature", "exact", "simulated"}, true);
  for (int k = 3; k <= kReels; ++k)
    s += row({"free-spin award by " + std::to_string(k) + " reels (" +
                  std::to_string(FreeSpinAward(k)) + " spins), per paid spin",
              fmt("%.6f", f.awardsExact[k]) + " (" + oneIn(f.awardsExact[k]) + ")",
              fmt("%.6f", f.awardsSimulated[k]) + " (" + oneIn(f.awardsSimulated[k]) + ")"});
  s += row({"free spins per award", fmt("%.4f", f.freeSpinsPerAwardExact),
            fmt("%.4f", f.freeSpinsPerAwardSimulated)});
  s += row({"lucky-card games per paid spin", fmt("%.6f", f.luckyGamesExact) + " (" + oneIn(f.luckyGamesExact) + ")",
            fmt("%.6f", f.luckyGamesSimulated) + " (" + oneIn(f.luckyGamesSimulated) + ")"});
  s += row({"mean card total (stakes per game)", fmt("%.4f", f.meanCardTotalExact),
            fmt("%.4f", f.meanCardTotalSimulated)});
  s += "</table>\n";
  uint64_t series = 0;
  for (uint64_t v : f.seriesSpins) series += v;
  if (series > 0) {
    s += "<p>Free spins played per award on a paid spin, retriggers included (simulated):</p>\n<table>\n" +
         row({"free spins", "paid spins", "share"}, true);
    for (size_t n = 0; n < f.seriesSpins.size(); ++n)
      if (f.seriesSpins[n])
        s += row({std::to_string(n), count(f.seriesSpins[n]),
                  pct(static_cast<double>(f.seriesSpins[n]) / series)});
    s += "</table>\n";
  }
  return s;
}

std::string ladderTable(const ParFigures& f) {
  std::string s = "<table>\n" + row({"bet level", "bet (coins)", "exact total return", "simulated"}, true);
  for (size_t i = 0; i < f.ladderBets.size(); ++i)
    s += row({std::to_string(i), count(static_cast<uint64_t>(f.ladderBets[i])), pct(f.ladderRtp[i]),
              static_cast<int>(i) == f.run.betLevel
                  ? pct(f.total.simulated) + " +/- " + pct(f.total.ci95)
                  : "&ndash;"});
  s += "</table>\n<p class=\"note\">Bet levels 0 to " + std::to_string(f.ladderBets.size() - 1) +
       " are the ones the game offers: the ladder stops at the last bet whose largest single credit "
       "(every payline at its top prize with the x10 booster, plus the largest lucky-card prize, "
       "gambled once at x3 in the double-up) fits in 2<sup>31</sup> - 1 coins. Every prize is "
       "proportional to the bet there, so every level returns the same.</p>\n";
  return s;
}

}  // namespace

std::string ParHtml(const ParFigures& f, const LevelConfig& cfg) {
  std::string s = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>PAR sheet: " +
                  HtmlEscape(f.title) + "</title><style>" + kStyle + "</style></head><body>\n";
  s += "<h1>Marigold Reels PAR sheet: " + HtmlEscape(f.title) + "</h1>\n";
  s += runDescription(f);
  s += "<h2 id=\"return\">Return to player</h2>\n" + returnTable(f);
  s += "<h2 id=\"paytable\">Pay table</h2>\n" + payTable(cfg, f);
  s += "<h2 id=\"wins\">Win distribution</h2>\n" + winDistributionChart(f);
  s += "<h2 id=\"convergence\">Convergence</h2>\n" + convergenceChart(f);
  s += "<h2 id=\"runs\">Symbols and run lengths</h2>\n" + runShareChart(f) + runShareTable(f);
  s += "<h2 id=\"features\">Features</h2>\n" + featureTables(f) + cardTotalChart(f);
  s += "<h2 id=\"ladder\">Return at every bet level the game offers</h2>\n" + ladderTable(f);
  s += "<h2 id=\"assumptions\">What the exact figures assume</h2>\n<p class=\"note\">The exact return enumerates each "
       "reel's cell combinations with every cell uniform over its range, applies the redraw of the "
       "regular outcome as conditioning, and follows the free spins and the lucky card from the "
       "trigger probabilities, the free-spin series and the exact card-total distribution. It holds "
       "where no prize is cut to 32 bits (every bet level the game offers), for a player who stays "
       "in one level band, keeps one bet and keeps one booster engaged throughout (or none). Not "
       "included: the double-up gamble (a colour bet returns its stake on average, a suit bet "
       "three quarters of it), level-up rewards and quest rewards.</p>\n";
  s += "</body></html>\n";
  return s;
}

std::string ParCsv(const ParFigures& f) {
  std::string s = "section,item,exact,simulated,ci95,count\n";
  auto line = [&s](const std::string& section, const std::string& item, const std::string& exact,
                   const std::string& sim, const std::string& ci, const std::string& n) {
    s += section + ",\"" + item + "\"," + exact + "," + sim + "," + ci + "," + n + "\n";
  };
  auto g = [](double v) { return fmt("%.10g", v); };
  const std::pair<const char*, const ParReturn*> comps[] = {
      {"line", &f.line}, {"free spins", &f.freeSpins}, {"lucky card", &f.luckyCard}, {"total", &f.total}};
  for (const auto& [name, r] : comps) line("return", name, g(r->exact), g(r->simulated), g(r->ci95), "");
  line("figure", "hit frequency", "", g(f.hitFrequency), "", "");
  line("figure", "std deviation per paid spin (bets)", "", g(f.stdDevPerSpin), "", "");
  line("figure", "volatility index", "", g(f.volatilityIndex), "", "");
  line("figure", "largest win seen (bets)", "", g(f.largestWinBets), "", "");
  line("figure", "largest line win of one spin (bets)", g(f.largestLineWinBets), "", "", "");
  for (size_t k = 0; k < f.winBins.size(); ++k)
    if (f.winBins[k])
      line("win distribution", k == 0 ? "0" : "(" + std::to_string(k - 1) + "," + std::to_string(k) + "] bets",
           "", g(static_cast<double>(f.winBins[k]) / f.paidSpins), "", std::to_string(f.winBins[k]));
  for (size_t i = 0; i < f.convergenceSpins.size(); ++i)
    line("convergence", fmt("%.0f paid spins", f.convergenceSpins[i]), g(f.total.exact),
         g(f.convergenceRtp[i]), g(1.96 * f.stdDevPerSpin / std::sqrt(f.convergenceSpins[i])), "");
  for (const ParRunShare& r : f.runs) {
    const std::string name = "symbol " + std::to_string(r.symbol) + " run of " + std::to_string(r.length);
    line("run", name + ": prize (bets)", g(r.prizeBets), "", "", "");
    line("run", name + ": paylines per paid spin", g(r.hitsPerSpin), "", "", "");
    line("run", name + ": line return", g(r.lineRtp), "", "", "");
    line("run", name + ": free-spin return", g(r.freeSpinRtp), "", "", "");
  }
  for (int k = 3; k <= kReels; ++k)
    line("feature", "free-spin awards by " + std::to_string(k) + " reels per paid spin", g(f.awardsExact[k]),
         g(f.awardsSimulated[k]), "", "");
  line("feature", "free spins per award", g(f.freeSpinsPerAwardExact), g(f.freeSpinsPerAwardSimulated), "", "");
  for (size_t n = 0; n < f.seriesSpins.size(); ++n)
    if (f.seriesSpins[n])
      line("feature", "awards on a paid spin playing " + std::to_string(n) + " free spins", "", "", "",
           std::to_string(f.seriesSpins[n]));
  line("feature", "lucky-card games per paid spin", g(f.luckyGamesExact), g(f.luckyGamesSimulated), "", "");
  line("feature", "mean card total", g(f.meanCardTotalExact), g(f.meanCardTotalSimulated), "", "");
  for (int t = 0; t <= bonus::kLargestCardTotal; ++t)
    line("card total", std::to_string(t), g(f.cardTotalExact[t]), g(f.cardTotalSimulated[t]), "", "");
  for (size_t i = 0; i < f.ladderBets.size(); ++i)
    line("bet level", std::to_string(i) + " (bet " + std::to_string(f.ladderBets[i]) + ")", g(f.ladderRtp[i]),
         static_cast<int>(i) == f.run.betLevel ? g(f.total.simulated) : "",
         static_cast<int>(i) == f.run.betLevel ? g(f.total.ci95) : "", "");
  return s;
}

std::string ParJson(const ParFigures& f) {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  auto key = [&w](const char* k) { w.Key(k); };
  auto number = [&](const char* k, double v) {
    key(k);
    w.Double(std::isfinite(v) ? v : 0.0);
  };
  auto integer = [&](const char* k, int64_t v) {
    key(k);
    w.Int64(v);
  };
  auto whole = [&](const char* k, uint64_t v) {
    key(k);
    w.Uint64(v);
  };
  auto text = [&](const char* k, const std::string& v) {
    key(k);
    w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
  };
  auto doubles = [&](const char* k, const double* v, size_t n) {
    key(k);
    w.StartArray();
    for (size_t i = 0; i < n; ++i) w.Double(v[i]);
    w.EndArray();
  };
  auto counts = [&](const char* k, const std::vector<uint64_t>& v) {
    key(k);
    w.StartArray();
    for (uint64_t x : v) w.Uint64(x);
    w.EndArray();
  };
  w.StartObject();
  text("title", f.title);
  text("band", f.bandName);
  integer("booster", f.booster);
  integer("multiplier", f.multiplier);
  key("derivedFromUnboostedRun");
  w.Bool(f.derived);
  integer("level", f.run.level);
  integer("betLevel", f.run.betLevel);
  integer("bet", f.run.bet);
  whole("seed", f.run.seed);
  text("rng", f.run.fastRng ? "fast" : "game");
  whole("paidSpins", f.paidSpins);
  whole("shards", f.run.shards);
  counts("shardsHeld", f.shards);
  key("return");
  w.StartObject();
  const std::pair<const char*, const ParReturn*> comps[] = {
      {"line", &f.line}, {"freeSpins", &f.freeSpins}, {"luckyCard", &f.luckyCard}, {"total", &f.total}};
  for (const auto& [name, r] : comps) {
    key(name);
    w.StartObject();
    number("exact", r->exact);
    number("simulated", r->simulated);
    number("ci95", r->ci95);
    number("z", r->z);
    w.EndObject();
  }
  w.EndObject();
  number("hitFrequency", f.hitFrequency);
  number("stdDevPerSpin", f.stdDevPerSpin);
  number("volatilityIndex", f.volatilityIndex);
  number("largestWinBets", f.largestWinBets);
  number("largestLineWinBets", f.largestLineWinBets);
  counts("winBinsWholeBets", f.winBins);
  doubles("convergenceSpins", f.convergenceSpins.data(), f.convergenceSpins.size());
  doubles("convergenceRtp", f.convergenceRtp.data(), f.convergenceRtp.size());
  key("runs");
  w.StartArray();
  for (const ParRunShare& r : f.runs) {
    w.StartObject();
    integer("symbol", r.symbol);
    integer("length", r.length);
    number("prizeBets", r.prizeBets);
    number("hitsPerSpin", r.hitsPerSpin);
    number("lineRtp", r.lineRtp);
    number("freeSpinRtp", r.freeSpinRtp);
    w.EndObject();
  }
  w.EndArray();
  doubles("awardsByReelsExact", f.awardsExact.data(), f.awardsExact.size());
  doubles("awardsByReelsSimulated", f.awardsSimulated.data(), f.awardsSimulated.size());
  number("freeSpinsPerAwardExact", f.freeSpinsPerAwardExact);
  number("freeSpinsPerAwardSimulated", f.freeSpinsPerAwardSimulated);
  counts("seriesSpins", f.seriesSpins);
  number("luckyGamesExact", f.luckyGamesExact);
  number("luckyGamesSimulated", f.luckyGamesSimulated);
  doubles("cardTotalExact", f.cardTotalExact.data(), f.cardTotalExact.size());
  doubles("cardTotalSimulated", f.cardTotalSimulated.data(), f.cardTotalSimulated.size());
  number("meanCardTotalExact", f.meanCardTotalExact);
  number("meanCardTotalSimulated", f.meanCardTotalSimulated);
  key("ladder");
  w.StartArray();
  for (size_t i = 0; i < f.ladderBets.size(); ++i) {
    w.StartObject();
    whole("betLevel", i);
    integer("bet", f.ladderBets[i]);
    number("exactTotal", f.ladderRtp[i]);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

bool WriteParSheet(const std::string& dir, const std::vector<ParFigures>& pages,
                   const LevelConfig& cfg, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "cannot create the folder \"" + dir + "\"" + (ec ? ": " + ec.message() : "");
    return false;
  }
  auto write = [&](const std::string& name, const std::string& text) {
    const fs::path p = fs::path(dir) / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      error = "cannot write \"" + p.string() + "\"";
      return false;
    }
    return true;
  };
  std::string index = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                                  "<title>PAR sheet</title><style>") + kStyle +
                      "</style></head><body>\n<h1>Marigold Reels PAR sheet</h1>\n<table>\n" +
                      row({"page", "paid spins", "exact total return", "simulated", "figures"}, true);
  for (const ParFigures& f : pages) {
    if (!write(f.stem + ".html", ParHtml(f, cfg)) || !write(f.stem + ".csv", ParCsv(f)) ||
        !write(f.stem + ".json", ParJson(f)))
      return false;
    index += row({"<a href=\"" + f.stem + ".html\">" + HtmlEscape(f.title) + "</a>", count(f.paidSpins),
                  pct(f.total.exact), pct(f.total.simulated) + " +/- " + pct(f.total.ci95),
                  "<a href=\"" + f.stem + ".csv\">CSV</a>, <a href=\"" + f.stem + ".json\">JSON</a>"});
  }
  index += "</table>\n</body></html>\n";
  return write("index.html", index);
}

}  // namespace slot
