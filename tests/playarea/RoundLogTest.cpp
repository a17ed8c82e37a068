// The round history: the line a round is written as, the file's keeping of
// the last rounds, its safety against a cut line, and the play screen writing
// one line per priced spin that matches what it paid.
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

#include "PlayAreaTestSupport.h"
#include "slot/RoundLog.h"
#include "slot/rules/RoundRecord.h"
#include "tests/support/LogCapture.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(RoundRecordLine, IsOneLineOfJsonWithTheGridFromTheTopRow) {
  slot::RoundRecord r;
  r.timeMs = 1797937421250;
  r.level = 7;
  r.bet = 1500;
  r.grid = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {1, 1, 1}});
  r.lines = {{4, 2, 3, 750}, {12, 9, 5, 20000}};
  r.booster = 2;
  r.win = 41500;
  r.coinsBefore = 98500;
  r.coinsAfter = 140000;
  EXPECT_EQ(slot::FormatRoundLine(r),
            "{\"time\":\"2026-12-22T11:03:41.250Z\",\"time_ms\":1797937421250,\"level\":7,\"bet\":1500,"
            "\"free_spin\":false,\"grid\":[[3,6,9,12,1],[2,5,8,11,1],[1,4,7,10,1]],"
            "\"lines\":[{\"line\":4,\"symbol\":2,\"run\":3,\"prize\":750},"
            "{\"line\":12,\"symbol\":9,\"run\":5,\"prize\":20000}],\"booster\":2,\"win\":41500,"
            "\"free_spins_awarded\":0,\"bonus\":null,\"coins_before\":98500,\"coins_after\":140000}");

  // A free spin that started the lucky card game, before the epoch's clock.
  r = slot::RoundRecord{};
  r.timeMs = -5;
  r.freeSpin = true;
  r.bonusGame = true;
  r.bonusStake = 30;
  r.bonusResult = 150;
  r.freeSpinsAwarded = 10;
  const std::string line = slot::FormatRoundLine(r);
  rapidjson::Document d;
  d.Parse(line.c_str());
  ASSERT_FALSE(d.HasParseError()) << line;
  EXPECT_STREQ(d["time"].GetString(), "1970-01-01T00:00:00.000Z");
  EXPECT_TRUE(d["free_spin"].GetBool());
  EXPECT_EQ(d["bonus"]["stake"].GetInt(), 30);
  EXPECT_EQ(d["bonus"]["result"].GetInt(), 150);
  EXPECT_EQ(d["free_spins_awarded"].GetInt(), 10);
  EXPECT_TRUE(d["lines"].IsArray() && d["lines"].Empty());
  EXPECT_EQ(line.find('\n'), std::string::npos);

  // Dates across leap days, centuries and far years.
  const struct {
    int64_t ms;
    const char* text;
  } times[] = {{0, "1970-01-01T00:00:00.000Z"},
               {951782400000, "2000-02-29T00:00:00.000Z"},
               {4107542399999, "2100-02-28T23:59:59.999Z"},
               {4107542400000, "2100-03-01T00:00:00.000Z"},
               {253402300799000, "9999-12-31T23:59:59.000Z"}};
  for (const auto& t : times) EXPECT_EQ(slot::FormatUtcTime(t.ms), t.text) << t.ms;
}

class RoundLogFile : public ::testing::Test {
 protected:
  std::string path() const { return scratch_.path() + "/rounds.jsonl"; }
  static std::string Line(int n) { return "{\"n\":" + std::to_string(n) + "}"; }
  mgtest::ScratchDir scratch_{"roundlog"};
};

TEST_F(RoundLogFile, KeepsTheLastRoundsAcrossTwoFilesAndAcrossRuns) {
  // Three rounds a file: after 1..7 the files hold 4..6 and 7, so the last
  // three rounds are always there. A new process counts the lines it finds.
  {
    slot::RoundLog log(path(), 3);
    EXPECT_EQ(log.previousPath(), scratch_.path() + "/rounds.1.jsonl");
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(log.appendLine(Line(n)));
  }
  {
    slot::RoundLog log(path(), 3);
    for (int n = 6; n <= 7; ++n) ASSERT_TRUE(log.appendLine(Line(n)));
    EXPECT_EQ(log.lines(), 1u);
  }
  EXPECT_EQ(ReadLines(scratch_.path() + "/rounds.1.jsonl"),
            (std::vector<std::string>{Line(4), Line(5), Line(6)}));
  EXPECT_EQ(ReadLines(path()), (std::vector<std::string>{Line(7)}));
}

TEST_F(RoundLogFile, ALineCutByACrashIsCutOffAndTheEarlierLinesStay) {
  std::ofstream(path(), std::ios::binary) << Line(1) << "\n" << Line(2) << "\n" << "{\"n\":3,\"gr";
  mgtest::LogCapture logs;
  slot::RoundLog log(path());
  ASSERT_TRUE(log.appendLine(Line(4)));
  EXPECT_EQ(ReadAll(path()), Line(1) + "\n" + Line(2) + "\n" + Line(4) + "\n");
  EXPECT_EQ(logs.count("cut line"), 1) << logs.all();
  EXPECT_EQ(log.lines(), 3u);
}

TEST_F(RoundLogFile, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
  mgtest::LogCapture logs;
  slot::RoundLog log(scratch_.path() + "/no such folder/rounds.jsonl");
  EXPECT_FALSE(log.appendLine(Line(1)));
  EXPECT_FALSE(log.appendLine(Line(2)));
  EXPECT_EQ(logs.count("round log: cannot open"), 1) << logs.all();
}

class RoundHistory : public PlayFixture {
 protected:
  std::vector<rapidjson::Document> rounds() const {
    std::vector<rapidjson::Document> out;
    for (const std::string& l : ReadLines(scratch_.path() + "/rounds.jsonl")) {
      out.emplace_back();
      out.back().Parse(l.c_str());
      EXPECT_FALSE(out.back().HasParseError()) << l;
    }
    return out;
  }
};

TEST_F(RoundHistory, EverySpinIsOneLineThatShowsWhatWasShownAndPaid) {
  // A losing spin, a spin that pays three lines of sevens, and seeded spins.
  const slot::Grid losing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});
  const slot::Grid winning = GridOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {2, 3, 4}, {5, 6, 7}});
  auto s = open();
  s.forceNext(losing);
  const int64_t start = TotalCoin;
  spinOnce(s);
  const int64_t bet = start - TotalCoin;  // a losing spin takes its bet only
  ASSERT_GT(bet, 0);
  s.forceNext(winning);
  spinOnce(s);
  const int64_t winBalance = TotalCoin;
  const int seeded = 6;
  for (int i = 0; i < seeded; ++i) spinOnce(s);

  const auto r = rounds();
  ASSERT_EQ(r.size(), 2u + seeded);
  EXPECT_EQ(r[0]["bet"].GetInt64(), bet);
  EXPECT_EQ(r[0]["level"].GetInt(), GameLevel);
  EXPECT_EQ(r[0]["time_ms"].GetInt64(), engine::Clock::nowMs());
  EXPECT_EQ(r[0]["coins_before"].GetInt64(), start - bet);
  EXPECT_EQ(r[0]["coins_after"].GetInt64(), start - bet);
  EXPECT_EQ(r[0]["win"].GetInt(), 0);
  EXPECT_TRUE(r[0]["lines"].Empty());
  // The shown grid, top row first.
  const auto& grid = r[0]["grid"];
  for (int row = 0; row < slot::kRows; ++row)
    for (int reel = 1; reel <= slot::kReels; ++reel)
      EXPECT_EQ(grid[slot::kRows - 1 - row][reel - 1].GetInt(), losing[reel][row]) << reel << "/" << row;

  const auto& win = r[1];
  EXPECT_EQ(win["win"].GetInt64(), playtest::LinePrize(s.config(), winning, s.betIndex()));
  int64_t sum = 0;
  for (const auto& l : win["lines"].GetArray()) {
    EXPECT_EQ(l["symbol"].GetInt(), 1);
    EXPECT_EQ(l["run"].GetInt(), 3);
    sum += l["prize"].GetInt64();
  }
  EXPECT_GE(win["lines"].Size(), 3u);
  EXPECT_EQ(sum, win["win"].GetInt64());
  EXPECT_EQ(win["coins_after"].GetInt64(), winBalance);

  // Every line's payment adds up, and a paid spin starts from the last
  // balance less its bet (no level-up reward in between).
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    int64_t bonus = r[i]["bonus"].IsNull() ? 0 : r[i]["bonus"]["result"].GetInt64();
    EXPECT_EQ(r[i]["coins_after"].GetInt64(), r[i]["coins_before"].GetInt64() + r[i]["win"].GetInt64() + bonus);
    if (i > 0 && !r[i]["free_spin"].GetBool() && r[i]["level"] == r[i - 1]["level"])
      EXPECT_EQ(r[i]["coins_before"].GetInt64(), r[i - 1]["coins_after"].GetInt64() - r[i]["bet"].GetInt64());
  }
  EXPECT_EQ(r.back()["coins_after"].GetInt64(), TotalCoin);
}

}  // namespace
