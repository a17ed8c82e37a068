// The launch-time load and the save of the player's state.
#include <cinttypes>
#include <cstdint>
#include <ctime>

#include "app/AppDelegate.h"
#include "app/GameState.h"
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

int QuestCountFromConfig() {
  engine::ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile("LevelInfo.plist");
  auto it = root.find("Quest");
  if (it == root.end()) return 0;
  return static_cast<int>(it->second.asMap().size());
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

void RunFirstLaunchBlock() {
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
  store::setInt("QuestMax", QuestCountFromConfig());
  const int last = ClampQuestMax(store::getInt("QuestMax"));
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

  if (store::getInt("isReviewCancle") == 2) store::setInt("isReviewCancle", 0);

  isOneDayComplate = store::getInt("isOneDayComplate");

  // Day change: at most once per local calendar date.
  const std::time_t now = static_cast<std::time_t>(CommanBridge::getCurrentTime() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string marker = DayMarkerKey(local);
  if (store::getInt(marker) == 0) {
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
    CommanBridge::stopRewardAdTimer();
    EnableFeature(isRewordEnable, "isRewordEnable");
  }

  isRewordShowEnable = store::getBool("isRewordShowEnable");
  if (RestoreCountdown("nextRewardAdShowSeconds", "nextRewardAdShowTime", nextRewardAdShowSeconds,
                       nextRewardAdShowTime, isRewordShowEnable, nowMs) == Countdown::Ended) {
    CommanBridge::stopTimer(nextRewardAdShowSeconds, nextRewardAdShowTime, "nextRewardAdShowSeconds",
                            "nextRewardAdShowTime");
    EnableFeature(isRewordShowEnable, "isRewordShowEnable");
  }

  const Countdown wheel = RestoreCountdown("nextSpinSeconds", "nextSpinTime", nextSpinSeconds,
                                           nextSpinTime, isSpinEnable, nowMs);
  if (wheel != Countdown::NotRunning) isSpinTimerStart = true;
  if (wheel == Countdown::Ended) {
    CommanBridge::stopSpinTimer();
    EnableFeature(isSpinEnable, "isSpinEnable");
  }

  const Countdown mini = RestoreCountdown("nextMiniSpinSeconds", "nextMiniSpinTime",
                                          nextMiniSpinSeconds, nextMiniSpinTime, isMiniSpinEnable, nowMs);
  if (mini != Countdown::NotRunning) isSpinTimerStart = true;
  if (mini == Countdown::Ended) {
    CommanBridge::stopTimer(nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds",
                            "nextMiniSpinTime");
    EnableFeature(isMiniSpinEnable, "isMiniSpinEnable");
  }

  isMusicOn = store::getBool("isMusicOn");
  NoticeBool = store::getBool("NoticeBool");
  setMusicStatus(isMusicOn);
  isSoundOn = store::getBool("isSoundOn");
  setSoundStatus(isSoundOn);

  TotalCoin = store::getInt("TotalCoin");
  TotalGems = store::getInt("TotalGems");
  GameLevel = store::getInt("GameLevel");
  SpinGetGems = store::getInt("SpinGetGems");
  GlobalWinTotal = static_cast<int64_t>(static_cast<int32_t>(store::getInt("GlobalWinTotal")));
  MaximumFullAdsCount = store::getInt("MaximumFullAdsCount");
  OneTimeAdsRedusePopBool = store::getBool("OneTimeAdsRedusePopBool");
  GameLevelPrgTotal = store::getInt("GameLevelPrgTotal");
  GameLevelPrgcaclulation = store::getInt("GameLevelPrgcaclulation");
  MaxQuestLoop = store::getInt("QuestMax");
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

  const int questMax = store::getInt("QuestMax");
  if (questMax >= 0) {
    const int last = ClampQuestMax(questMax);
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
  store::setInt("TotalCoin", TotalCoin);
  store::setInt("TotalGems", TotalGems);
  store::setInt("GameLevel", GameLevel);
  store::setInt("GameLevelPrgTotal", GameLevelPrgTotal);
  store::setInt("GameLevelPrgcaclulation", GameLevelPrgcaclulation);
  // The store keeps the low 32 bits of the running win total.
  store::setInt("GlobalWinTotal",
                static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GlobalWinTotal))));
  for (int i = 1; i <= 4; ++i) store::setInt(store::key("BoosterTotal_%d", i), BoosterTotal[i]);
  for (int i = 0; i <= ClampQuestMax(store::getInt("QuestMax")); ++i) {
    store::setInt(store::key("Quest_Complate_Score%d", i), MissonComplateData[i]);
    store::setInt(store::key("Quest_Complate_Notification%d", i), MissonNotification[i]);
    store::setBool(store::key("Quest_Complate_%d", i), MissonComplate[i]);
  }
}
