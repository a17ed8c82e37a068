// The launch-time load and the save of the player's state.
#include <cinttypes>
#include <cstdint>
#include <ctime>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/SavedState.h"
#include "app/SavedStateRules.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"

namespace {

const char kIdAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string MakeUserId() {
  std::string id;
  for (int i = 0; i < 8; ++i) id += kIdAlphabet[engine::Random::range(0, 61)];
  return id;
}

// The entry count of the configuration's "Quest" dictionary, or -1 when the
// file could not be read or has no such dictionary: a count from a file that
// failed to load must never be stored, since "QuestMax" is written only once.
int QuestCountFromConfig() {
  engine::ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile("LevelInfo.plist");
  auto it = root.find("Quest");
  if (it == root.end() || !it->second.isMap()) {
    engine::log("saved state: no quest count in LevelInfo.plist; \"QuestMax\" is not stored and is "
                "read again at the next launch");
    return -1;
  }
  return static_cast<int>(it->second.asMap().size());
}

// Stores "QuestMax" from the configuration when it is not stored yet: at the
// first launch, or at a later one when the file could not be read before.
void StoreQuestCountIfMissing() {
  if (store::has("QuestMax")) return;
  const int count = QuestCountFromConfig();
  if (count >= 0) store::setInt("QuestMax", count);
}

// The last quest index the load and the save walk: "QuestMax" held to the
// tables, or the whole table while no count is stored, so that no progress is
// dropped until the configuration can be read.
int QuestLastIndex() {
  return store::has("QuestMax") ? ClampQuestMax(store::getInt("QuestMax")) : slot::kMaxQuests;
}

// A stored balance; a negative one is not a balance and reads as 0 (logged).
int LoadBalance(const char* key) {
  const int value = store::getInt(key);
  if (value >= 0) return value;
  engine::log("saved state: \"%s\" holds %d, which is not a balance; using 0", key, value);
  return 0;
}

// Reads a countdown's length and end from their keys (CountdownState says what
// they mean).
Countdown RestoreCountdown(const char* lengthKey, const char* endKey, long long& length,
                           long long& end, bool flag, long long now) {
  length = store::getInt64Text(lengthKey);
  end = store::getInt64Text(endKey);
  return CountdownState(length, end, flag, now);
}

// The feature the countdown guarded is available again.
void EnableFeature(bool& flag, const char* key) {
  flag = true;
  store::setBool(key, true);
}

// The first-launch defaults, as one batch: a launch that dies half-way leaves
// no "isGameLaunchFirstTime" behind, so the next launch writes them all again.
void RunFirstLaunchBlock() {
  store::Batch batch;
  isFirstTimeSetData = true;
  store::setString("unique_id", MakeUserId());
  store::setBool("isGameLaunchFirstTime", true);
  store::setBool("isMusicOn", true);
  store::setBool("isSoundOn", true);
  store::setInt("isReviewCancle", 0);
  store::setInt("isOneDayComplate", 0);
  store::setInt("NextWatchVideoRewardAdShowTime", 5);
  store::setInt("NextMiniSpinShowTime", 60);
  store::setInt("ParDayNumberofFullAd", 25);
  store::setInt("TotalNumberofSpinAfterAd", 10);
  store::setInt("TotalNumberOfDayAfterShowAd", 1);
  store::setBool("OneTimeAdsRedusePopBool", false);
  store::setInt("TotalCoin", 100000);
  store::setInt("GameLevelPrgTotal", 12000);
  store::setInt("GameLevelPrgcaclulation", 0);
  store::setInt("GlobalWinTotal", 0);
  store::setInt("TotalGems", 10);
  store::setInt("GameLevel", 1);
  for (int i = 1; i <= 4; ++i) {
    if (i <= 3) store::setInt(store::key("SpinLastDigit_%d", i), 7);
    store::setInt(store::key("BoosterTotal_%d", i), 3);
  }
  StoreQuestCountIfMissing();
  const int last = QuestLastIndex();
  for (int i = 0; i <= last; ++i) {
    store::setInt(store::key("Quest_Complate_Score%d", i), 0);
    store::setInt(store::key("Quest_Complate_Notification%d", i), 0);
    store::setBool(store::key("Quest_Complate_%d", i), false);
  }
  isSpinEnable = isRewordEnable = isMiniSpinEnable = isRewordShowEnable = true;
  store::setBool("isSpinEnable", true);
  store::setBool("isMiniSpinEnable", true);
  store::setBool("isRewordEnable", true);
  store::setBool("isRewordShowEnable", true);
  store::setBool("NoticeBool", true);
}

}  // namespace

void AppDelegate::UserDefaultLoad() {
  store::setFloat("AdScaleRatio", 1.0f);

  if (!store::getBool("isGameLaunchFirstTime")) RunFirstLaunchBlock();
  else StoreQuestCountIfMissing();

  if (store::getInt("isReviewCancle") == 2) store::setInt("isReviewCancle", 0);

  isOneDayComplate = store::getInt("isOneDayComplate");

  // Day change: at most once per local calendar date.
  const std::time_t now = static_cast<std::time_t>(CommanBridge::getCurrentTime() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string marker = DayMarkerKey(local);
  if (store::getInt(marker) == 0) {
    // The marker and the day's effects go together: a marker without them
    // would lose that day's resets for good.
    store::Batch batch;
    store::setInt(marker, 1);
    isSpinEnable = true;
    store::setBool("isSpinEnable", true);
    store::setInt("SpinGetGems", 2);
    store::setInt("MaximumFullAdsCount", 0);
    isOneDayComplate += 1;
    store::setInt("isOneDayComplate", isOneDayComplate);
    store::setBool("OneTimeAdsRedusePopBool", true);
  }

  isSpinEnable = store::getBool("isSpinEnable");
  isMiniSpinEnable = store::getBool("isMiniSpinEnable");
  isRewordEnable = store::getBool("isRewordEnable");

  // Countdowns that ran out while the game was closed end now.
  const long long nowMs = CommanBridge::getCurrentTime();
  if (RestoreCountdown("nextRewardAdSeconds", "nextRewardAdTime", nextRewardAdSeconds,
                       nextRewardAdTime, isRewordEnable, nowMs) == Countdown::Ended) {
    store::Batch batch;  // cleared keys without the flag would leave the feature off for good
    CommanBridge::stopRewardAdTimer();
    EnableFeature(isRewordEnable, "isRewordEnable");
  }

  isRewordShowEnable = store::getBool("isRewordShowEnable");
  if (RestoreCountdown("nextRewardAdShowSeconds", "nextRewardAdShowTime", nextRewardAdShowSeconds,
                       nextRewardAdShowTime, isRewordShowEnable, nowMs) == Countdown::Ended) {
    store::Batch batch;
    CommanBridge::stopTimer(nextRewardAdShowSeconds, nextRewardAdShowTime, "nextRewardAdShowSeconds",
                            "nextRewardAdShowTime");
    EnableFeature(isRewordShowEnable, "isRewordShowEnable");
  }

  const Countdown wheel = RestoreCountdown("nextSpinSeconds", "nextSpinTime", nextSpinSeconds,
                                           nextSpinTime, isSpinEnable, nowMs);
  if (wheel != Countdown::NotRunning) isSpinTimerStart = true;
  if (wheel == Countdown::Ended) {
    store::Batch batch;
    CommanBridge::stopSpinTimer();
    EnableFeature(isSpinEnable, "isSpinEnable");
  }

  const Countdown mini = RestoreCountdown("nextMiniSpinSeconds", "nextMiniSpinTime",
                                          nextMiniSpinSeconds, nextMiniSpinTime, isMiniSpinEnable, nowMs);
  if (mini != Countdown::NotRunning) isSpinTimerStart = true;
  if (mini == Countdown::Ended) {
    store::Batch batch;
    CommanBridge::stopTimer(nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds",
                            "nextMiniSpinTime");
    EnableFeature(isMiniSpinEnable, "isMiniSpinEnable");
  }

  isMusicOn = store::getBool("isMusicOn");
  NoticeBool = store::getBool("NoticeBool");
  setMusicStatus(isMusicOn);
  isSoundOn = store::getBool("isSoundOn");
  setSoundStatus(isSoundOn);

  TotalCoin = LoadBalance("TotalCoin");
  TotalGems = LoadBalance("TotalGems");
  GameLevel = store::getInt("GameLevel");
  SpinGetGems = store::getInt("SpinGetGems");
  GlobalWinTotal = static_cast<int64_t>(static_cast<int32_t>(store::getInt("GlobalWinTotal")));
  MaximumFullAdsCount = store::getInt("MaximumFullAdsCount");
  OneTimeAdsRedusePopBool = store::getBool("OneTimeAdsRedusePopBool");
  GameLevelPrgTotal = store::getInt("GameLevelPrgTotal");
  GameLevelPrgcaclulation = store::getInt("GameLevelPrgcaclulation");
  MaxQuestLoop = ClampQuestMax(store::getInt("QuestMax"));
  NextWatchVideoRewardAdShowTime = store::getInt("NextWatchVideoRewardAdShowTime");
  NextMiniSpinShowTime = store::getInt("NextMiniSpinShowTime");
  ParDayNumberofFullAd = store::getInt("ParDayNumberofFullAd");
  TotalNumberofSpinAfterAd = store::getInt("TotalNumberofSpinAfterAd");
  TotalNumberOfDayAfterShowAd = store::getInt("TotalNumberOfDayAfterShowAd");
  USERID = store::getString("unique_id");

  for (int i = 1; i <= 4; ++i) {
    if (i <= 3) SpinLastDigit[i] = store::getInt(store::key("SpinLastDigit_%d", i));
    BoosterTotal[i] = store::getInt(store::key("BoosterTotal_%d", i));
  }

  const int last = QuestLastIndex();
  if (last >= 0) {
    for (int i = 0; i <= last; ++i) {
      MissonComplateData[i] = store::getInt(store::key("Quest_Complate_Score%d", i));
      MissonComplate[i] = store::getBool(store::key("Quest_Complate_%d", i));
      MissonNotification[i] = store::getInt(store::key("Quest_Complate_Notification%d", i));
    }
  }

  isMusicOn = store::getBool("isMusicOn");
  isSoundOn = store::getBool("isSoundOn");
  setMusicStatus(isMusicOn);
  setSoundStatus(isSoundOn);
}

void AppDelegate::UserDefaultSave() {
  store::Batch batch;  // every value of one save, or none of them
  store::setInt("TotalCoin", TotalCoin);
  store::setInt("TotalGems", TotalGems);
  store::setInt("GameLevel", GameLevel);
  store::setInt("GameLevelPrgTotal", GameLevelPrgTotal);
  store::setInt("GameLevelPrgcaclulation", GameLevelPrgcaclulation);
  // The store keeps the low 32 bits of the running win total.
  store::setInt("GlobalWinTotal",
                static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GlobalWinTotal))));
  for (int i = 1; i <= 4; ++i) store::setInt(store::key("BoosterTotal_%d", i), BoosterTotal[i]);
  for (int i = 0; i <= QuestLastIndex(); ++i) {
    store::setInt(store::key("Quest_Complate_Score%d", i), MissonComplateData[i]);
    store::setInt(store::key("Quest_Complate_Notification%d", i), MissonNotification[i]);
    store::setBool(store::key("Quest_Complate_%d", i), MissonComplate[i]);
  }
}

void StoreLevelProgress(bool levelUp, int unlockedBetIndex) {
  store::Batch batch;
  if (levelUp) {
    if (unlockedBetIndex >= 0 && unlockedBetIndex < static_cast<int>(BetPrize.size()))
      store::setInt(store::key("BetPrize_%d", unlockedBetIndex), BetPrize[unlockedBetIndex]);
    store::setInt("GameLevel", GameLevel);
    store::setInt("GameLevelPrgTotal", GameLevelPrgTotal);
  }
  store::setInt("GameLevelPrgcaclulation", GameLevelPrgcaclulation);
}
