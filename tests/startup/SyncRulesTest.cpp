// The sync's pure rules: numbers read like atoi, the form body, the time
// budget, and the splash screen's label and batches.
#include <gtest/gtest.h>

#include <climits>

#include "StartupTestSupport.h"
#include "startup/rules/SplashRules.h"
#include "startup/rules/SyncRules.h"

using namespace startup;

// The value comes from the first run of digits after optional blanks and one sign: "3.9" gives 3,
// "0x1F" stops at the x and gives 0, and "- 5" gives 0 because the sign must touch its digit.
// Numbers beyond the int range are held at its ends, so "2147483648" reads as INT_MAX.
TEST(SyncRules, NumbersReadLikeAtoi) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},           {"abc", 0},          {"12", 12},           {"  42", 42},
      {"\t\n-7", -7},    {"+5", 5},           {"12abc", 12},        {"3.9", 3},
      {"- 5", 0},        {"--5", 0},          {"0x1F", 0},          {"007", 7},
      {"2147483647", INT_MAX},                {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},                {"-99999999999999999999", INT_MIN},
      {"99999999999999999999999999999999", INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(AtoiLike(c.text), c.value) << '"' << c.text << '"';
}

TEST(SyncRules, FormValuesAreEncodedAsBrowsersDo) {
  EXPECT_EQ(FormEncode("azAZ09*-._"), "azAZ09*-._");
  EXPECT_EQ(FormEncode("a b&c=d+e%f"), "a+b%26c%3Dd%2Be%25f");
  EXPECT_EQ(FormEncode("{\"Mission_1\":{}}"), "%7B%22Mission_1%22%3A%7B%7D%7D");
  // The length 4 is passed because the literal holds a zero byte, where a string built from the
  // bare literal would end.
  EXPECT_EQ(FormEncode(std::string("\xC3\xA9\n\0", 4)), "%C3%A9%0A%00");
  // Any byte survives a standard form decoder unchanged.
  std::string all;
  // The counter is an int so that it can reach 256 and end the loop.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(starttest::DecodeForm("v=" + FormEncode(all)).at("v"), all);
}

TEST(SyncRules, UpdateBodyPartsInOrderByTheTwoFlags) {
  UserUpload u;
  u.deviceId = "dev-1";
  u.userId = "AbC12345";
  u.totalCoin = -1;  // printed unsigned
  u.totalGems = 10;
  u.gameLevel = 3;
  u.gameLevelPrgTotal = 12000;
  u.gameLevelPrgcaclulation = 450;
  u.globalWinTotal = 5000000000LL;
  u.boosters[0] = 1, u.boosters[1] = 2, u.boosters[2] = 3, u.boosters[3] = 4;
  u.mission = "{\"Mission_1\":{}}";
  const std::string totals =
      "&unique_id=AbC12345&totalCoin=4294967295&totalGems=10&gameLevel=3&gameLevelProgTotal=12000"
      "&gameLevelProgCalculation=450&globalWinAmount=5000000000&booster2x=1&booster3x=2&booster5x=3"
      "&booster10x=4&mission=%7B%22Mission_1%22%3A%7B%7D%7D";
  const struct {
    bool online, firstTime;
    std::string body;
  } cases[] = {
      {false, false, "device_id=dev-1&isUpdateFirstTimeData=1" + totals},
      {false, true, "device_id=dev-1" + totals},
      {true, false, "device_id=dev-1"},
      {true, true, "device_id=dev-1"},
  };
  // isUpdateOnlineData decides first: once set, the body is the device id alone, whatever the
  // other flag says. While it is clear the totals go out, with isUpdateFirstTimeData=1 before them
  // if the first-time flag is clear too.
  for (const auto& c : cases) {
    u.isUpdateOnlineData = c.online;
    u.isUpdateFirstTimeData = c.firstTime;
    EXPECT_EQ(BuildUpdateBody(u), c.body) << c.online << c.firstTime;
  }
}

TEST(SyncRules, HostileIdsStayOneFieldEach) {
  UserUpload u;
  u.deviceId = "x&unique_id=stolen&totalCoin=999999999";
  u.userId = "id=1&gameLevel=99";
  const std::string body = BuildUpdateBody(u);
  const auto fields = starttest::DecodeForm(body);
  EXPECT_EQ(fields.at("device_id"), u.deviceId);
  EXPECT_EQ(fields.at("unique_id"), u.userId);
  EXPECT_EQ(fields.at("totalCoin"), "0");
  EXPECT_EQ(fields.at("gameLevel"), "0");
  // device_id, isUpdateFirstTimeData and the twelve fields from unique_id to mission make 14; an
  // unescaped & inside an id would raise the count.
  EXPECT_EQ(starttest::FormNames(body).size(), 14u);
}

// The budget is the total less the time spent, held between 0 and the total: 20000 spent of 15000
// leaves 0, not -5000, and -5 spent leaves 15000, not 15005.
TEST(SyncRules, TheUpdateGetsWhatIsLeftOfTheTimeOut) {
  EXPECT_EQ(RemainingSyncBudgetMs(15000, 0), 15000);
  EXPECT_EQ(RemainingSyncBudgetMs(15000, 14000), 1000);
  EXPECT_EQ(RemainingSyncBudgetMs(15000, 15000), 0);
  EXPECT_EQ(RemainingSyncBudgetMs(15000, 20000), 0);
  EXPECT_EQ(RemainingSyncBudgetMs(15000, -5), 15000);
}

TEST(SplashRules, LabelReadsTheFillWithTwoColumns) {
  EXPECT_EQ(LoadingLabelText(0), " 0%");
  EXPECT_EQ(LoadingLabelText(2), " 2%");
  EXPECT_EQ(LoadingLabelText(2).size(), 3u);
  EXPECT_EQ(LoadingLabelText(10), "10%");
  EXPECT_EQ(LoadingLabelText(100), "100%");
}

TEST(SplashRules, ABatchAtEveryTenPercentFromTenToNinety) {
  for (int p = 0; p <= 100; p += 2) {
    // 10% starts batch 1 and 90% batch 9; 0% and 100% start none.
    const int expected = (p % 10 == 0 && p >= 10 && p <= 90) ? p / 10 : 0;
    EXPECT_EQ(BatchAtPercent(static_cast<float>(p)), expected) << p;
  }
  EXPECT_EQ(BatchAtPercent(10.5f), 0);
  EXPECT_EQ(BatchAtPercent(-10.0f), 0);
  // The clock: the last batch at 9.8 s, the bar full at 10.8 s.
  EXPECT_FLOAT_EQ(kFirstLoadingStep + (90 / kLoadingStepPercent - 1) * kLoadingStepInterval, 9.8f);
  // The first step falls at kFirstLoadingStep itself, so n steps take n - 1 intervals.
  EXPECT_FLOAT_EQ(kFirstLoadingStep + (100 / kLoadingStepPercent - 1) * kLoadingStepInterval, 10.8f);
}
