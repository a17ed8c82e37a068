#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <set>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/SavedState.h"
#include "app/SavedStateRules.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "tests/support/LogCapture.h"

namespace {

using apptest::AppFixture;
using apptest::LocalMs;

class SavedState : public AppFixture {};

// The globals of a first launch with its first day change, stored or not.
void ExpectFirstLaunchGlobals() {
  EXPECT_TRUE(isFirstTimeSetData);
  EXPECT_EQ(TotalCoin, 100000);
  EXPECT_EQ(TotalGems, 10);
  EXPECT_EQ(GameLevel, 1);
  EXPECT_EQ(GameLevelPrgTotal, 12000);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(BoosterTotal[i], 3) << i;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(SpinLastDigit[i], 7) << i;
  EXPECT_EQ(isOneDayComplate, 1);
  EXPECT_EQ(SpinGetGems, 2);
  EXPECT_TRUE(isSpinEnable && isMiniSpinEnable && isRewordEnable && isRewordShowEnable);
  EXPECT_EQ(MaxQuestLoop, 14);
  EXPECT_EQ(NextWatchVideoRewardAdShowTime, 5);
  EXPECT_EQ(NextMiniSpinShowTime, 60);
  EXPECT_EQ(ParDayNumberofFullAd, 25);
  EXPECT_EQ(TotalNumberofSpinAfterAd, 10);
  EXPECT_EQ(TotalNumberOfDayAfterShowAd, 1);
  EXPECT_TRUE(isMusicOn && isSoundOn && NoticeBool);
  ASSERT_EQ(USERID.size(), 8u);
  const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char c : USERID) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
}

TEST_F(SavedState, FirstLaunchWritesDefaultsAndRunsTheFirstDayChange) {
  AppDelegate::UserDefaultLoad();
  ExpectFirstLaunchGlobals();
  EXPECT_EQ(store::getInt("isOneDayComplate"), 1);
  EXPECT_EQ(store::getInt("SpinGetGems"), 2);
  EXPECT_TRUE(store::getBool("OneTimeAdsRedusePopBool"));
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 1.0f);
  EXPECT_EQ(store::getString("unique_id"), USERID);
}

TEST_F(SavedState, DayChangeRunsOncePerLocalDate) {
  AppDelegate::UserDefaultLoad();
  const std::string id = USERID;
  store::setInt("SpinGetGems", 6);
  store::setBool("isSpinEnable", false);
  store::setBool("OneTimeAdsRedusePopBool", false);

  // Same date, later in the day: nothing is reset, the first-launch block does not rerun.
  relaunchProcess();
  engine::Clock::setManual(LocalMs(2026, 12, 22, 23));
  AppDelegate::UserDefaultLoad();
  EXPECT_FALSE(isFirstTimeSetData);
  EXPECT_EQ(USERID, id);
  EXPECT_EQ(isOneDayComplate, 1);
  EXPECT_EQ(SpinGetGems, 6);
  EXPECT_FALSE(isSpinEnable);
  EXPECT_FALSE(OneTimeAdsRedusePopBool);

  // Next date.
  relaunchProcess();
  engine::Clock::setManual(LocalMs(2026, 12, 23, 1));
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(isOneDayComplate, 2);
  EXPECT_EQ(SpinGetGems, 2);
  EXPECT_TRUE(isSpinEnable);
  EXPECT_TRUE(OneTimeAdsRedusePopBool);
  EXPECT_EQ(MaximumFullAdsCount, 0);
}

// A first launch on a full disk: the store's files may not grow (the kernel
// refuses the write as on a full disk), so its batch, and the day change's,
// are not stored. The run still starts as a first launch, in memory, and says
// so; the next launch with room stores it all.
TEST_F(SavedState, AFirstLaunchOnAFullDiskKeepsItsValuesInMemoryAndIsStoredNextTime) {
  mgtest::LogCapture logs;
  ASSERT_FALSE(store::has("TotalCoin"));  // opens the store: its files exist now
  struct stat wal {};
  ASSERT_EQ(::stat((dir_ + "/store.sqlite-wal").c_str(), &wal), 0);
  struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
      oldHandler = signal(SIGXFSZ, SIG_IGN);
      getrlimit(RLIMIT_FSIZE, &old);
      rlimit lim = old;
      lim.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &old);
      signal(SIGXFSZ, oldHandler);
    }
  };
  {
    FileSizeLimit full(static_cast<rlim_t>(wal.st_size));
    AppDelegate::UserDefaultLoad();
  }
  EXPECT_EQ(logs.count("the first launch could not be stored"), 1) << logs.all();
  EXPECT_EQ(logs.count("the day change could not be stored"), 1) << logs.all();
  EXPECT_FALSE(store::has("TotalCoin"));
  EXPECT_FALSE(store::has("isGameLaunchFirstTime"));
  ExpectFirstLaunchGlobals();
  const std::string firstId = USERID;

  relaunchProcess();  // room again
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(logs.count("could not be stored"), 2) << "nothing more refused";
  EXPECT_EQ(store::getInt("TotalCoin"), 100000);
  EXPECT_TRUE(store::getBool("isGameLaunchFirstTime"));
  EXPECT_EQ(store::getInt("SpinGetGems"), 2);
  EXPECT_EQ(TotalCoin, 100000);
  EXPECT_EQ(store::getString("unique_id"), USERID);
  EXPECT_NE(USERID, firstId) << "a first launch again, with an id of its own";
}

TEST(DayMarker, KeysAreDistinctForEveryDateOfAYear) {
  // The plain digits of 11 February and 1 December are the same ("1241111"-style
  // clashes); every date of a year must still get its own marker.
  std::tm t{};
  t.tm_year = 124;
  EXPECT_EQ(DayMarkerKey((t.tm_mon = 11, t.tm_mday = 20, t)), "Last_Date_1241120_0");
  std::set<std::string> keys;
  for (int m = 0; m < 12; ++m) {
    for (int d = 1; d <= 31; ++d) {
      t.tm_mon = m;
      t.tm_mday = d;
      keys.insert(DayMarkerKey(t));
    }
  }
  EXPECT_EQ(keys.size(), 12u * 31u);
}

TEST_F(SavedState, SaveAndReloadKeepValuesAndWrapTheWinTotal) {
  AppDelegate::UserDefaultLoad();
  TotalCoin = 12345;
  TotalGems = 77;
  GameLevel = 9;
  GameLevelPrgcaclulation = 4321;
  const int boosters[5] = {0, 5, 0, 1, 9};
  for (int i = 1; i <= 4; ++i) BoosterTotal[i] = boosters[i];
  MissonComplateData[3] = 42;
  MissonNotification[14] = 1;
  MissonComplate[0] = true;
  GlobalWinTotal = 3000000000LL;  // above the 32-bit range
  AppDelegate::UserDefaultSave();

  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(TotalCoin, 12345);
  EXPECT_EQ(TotalGems, 77);
  EXPECT_EQ(GameLevel, 9);
  EXPECT_EQ(GameLevelPrgcaclulation, 4321);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(BoosterTotal[i], boosters[i]) << i;
  EXPECT_EQ(MissonComplateData[3], 42);
  EXPECT_EQ(MissonNotification[14], 1);
  EXPECT_TRUE(MissonComplate[0]);
  EXPECT_EQ(GlobalWinTotal, static_cast<int64_t>(static_cast<int32_t>(3000000000LL)));
  EXPECT_LT(GlobalWinTotal, 0);
}

TEST_F(SavedState, QuestCountAboveTheTablesIsClampedAndLoggedOnce) {
  writeQuests(20);
  int clampLines = 0;
  engine::setLogHook([&](const std::string& line) {
    if (line.find("quest count") != std::string::npos) ++clampLines;
  });
  AppDelegate::UserDefaultLoad();
  AppDelegate::UserDefaultSave();
  EXPECT_EQ(store::getInt("QuestMax"), 20);
  EXPECT_EQ(MaxQuestLoop, slot::kMaxQuests);
  EXPECT_TRUE(engine::UserDefault::getInstance().hasKey("Quest_Complate_Score14"));
  EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("Quest_Complate_Score15"));
  EXPECT_EQ(clampLines, 1);
}

TEST_F(SavedState, QuestsAddedAfterFirstLaunchDoNotChangeQuestMax) {
  writeQuests(3);
  AppDelegate::UserDefaultLoad();
  writeQuests(9);
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(MaxQuestLoop, 3);
}

// A configuration that cannot be read at first launch must not store a quest
// count of 0 for good: the count is stored once the file reads, and progress
// made meanwhile is kept for the whole table.
TEST_F(SavedState, QuestCountFromABrokenConfigurationIsNeverStored) {
  std::ofstream(dir_ + "/LevelInfo.plist") << "<plist><dict><key>Quest</key><dict>";
  AppDelegate::UserDefaultLoad();
  EXPECT_FALSE(store::has("QuestMax"));
  EXPECT_EQ(MaxQuestLoop, 0);
  MissonComplateData[9] = 4;
  AppDelegate::UserDefaultSave();

  writeQuests(12);
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(store::getInt("QuestMax"), 12);
  EXPECT_EQ(MaxQuestLoop, 12);
  EXPECT_EQ(MissonComplateData[9], 4);
  EXPECT_EQ(TotalCoin, 100000);
}

// Stored balances the globals cannot hold: clamped, never wrapped, and a
// negative balance is not taken as coins. The next save writes the clamped value.
TEST_F(SavedState, OutOfRangeAndNegativeBalancesLoadSafely) {
  AppDelegate::UserDefaultLoad();
  relaunchProcess();
  engine::UserDefault::getInstance().setDoubleForKey("TotalCoin", 4294967396.0);
  engine::UserDefault::getInstance().setIntegerForKey("TotalGems", -5);
  engine::UserDefault::getInstance().flush();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(TotalCoin, 2147483647);
  EXPECT_EQ(TotalGems, 0);
  AppDelegate::UserDefaultSave();
  EXPECT_EQ(store::getInt("TotalCoin"), 2147483647);

  relaunchProcess();
  store::setString("TotalCoin", "-250");
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(TotalCoin, 0);
}

TEST_F(SavedState, LevelProgressStoresALevelUpTogether) {
  AppDelegate::UserDefaultLoad();
  BetPrize = {100, 200, 500, 1000, 1500, 3000};
  GameLevel = 2;
  GameLevelPrgTotal = 36000;
  GameLevelPrgcaclulation = 1400;
  StoreLevelProgress(true, 5);
  EXPECT_EQ(store::getInt("BetPrize_5"), 3000);
  EXPECT_EQ(store::getInt("GameLevel"), 2);
  EXPECT_EQ(store::getInt("GameLevelPrgTotal"), 36000);
  EXPECT_EQ(store::getInt("GameLevelPrgcaclulation"), 1400);
  GameLevelPrgcaclulation = 2900;
  GameLevel = 99;  // not written without a level-up
  StoreLevelProgress(false, -1);
  EXPECT_EQ(store::getInt("GameLevelPrgcaclulation"), 2900);
  EXPECT_EQ(store::getInt("GameLevel"), 2);
}

// Countdown restoration at launch: (stored length, stored end, flag) against a
// clock at 1,000,000 ms past the first-launch date.
struct RestoreCase {
  const char* name;
  const char* lengthText;
  long long endOffset;  // relative to now; ignored when endText is set
  const char* endText;
  bool flag;
  bool expectStopped;  // keys cleared to "0" and flag set true
};

class CountdownRestore : public SavedState, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(CountdownRestore, RewardVideoCountdown) {
  const RestoreCase& c = GetParam();
  AppDelegate::UserDefaultLoad();
  const long long now = engine::Clock::nowMs();
  store::setString("nextRewardAdSeconds", c.lengthText);
  store::setString("nextRewardAdTime", c.endText ? std::string(c.endText) : std::to_string(now + c.endOffset));
  store::setBool("isRewordEnable", c.flag);
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  if (c.expectStopped) {
    EXPECT_EQ(store::getString("nextRewardAdSeconds"), "0");
    EXPECT_EQ(store::getString("nextRewardAdTime"), "0");
    EXPECT_EQ(nextRewardAdTime, 0);
    EXPECT_TRUE(isRewordEnable);
  } else {
    EXPECT_EQ(store::getString("nextRewardAdSeconds"), c.lengthText);
    EXPECT_EQ(isRewordEnable, c.flag);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownRestore,
    ::testing::Values(RestoreCase{"ended", "300000", -1, nullptr, false, true},
                      RestoreCase{"endsExactlyNow", "300000", 0, nullptr, false, true},
                      RestoreCase{"stillRunning", "300000", 60000, nullptr, false, false},
                      RestoreCase{"zeroLength", "0", -1, nullptr, false, false},
                      RestoreCase{"zeroEnd", "300000", 0, "0", false, false},
                      RestoreCase{"notANumber", "abc", -1, nullptr, false, false},
                      RestoreCase{"flagAlreadyTrue", "300000", -1, nullptr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedState, MiniSpinAndWheelCountdownsEndAtLaunch) {
  AppDelegate::UserDefaultLoad();
  const long long now = engine::Clock::nowMs();
  store::setString("nextMiniSpinSeconds", "3600000");
  store::setString("nextMiniSpinTime", std::to_string(now + 3600000));
  store::setBool("isMiniSpinEnable", false);
  store::setString("nextRewardAdShowSeconds", "3600000");
  store::setString("nextRewardAdShowTime", std::to_string(now + 10));
  store::setBool("isRewordShowEnable", false);

  // Closed for two hours: the mini spin and the loading-screen offer have run out.
  relaunchProcess();
  engine::Clock::setManual(now + 2 * 3600000LL);
  AppDelegate::UserDefaultLoad();
  EXPECT_TRUE(isMiniSpinEnable);
  EXPECT_TRUE(isRewordShowEnable);
  EXPECT_TRUE(isSpinTimerStart);
  EXPECT_EQ(store::getString("nextMiniSpinTime"), "0");
  EXPECT_EQ(store::getString("nextRewardAdShowTime"), "0");
}

TEST_F(SavedState, ReviewStateTwoIsResetAtLaunch) {
  AppDelegate::UserDefaultLoad();
  store::setInt("isReviewCancle", 2);
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(store::getInt("isReviewCancle"), 0);
  store::setInt("isReviewCancle", 1);
  relaunchProcess();
  AppDelegate::UserDefaultLoad();
  EXPECT_EQ(store::getInt("isReviewCancle"), 1);
}

}  // namespace
