/*
 * Turns level data, given as an in-memory ValueMap or as a plist on disk, into a LevelConfig, and
 * checks the values read, the problems reported and the lines logged. The map tests start from
 * completeMap() and usually break or enlarge one part of it; the patching test swaps one piece of
 * the shipped plist's text and loads the copy. A second read of the same broken input logs nothing
 * new, so a LogCapture has to be in place before the first read of a case. The last test loads the
 * shipped plist unchanged and pins down its shape.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/SimOptions.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDir.h"

using engine::Value;
using engine::ValueMap;
using namespace slot;

namespace {

using mgtest::LogCapture;

// Builds one LineValue entry: the keys "1" to "5" are the reels and the values are the rows the
// line crosses there. row(2, 1, 0, 1, 2) is read back as Payline{0, 2, 1, 0, 1, 2}, so reel
// numbers index the payline directly and slot 0 stays 0.
ValueMap row(int a, int b, int c, int d, int e) {
  return {{"1", a}, {"2", b}, {"3", c}, {"4", d}, {"5", e}};
}

// A small complete configuration: 2 paylines, every symbol paying runs of 3..5.
ValueMap completeMap() {
  // The key spelling has to match what the reader looks up; "ChackValue" also appears that way in
  // its messages.
  ValueMap chack;
  for (int n = 1; n <= 9; ++n) {
    // Symbol n pays n, 10n and 100n for runs of 3, 4 and 5, which makes a mixed-up symbol or run
    // length show. Symbol 4 with a run of 4 gives 40, the figure checked below.
    ValueMap numbers = {
        {"1", ValueMap{{"Value", 3}, {"Prize", n}}},
        {"2", ValueMap{{"Value", 4}, {"Prize", 10 * n}}},
        {"3", ValueMap{{"Value", 5}, {"Prize", 100 * n}}},
    };
    chack[std::to_string(n)] = ValueMap{{"MinValue", 3}, {"ValueNumber", numbers}};
  }
  ValueMap win;
  // Entry i holds i + 1, written as a string, so a clean read also proves that plain numeric text
  // is accepted without a problem being logged.
  for (int i = 0; i < 50; ++i) win[std::to_string(i)] = Value(std::to_string(i + 1));  // as text
  ValueMap quest = {
      {"Quest_0", ValueMap{{"String_1", "A"}, {"String_2", "Spin 5"}, {"String_3", "5K"},
                           {"String_4", 5}, {"String_5", 5000}}},
  };
  return {{"LineValue", ValueMap{{"1", row(1, 1, 1, 1, 1)}, {"2", row(2, 1, 0, 1, 2)}}},
          {"ChackValue", chack},
          {"WinPrize", win},
          {"Quest", quest}};
}

TEST(LevelConfig, ReadsACompleteMap) {
  LogCapture log;
  const LevelConfig cfg = LevelConfig::fromValueMap(completeMap(), "test");
  EXPECT_TRUE(cfg.ok());
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(cfg.lineTotal(), 2);
  // The index is the line's key less one: key "2" lands in lines[1].
  EXPECT_EQ(cfg.lines[1], (Payline{0, 2, 1, 0, 1, 2}));
  EXPECT_EQ(cfg.pay.minValue[4], 3);
  EXPECT_EQ(cfg.pay.prize[4][4], 40);
  EXPECT_EQ(cfg.pay.basePrize(0), 1);
  EXPECT_EQ(cfg.pay.basePrize(49), 50);
  // Past the last entry the index is held at 49, so 50 and 73 both give the 50 stored there.
  EXPECT_EQ(cfg.pay.basePrize(50), 50);
  EXPECT_EQ(cfg.pay.basePrize(73), 50);
  ASSERT_EQ(cfg.quests.size(), 1u);
  EXPECT_EQ(cfg.quests[0].description, "Spin 5");
  EXPECT_EQ(cfg.quests[0].target, 5);
  EXPECT_EQ(cfg.quests[0].coins, 5000);
}

TEST(LevelConfig, FirstMatchingValueWinsAndMinValueWithoutValuePaysNothing) {
  ValueMap m = completeMap();
  // This is a copy of the nested map, so the edit takes effect only once it is stored back into m.
  ValueMap chack = m["ChackValue"].asMap();
  // Symbol 9 is replaced as a whole: run 3 is listed twice, with 7 before 99, and the old prizes
  // for 4 and 5 are gone. That is why the run of 5 below gives 0 and not 900.
  chack["9"] = ValueMap{{"MinValue", 2},
                        {"ValueNumber", ValueMap{{"1", ValueMap{{"Value", 3}, {"Prize", 7}}},
                                                 {"2", ValueMap{{"Value", 3}, {"Prize", 99}}}}}};
  m["ChackValue"] = chack;
  const LevelConfig cfg = LevelConfig::fromValueMap(m, "test");
  EXPECT_EQ(cfg.pay.multiplier({9, 3}), 7);
  // Whether a run wins depends on MinValue alone. A run of 2 reaches it and counts as a win, yet
  // has no ValueNumber entry, so its multiplier is 0.
  EXPECT_TRUE(cfg.pay.wins({9, 2}));
  EXPECT_EQ(cfg.pay.multiplier({9, 2}), 0);
  EXPECT_EQ(cfg.pay.multiplier({9, 5}), 0);
  EXPECT_FALSE(cfg.pay.wins({9, 1}));
}

TEST(LevelConfig, MissingOrMalformedPartsReadAsZeroAndAreLoggedOnce) {
  struct Case {
    const char* what;
    // Breaks one part of a fresh complete map; `logged` is the text that must then turn up once in
    // the log. The lambdas capture nothing, which is what lets them be stored as plain function
    // pointers.
    void (*edit)(ValueMap&);
    const char* logged;
  } cases[] = {
      {"missing WinPrize entry",
       [](ValueMap& m) {
         ValueMap w = m["WinPrize"].asMap();
         w.erase("17");
         m["WinPrize"] = w;
       },
       "WinPrize/17"},
      {"row out of range",
       [](ValueMap& m) {
         ValueMap l = m["LineValue"].asMap();
         l["2"] = row(1, 7, 1, 1, 1);
         m["LineValue"] = l;
       },
       "LineValue/2/2"},
      {"pay table not a dictionary", [](ValueMap& m) { m["ChackValue"] = Value("oops"); },
       "ChackValue is not a dictionary"},
      {"no Quest", [](ValueMap& m) { m.erase("Quest"); }, "missing key Quest"},
      {"text where a number belongs",
       [](ValueMap& m) {
         ValueMap w = m["WinPrize"].asMap();
         w["3"] = Value("lots");
         m["WinPrize"] = w;
       },
       "WinPrize/3"},
  };
  for (const auto& c : cases) {
    // Created anew for each case and ahead of the first read, because the repeat read further down
    // is expected to stay silent.
    LogCapture log;
    ValueMap m = completeMap();
    c.edit(m);
    const LevelConfig cfg = LevelConfig::fromValueMap(m, "LevelInfo.plist");
    EXPECT_FALSE(cfg.ok()) << c.what;
    EXPECT_EQ(log.count(c.logged), 1) << c.what;
    // Reading the same broken map again (the screen re-reads per call) logs nothing new.
    const size_t before = log.lines().size();
    LevelConfig::fromValueMap(m, "LevelInfo.plist");
    EXPECT_EQ(log.lines().size(), before) << c.what;
  }
  ValueMap m = completeMap();
  ValueMap w = m["WinPrize"].asMap();
  w.erase("17");
  m["WinPrize"] = w;
  // A gap reads as 0; it is not filled from a neighbour, and the entry would have been 18.
  EXPECT_EQ(LevelConfig::fromValueMap(m, "x").pay.winPrize[17], 0);
}

TEST(LevelConfig, TablesAreCappedAtTheirSizes) {
  ValueMap m = completeMap();
  ValueMap lines, quests;
  // Twenty lines and twenty quests are more than either table holds, so both lists have to be cut.
  for (int i = 1; i <= 20; ++i) lines[std::to_string(i)] = row(0, 0, 0, 0, 0);
  for (int i = 0; i < 20; ++i)
    quests["Quest_" + std::to_string(i)] =
        ValueMap{{"String_1", "t"}, {"String_2", "d"}, {"String_3", "r"}, {"String_4", 1},
                 {"String_5", 1}};
  m["LineValue"] = lines;
  m["Quest"] = quests;
  const LevelConfig cfg = LevelConfig::fromValueMap(m, "test");
  EXPECT_EQ(cfg.lineTotal(), kMaxLines);
  EXPECT_EQ(static_cast<int>(cfg.quests.size()), kMaxQuests);
  // questCount keeps the number found in the file even when the list is cut, so it must not be
  // used as a bound for indexing quests.
  EXPECT_EQ(cfg.questCount, 20);
}

TEST(LevelConfig, MissingAndBrokenFilesGiveAnEmptyConfigurationWithoutCrashing) {
  const std::string dir = MG_BINARY_DIR;
  const std::string broken = dir + "/broken_levelinfo.plist";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // loadFile opens it. It stops inside two open dictionaries.
  std::ofstream(broken) << "<?xml version=\"1.0\"?><plist><dict><key>LineValue</key><dict>";
  for (const std::string& path : {dir + "/no_such_levelinfo.plist", broken}) {
    LogCapture log;
    const LevelConfig cfg = LevelConfig::loadFile(path);
    EXPECT_FALSE(cfg.ok()) << path;
    EXPECT_EQ(cfg.lineTotal(), 0);
    // With nothing read, basePrize gives 0.
    EXPECT_EQ(cfg.pay.basePrize(3), 0);
    EXPECT_FALSE(log.lines().empty());
  }
  std::remove(broken.c_str());
}

// Binary mode keeps the bytes as they are, since the pieces searched for below contain exact tabs
// and line breaks. A file that cannot be opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What the file's rules still read but is plainly not meant: read as the rules
// say, reported once with the key's path, and refused by the simulator.
TEST(LevelConfig, PlainlyUnmeantValuesAreReadAsTheRulesSayAndReported) {
  const std::string shipped = ReadText(std::string(MG_SOURCE_DIR) + "/resources/LevelInfo.plist");
  // These pieces must match the shipped file's indentation byte for byte. The search takes the
  // first match, which is why the expected paths name symbol 1 and Quest_0.
  const std::string minValue = "<key>MinValue</key>\n\t\t\t<integer>3</integer>";
  const std::string target = "<key>String_4</key>\n\t\t\t<integer>50</integer>";
  const std::string value = "<key>Value</key>\n\t\t\t\t\t<integer>3</integer>";
  const std::string prize0 = "<key>WinPrize</key>\n\t<dict>\n\t\t<key>0</key>\n\t\t<integer>1</integer>";
  // `from` is replaced by `to`, `problem` is the text to be reported, and `read` checks the value
  // that was still taken. A real is cut towards zero (1.9 gives 1), while NaN and 1e300 give 0.
  // Changing run length 3 to 7 drops only that prize: the run of 3 pays 0 and the run of 4 keeps
  // its 160.
  const struct {
    const char* label;
    std::string from, to;
    const char* problem;
    bool (*read)(const LevelConfig&);
  } cases[] = {
      {"real in an integer field", minValue, "<key>MinValue</key><real>1.9</real>",
       "ChackValue/1/MinValue is a <real>, not an <integer>; reading 1",
       [](const LevelConfig& c) { return c.pay.minValue[1] == 1; }},
      {"NaN in an integer field", minValue, "<key>MinValue</key><real>nan</real>",
       "ChackValue/1/MinValue is not a number; reading 0",
       [](const LevelConfig& c) { return c.pay.minValue[1] == 0; }},
      {"1e300 in an integer field", minValue, "<key>MinValue</key><real>1e300</real>",
       "ChackValue/1/MinValue is not a number; reading 0",
       [](const LevelConfig& c) { return c.pay.minValue[1] == 0; }},
      {"boolean in an integer field", target, "<key>String_4</key><true/>",
       "Quest/Quest_0/String_4 is a boolean, not an <integer>; reading 1",
       [](const LevelConfig& c) { return c.quests[0].target == 1; }},
      {"text after the number", target, "<key>String_4</key><string>60abc</string>",
       "Quest/Quest_0/String_4 is not a plain whole number; reading 60",
       [](const LevelConfig& c) { return c.quests[0].target == 60; }},
      {"run length outside 1-5", value, "<key>Value</key><integer>7</integer>",
       "Value of ChackValue/1/ValueNumber/1 is not a run length from 1 to 5",
       [](const LevelConfig& c) { return c.pay.prize[1][3] == 0 && c.pay.prize[1][4] == 160; }},
      {"repeated key", prize0, prize0 + "<key>0</key><integer>9</integer>",
       "WinPrize/0 appears twice; the last value is used",
       [](const LevelConfig& c) { return c.pay.winPrize[0] == 9; }},
      {"no paylines", shipped.substr(shipped.find("<key>LineValue</key>"),
                                     shipped.find("<key>ChackValue</key>") - shipped.find("<key>LineValue</key>")),
       "<key>LineValue</key><dict/>", "LineValue has no paylines",
       [](const LevelConfig& c) { return c.lineTotal() == 0; }},
  };
  mgtest::ScratchDir dir("levelinfo");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string text = shipped;
    const size_t at = text.find(c.from);
    // Stops here if the shipped file no longer contains the piece; replace() would throw on npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    const std::string path = dir.write("LevelInfo.plist", text);
    LogCapture log;
    const LevelConfig cfg = LevelConfig::loadFile(path);
    // Exactly one problem also shows that the edit did not upset the rest of the file.
    ASSERT_EQ(cfg.problems.size(), 1u) << (cfg.problems.empty() ? "" : cfg.problems[0]);
    EXPECT_NE(cfg.problems[0].find(c.problem), std::string::npos) << cfg.problems[0];
    EXPECT_TRUE(c.read(cfg));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.problem), std::string::npos) << log.lines()[0];
    LevelConfig::loadFile(path);  // read again per spin: no new line
    EXPECT_EQ(log.lines().size(), 1u);
    LevelConfig sim;
    std::string error;
    // The loader still returns a readable configuration for these files, but the simulator turns
    // them down and passes on the same problem text.
    EXPECT_FALSE(LoadSimConfig(path, sim, error));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

TEST(LevelConfig, ShippedFileHasTheMachinesShape) {
  LogCapture log;
  const LevelConfig cfg = LevelConfig::loadFile(std::string(MG_SOURCE_DIR) + "/resources/LevelInfo.plist");
  ASSERT_TRUE(cfg.ok()) << (cfg.problems.empty() ? "" : cfg.problems.front());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(cfg.lineTotal(), 9);
  // Row 1 on all five reels is the straight middle line.
  EXPECT_EQ(cfg.lines[0], (Payline{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(cfg.lines[3], (Payline{0, 2, 1, 0, 1, 2}));
  EXPECT_EQ(cfg.lines[8], (Payline{0, 0, 0, 1, 2, 2}));
  EXPECT_LE(cfg.quests.size(), 14u);
  EXPECT_GE(cfg.quests.size(), 1u);
  // Base prizes grow with the bet ladder and stay positive; higher symbols pay more.
  const int64_t bets[] = {100, 200, 500, 1000, 1500, 3000};
  // Compares ratios by cross-multiplying, which avoids division. Entry 0 is 1 in the shipped file,
  // so the bet of 1500 needs 15: 15 * 100 == 1500 * 1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cfg.pay.winPrize[i] * bets[0], bets[i] * cfg.pay.winPrize[0]);
  for (int i = 1; i < 50; ++i) EXPECT_GE(cfg.pay.winPrize[i], cfg.pay.winPrize[i - 1]);
  // Stops at symbol 8 because each symbol is compared with the next one; equal prizes are allowed.
  for (int n = 1; n < 9; ++n)
    for (int c = 3; c <= 5; ++c) EXPECT_LE(cfg.pay.prize[n][c], cfg.pay.prize[n + 1][c]) << n;
  for (int n = 1; n <= 9; ++n) {
    // A lone symbol must not pay. The maths tests depend on this when they expect a forced loss to
    // return exactly nothing.
    EXPECT_GE(cfg.pay.minValue[n], 2);
    for (int c = 3; c <= 5; ++c) EXPECT_GT(cfg.pay.prize[n][c], 0);
  }
  for (const auto& q : cfg.quests) {
    EXPECT_FALSE(q.title.empty());
    EXPECT_FALSE(q.description.empty());
    EXPECT_GT(q.target, 0);
    EXPECT_GT(q.coins, 0);
  }
}

}  // namespace
