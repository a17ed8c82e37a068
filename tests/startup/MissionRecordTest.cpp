// The mission progress record: its exact written form and what loading keeps.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QuestTables.h"
#include "startup/MissionRecord.h"

using namespace startup;

namespace {

using starttest::Tables;

// Scores differ in every entry, so a value kept or put in the wrong place can be told apart. Entry
// 0 holds 100, false, 0 and entry 1 holds 101, true, 1; the loading tests below expect these where
// an entry is kept.
Tables Filled() {
  Tables t;
  for (int i = 0; i < 15; ++i) {
    t.score[i] = 100 + i;
    t.complete[i] = i % 2 == 1;
    t.notice[i] = i % 3;
  }
  return t;
}

// The values are texts, so a test can pass ones that are not numbers. The inner members stand in
// the order the writer uses, which lets the result be compared with BuildMissionRecord's output.
std::string Mission(int n, const char* complete, const char* notice, const char* score) {
  return "\"Mission_" + std::to_string(n) + "\":{\"Quest_Complate\":\"" + complete +
         "\",\"Quest_Complate_Notification\":\"" + notice + "\",\"Quest_Complate_Score\":\"" + score + "\"}";
}

}  // namespace

TEST(MissionRecord, TheExampleComesOutByteForByte) {
  Tables t;
  t.score[0] = 5;
  t.score[1] = 12;
  t.complete[1] = true;
  t.notice[1] = 1;
  // The second argument is the index of the last entry written, counted from 0, while the names
  // count from 1: index 1 writes Mission_1 and Mission_2.
  EXPECT_EQ(BuildMissionRecord(t.view(), 1),
            "{\"Mission_1\":{\"Quest_Complate\":\"0\",\"Quest_Complate_Notification\":\"0\","
            "\"Quest_Complate_Score\":\"5\"},\"Mission_2\":{\"Quest_Complate\":\"1\","
            "\"Quest_Complate_Notification\":\"1\",\"Quest_Complate_Score\":\"12\"}}");
}

TEST(MissionRecord, MembersInByteOrderOfTheirNames) {
  Tables t = Filled();
  EXPECT_EQ(BuildMissionRecord(t.view(), 0), "{" + Mission(1, "0", "0", "100") + "}");
  const std::string r = BuildMissionRecord(t.view(), 10);
  // "Mission_10" and "Mission_11" come before "Mission_2".
  EXPECT_LT(r.find("\"Mission_1\""), r.find("\"Mission_10\""));
  EXPECT_LT(r.find("\"Mission_11\""), r.find("\"Mission_2\""));
  EXPECT_EQ(r.find("\"Mission_12\""), std::string::npos);
  // A last index below 0 writes no entry but still a valid object.
  EXPECT_EQ(BuildMissionRecord(t.view(), -1), "{}");
  // Never past the tables.
  EXPECT_EQ(BuildMissionRecord(t.view(), 40), BuildMissionRecord(t.view(), 14));
}

TEST(MissionRecord, BuildingThenLoadingKeepsTheTables) {
  Tables t = Filled();
  const std::string r = BuildMissionRecord(t.view(), 14);
  // Starts with zeros, so the non-zero values can only have come from the text.
  Tables loaded;
  ASSERT_TRUE(LoadMissionRecord(r, loaded.view()));
  EXPECT_TRUE(loaded == t);
}

TEST(MissionRecord, TextsThatAreNoRecordLeaveTheTables) {
  for (const char* text : {"", "{}", "not json", "[]", "[{\"Mission_1\":{}}]", "\"text\"", "null", "{\"Mission_1\":",
                           "{\"Mission_1\":{\"Quest_Complate_Score\":\"7\"}} trailing"}) {
    Tables t = Filled();
    // An object without members counts as no record, and text after a complete object refuses the
    // whole, so the 7 is not taken.
    EXPECT_FALSE(LoadMissionRecord(text, t.view())) << text;
    EXPECT_TRUE(t == Filled()) << text;
  }
}

TEST(MissionRecord, LoadingTakesWhatFitsAndSkipsTheRest) {
  // Each case looks at one entry after loading over Filled(). Reading like atoi, " 2x" gives 2 and
  // "abc" gives 0, which replaces the old score of 100.
  const struct {
    const char* name;
    std::string text;
    int entry;
    int score;
    bool complete;
    int notice;
  } cases[] = {
      {"a flag of 2 completes", "{" + Mission(1, "2", "1", "30") + "}", 0, 30, true, 1},
      {"values read like atoi", "{" + Mission(1, "0", " 2x", "abc") + "}", 0, 0, false, 2},
      {"a missing inner member keeps its entry",
       "{\"Mission_1\":{\"Quest_Complate_Score\":\"9\"}}", 0, 9, false, 0},
      {"a value that is not a string keeps its entry",
       "{\"Mission_1\":{\"Quest_Complate\":1,\"Quest_Complate_Notification\":null,"
       "\"Quest_Complate_Score\":\"9\"}}",
       0, 9, false, 0},
      // Two members: names 1 and 2 are looked for; "Mission_5" is not.
      {"a missing name keeps its entry", "{" + Mission(1, "1", "1", "1") + "," + Mission(5, "1", "1", "55") + "}", 1,
       101, true, 1},
      {"a mission that is not an object keeps its entry",
       "{\"Mission_1\":\"5\",\"Mission_2\":[1,2,3]}", 1, 101, true, 1},
  };
  for (const auto& c : cases) {
    Tables t = Filled();
    // Loading succeeds even if no mission could be used, as in the last case.
    EXPECT_TRUE(LoadMissionRecord(c.text, t.view())) << c.name;
    EXPECT_EQ(t.score[c.entry], c.score) << c.name;
    EXPECT_EQ(t.complete[c.entry], c.complete) << c.name;
    EXPECT_EQ(t.notice[c.entry], c.notice) << c.name;
  }
}

TEST(MissionRecord, MoreMissionsThanTheTablesHoldLoadFifteen) {
  std::string text = "{";
  // The temporary from to_string lives until the end of the statement, long enough for Mission to
  // copy its text.
  for (int n = 1; n <= 20; ++n) text += (n > 1 ? "," : "") + Mission(n, "1", "2", std::to_string(n).c_str());
  text += "}";
  Tables t;
  // Missions 16 to 20 must be dropped, as writing them would run past the arrays.
  ASSERT_TRUE(LoadMissionRecord(text, t.view()));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(t.score[i], i + 1);
    EXPECT_TRUE(t.complete[i]);
    EXPECT_EQ(t.notice[i], 2);
  }
}

TEST(MissionRecord, DeepNestingIsReadWithoutRecursion) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  Tables t = Filled();
  // The nested array is valid JSON but no object, so the record is accepted and this mission
  // skipped. As the whole text, it is refused.
  EXPECT_TRUE(LoadMissionRecord("{\"Mission_1\":" + deep + "}", t.view()));
  EXPECT_FALSE(LoadMissionRecord(deep, t.view()));
  EXPECT_TRUE(t == Filled());
}
