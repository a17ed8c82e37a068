// The classic broken and extreme JSON documents through the game's two JSON
// paths: RapidJSON reading the server's answers and the mission record, and
// picojson writing the record that RapidJSON (and the server) read back. Every
// document is either refused whole (no value taken, the tables untouched) or
// read as the rules say. Each read runs on a thread with a small stack, so a
// recursive parse of deep input would fail here rather than on a phone.
#include <gtest/gtest.h>
#include <pthread.h>
#include <rapidjson/document.h>

#include <array>
#include <cctype>
#include <climits>
#include <functional>
#include <string>

#include "QuestTables.h"
#include "startup/MissionRecord.h"
#include "startup/ServerAnswers.h"

using namespace startup;

namespace {

// Runs `fn` on a thread of `stackBytes` of stack.
void OnSmallStack(const std::function<void()>& fn, size_t stackBytes = 256 * 1024) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t t;
  auto body = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&t, &attr, body, const_cast<std::function<void()>*>(&fn)), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

using starttest::Tables;

Tables Marked() {
  Tables t;
  for (int i = 0; i < 15; ++i) t.score[i] = t.notice[i] = 1000 + i;
  return t;
}

// A case puts `extra` (a member "x" with this text as its value, raw) next to
// members that carry values, in each of the three documents.
struct TortureCase {
  const char* name;
  std::function<std::string()> extra;
  bool valid;  // the documents are JSON: their values are read
};

std::string GameData(const std::string& extra) {
  return R"({"gamedata":{"nextRewardAdTime":"5","x":)" + extra + R"(,"nextMiniSpinTime":"6"}})";
}
std::string User(const std::string& extra) {
  return R"({"user":{"totalCoin":"5","x":)" + extra + R"(,"unique_id":"id6"}})";
}
std::string Record(const std::string& extra) {
  return R"({"Mission_1":{"Quest_Complate_Score":"5","x":)" + extra + R"(,"Quest_Complate":"1"}})";
}

std::string Nested(int depth, bool closed) {
  return std::string(size_t(depth), '[') + (closed ? std::string(size_t(depth), ']') : std::string());
}

const TortureCase kCases[] = {
    {"trailing comma in an object", [] { return std::string(R"({"a":"1",})"); }, false},
    {"trailing comma in an array", [] { return std::string(R"(["1","2",])"); }, false},
    {"trailing comma after the last member", [] { return std::string(R"("1",)"); }, false},
    {"bad escape \\q", [] { return std::string(R"("a\qb")"); }, false},
    {"escape \\x41", [] { return std::string(R"("\x41")"); }, false},
    {"short \\u escape", [] { return std::string(R"("\u12")"); }, false},
    {"\\u with a non-hex digit", [] { return std::string(R"("\u12G4")"); }, false},
    {"lone high surrogate", [] { return std::string(R"("\ud800")"); }, false},
    {"high surrogate then a letter", [] { return std::string(R"("\ud800\u0041")"); }, false},
    {"two high surrogates", [] { return std::string(R"("\ud83d\ud83d")"); }, false},
    {"unterminated string", [] { return std::string("\"abc"); }, false},
    {"raw control character in a string", [] { return std::string("\"a\x01" "b\""); }, false},
    {"number beyond double", [] { return std::string("1e400"); }, false},
    {"negative number beyond double", [] { return std::string("-1e400"); }, false},
    {"leading zeros", [] { return std::string("0012"); }, false},
    {"NaN", [] { return std::string("NaN"); }, false},
    {"single quotes", [] { return std::string("'a'"); }, false},
    {"100,000 nested arrays left open", [] { return Nested(100000, false); }, false},
    {"100,000 nested objects left open", [] {
       std::string s;
       for (int i = 0; i < 100000; ++i) s += "{\"a\":";
       return s;
     }, false},
    // Valid documents at the edges: handled, the other members read.
    {"integer beyond 64 bits", [] { return std::string("123456789012345678901234567890"); }, true},
    {"smallest double", [] { return std::string("4.9e-324"); }, true},
    // RapidJSON reads a lone low surrogate as its three bytes (ED B0 80, not
    // UTF-8). The texts that can hold it (the user id, the mission record)
    // are only stored and sent back, never shown.
    {"lone low surrogate", [] { return std::string(R"("\udc00")"); }, true},
    {"a surrogate pair", [] { return std::string(R"("\ud83d\ude00")"); }, true},
    {"escaped NUL", [] { return std::string(R"("a\u0000b")"); }, true},
    {"100,000 nested arrays", [] { return Nested(100000, true); }, true},
    {"a 10 MB string", [] { return "\"" + std::string(10 * 1024 * 1024, 'a') + "\""; }, true},
    {"a 10 MB run of escapes", [] {
       std::string s = "\"";
       for (int i = 0; i < 10 * 1024 * 1024 / 6; ++i) s += "\\u00e9";
       return s + "\"";
     }, true},
};

class JsonTorture : public ::testing::TestWithParam<TortureCase> {};

TEST_P(JsonTorture, RefusedWholeOrReadAsTheRulesSay) {
  const TortureCase& c = GetParam();
  const std::string extra = c.extra();
  OnSmallStack([&] {
    const GameDataAnswer g = ReadGameDataAnswer(GameData(extra));
    EXPECT_EQ(g.nextRewardAdTime.has_value(), c.valid);
    EXPECT_EQ(g.nextMiniSpinTime.has_value(), c.valid);
    if (c.valid) EXPECT_EQ(*g.nextMiniSpinTime, 6);

    const UserAnswer u = ReadUserAnswer(User(extra));
    EXPECT_EQ(u.hasUser, c.valid);
    EXPECT_EQ(u.totalCoin.has_value(), c.valid);
    if (c.valid) EXPECT_EQ(u.uniqueId, "id6");

    Tables t = Marked();
    EXPECT_EQ(LoadMissionRecord(Record(extra), t.view()), c.valid);
    Tables expected = Marked();
    if (c.valid) {
      expected.score[0] = 5;
      expected.complete[0] = true;
    }
    EXPECT_TRUE(t == expected);
  });
}

// The same value as the whole body: never an object, so nothing is read.
TEST_P(JsonTorture, AsTheWholeBodyNothingIsRead) {
  const TortureCase& c = GetParam();
  const std::string extra = c.extra();
  OnSmallStack([&] {
    EXPECT_FALSE(ReadUserAnswer(extra).hasUser);
    EXPECT_FALSE(ReadGameDataAnswer(extra).nextRewardAdTime.has_value());
    Tables t = Marked();
    EXPECT_FALSE(LoadMissionRecord(extra, t.view()));
    EXPECT_TRUE(t == Marked());
  });
}

INSTANTIATE_TEST_SUITE_P(Documents, JsonTorture, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TortureCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Long numeric texts from the server stop at the 32-bit ends.
TEST(JsonTortureNumbers, NumericTextsOfAnyLengthStopAtThe32BitEnds) {
  const std::string nines(10 * 1024 * 1024, '9');
  const UserAnswer u = ReadUserAnswer(R"({"user":{"totalCoin":")" + nines + R"(","totalGems":"-)" + nines +
                                      R"(","globalWinAmount":"9223372036854775808"}})");
  EXPECT_EQ(u.totalCoin, INT_MAX);
  EXPECT_EQ(u.totalGems, INT_MIN);
  EXPECT_EQ(u.globalWinAmount, INT_MAX);
}

// picojson writes the record; at the ends of every value it is compact valid
// UTF-8 JSON that RapidJSON reads back to the same tables.
TEST(JsonTortureRecord, TheWrittenRecordAtTheEndsReadsBackExactly) {
  Tables t;
  const int values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  for (int i = 0; i < 15; ++i) {
    t.score[i] = values[i % 7];
    t.notice[i] = values[(i + 3) % 7];
    t.complete[i] = i % 2 == 0;
  }
  const std::string text = BuildMissionRecord(t.view(), 14);
  EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  ASSERT_FALSE(doc.HasParseError());
  EXPECT_EQ(doc.MemberCount(), 15u);
  Tables back = Marked();
  ASSERT_TRUE(LoadMissionRecord(text, back.view()));
  EXPECT_TRUE(back == t);
}

}  // namespace
