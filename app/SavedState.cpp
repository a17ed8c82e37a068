// The launch-time load and the save of the player's state.
#include <cinttypes>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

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

// The values of the load's own batches that the store refused (a full disk,
// a write error): the rest of the load reads them from here, so that the run
// goes on as the batch meant (a first launch starts with its 100000 coins).
// None of it is stored: the next launch finds the batch's marker key absent
// and runs the batch again. Values as text: decimal numbers, "1"/"0".
std::map<std::string, std::string> g_unstored;
// The writes of the batch being run by LoadBatch, or null.
std::map<std::string, std::string>* g_batchWrites = nullptr;

void put(const std::string& key, int value) {
  store::setInt(key, value);
  if (g_batchWrites) (*g_batchWrites)[key] = std::to_string(value);
}
void put(const std::string& key, bool value) {
  store::setBool(key, value);
  if (g_batchWrites) (*g_batchWrites)[key] = value ? "1" : "0";
}
void put(const std::string& key, const std::string& value) {
  store::setString(key, value);
  if (g_batchWrites) (*g_batchWrites)[key] = value;
}

const std::string* unstored(const std::string& key) {
  auto it = g_unstored.find(key);
  return it == g_unstored.end() ? nullptr : &it->second;
}
int readInt(const std::string& key) {
  const std::string* v = unstored(key);
  return v ? std::atoi(v->c_str()) : store::getInt(key);
}
bool readBool(const std::string& key) {
  const std::string* v = unstored(key);
  return v ? *v == "1" : store::getBool(key);
}
std::string readString(const std::string& key) {
  const std::string* v = unstored(key);
  return v ? *v : store::getString(key);
}
bool readHas(const std::string& key) { return unstored(key) || store::has(key); }

// Runs `writes` as one batch. When the store did not keep it (its `marker`
// key, written inside it, is absent afterwards), its values stay for this
// load's reads, with a log line.
template <class Writes>
void LoadBatch(const char* what, const std::string& marker, Writes writes) {
  std::map<std::string, std::string> written;
  g_batchWrites = &written;
  {
    store::Batch batch;
    writes();
  }
  g_batchWrites = nullptr;
  if (store::has(marker)) return;
  for (auto& kv : written) g_unstored[kv.first] = kv.second;
  engine::log("saved state: %s could not be stored; this run keeps its values in memory and the next "
              "launch stores them again", what);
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
  if (readHas("QuestMax")) return;
  const int count = QuestCountFromConfig();
  if (count >= 0) put("QuestMax", count);
}

// The last quest index the load and the save walk: "QuestMax" held to the
// tables, or the whole table while no count is stored, so that no progress is
// dropped until the configuration can be read.
int QuestLastIndex() {
  return readHas("QuestMax") ? ClampQuestMax(readInt("QuestMax")) : slot::kMaxQuests;
}

// A stored balance; a negative one is not a balance and reads as 0 (logged).
int LoadBalance(const char* key) {
  const int value = readInt(key);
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
  put("unique_id", MakeUserId());
  put("isGameLaunchFirstTime", true);
  put("isMusicOn", true);
  put("isSoundOn", true);
  put("isReviewCancle", 0);
  put("isOneDayComplate", 0);
  put("NextWatchVideoRewardAdShowTime", 5);
  put("NextMiniSpinShowTime", 60);
  put("ParDayNumberofFullAd", 25);
  put("TotalNumberofSpinAfterAd", 10);
  put("TotalNumberOfDayAfterShowAd", 1);
  put("OneTimeAdsRedusePopBool", false);
  put("TotalCoin", 100000);
  put("GameLevelPrgTotal", 12000);
  put("GameLevelPrgcaclulation", 0);
  put("GlobalWinTotal", 0);
  put("TotalGems", 10);
  put("GameLevel", 1);
  for (int i = 1; i <= 4; ++i) {
    if (i <= 3) put(store::key("SpinLastDigit_%d", i), 7);
    put(store::key("BoosterTotal_%d", i), 3);
  }
  StoreQuestCountIfMissing();
  const int last = QuestLastIndex();
  for (int i = 0; i <= last; ++i) {
    put(store::key("Quest_Complate_Score%d", i), 0);
    put(store::key("Quest_Complate_Notification%d", i), 0);
    put(store::key("Quest_Complate_%d", i), false);
  }
  isSpinEnable = isRewordEnable = isMiniSpinEnable = isRewordShowEnable = true;
  put("isSpinEnable", true);
  put("isMiniSpinEnable", true);
  put("isRewordEnable", true);
  put("isRewordShowEnable", true);
  put("NoticeBool", true);
}

}  // namespace

void AppDelegate::UserDefaultLoad() {
  store::setFloat("AdScaleRatio", 1.0f);

  g_unstored.clear();
  if (!readBool("isGameLaunchFirstTime"))
    LoadBatch("the first launch", "isGameLaunchFirstTime", RunFirstLaunchBlock);
  else
    StoreQuestCountIfMissing();

  if (readInt("isReviewCancle") == 2) store::setInt("isReviewCancle", 0);

  isOneDayComplate = readInt("isOneDayComplate");

  // Day change: at most once per local calendar date.
  const std::time_t now = static_cast<std::time_t>(CommanBridge::getCurrentTime() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string marker = DayMarkerKey(local);
  if (readInt(marker) == 0) {
    // The marker and the day's effects go together: a marker without them
    // would lose that day's resets for good.
    LoadBatch("the day change", marker, [&] {
      put(marker, 1);
      isSpinEnable = true;
      put("isSpinEnable", true);
      put("SpinGetGems", 2);
      put("MaximumFullAdsCount", 0);
      isOneDayComplate += 1;
      put("isOneDayComplate", isOneDayComplate);
      put("OneTimeAdsRedusePopBool", true);
    });
  }

  isSpinEnable = readBool("isSpinEnable");
  isMiniSpinEnable = readBool("isMiniSpinEnable");
  isRewordEnable = readBool("isRewordEnable");

  // Countdowns that ran out while the game was closed end now.
  const long long nowMs = CommanBridge::getCurrentTime();
  if (RestoreCountdown("nextRewardAdSeconds", "nextRewardAdTime", nextRewardAdSeconds,
                       nextRewardAdTime, isRewordEnable, nowMs) == Countdown::Ended) {
    store::Batch batch;  // cleared keys without the flag would leave the feature off for good
    CommanBridge::stopRewardAdTimer();
    EnableFeature(isRewordEnable, "isRewordEnable");
  }

  isRewordShowEnable = readBool("isRewordShowEnable");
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

  isMusicOn = readBool("isMusicOn");
  NoticeBool = readBool("NoticeBool");
  setMusicStatus(isMusicOn);
  isSoundOn = readBool("isSoundOn");
  setSoundStatus(isSoundOn);

  TotalCoin = LoadBalance("TotalCoin");
  TotalGems = LoadBalance("TotalGems");
  GameLevel = readInt("GameLevel");
  SpinGetGems = readInt("SpinGetGems");
  GlobalWinTotal = static_cast<int64_t>(static_cast<int32_t>(readInt("GlobalWinTotal")));
  MaximumFullAdsCount = readInt("MaximumFullAdsCount");
  OneTimeAdsRedusePopBool = readBool("OneTimeAdsRedusePopBool");
  GameLevelPrgTotal = readInt("GameLevelPrgTotal");
  GameLevelPrgcaclulation = readInt("GameLevelPrgcaclulation");
  MaxQuestLoop = ClampQuestMax(readInt("QuestMax"));
  NextWatchVideoRewardAdShowTime = readInt("NextWatchVideoRewardAdShowTime");
  NextMiniSpinShowTime = readInt("NextMiniSpinShowTime");
  ParDayNumberofFullAd = readInt("ParDayNumberofFullAd");
  TotalNumberofSpinAfterAd = readInt("TotalNumberofSpinAfterAd");
  TotalNumberOfDayAfterShowAd = readInt("TotalNumberOfDayAfterShowAd");
  USERID = readString("unique_id");

  for (int i = 1; i <= 4; ++i) {
    if (i <= 3) SpinLastDigit[i] = readInt(store::key("SpinLastDigit_%d", i));
    BoosterTotal[i] = readInt(store::key("BoosterTotal_%d", i));
  }

  const int last = QuestLastIndex();
  if (last >= 0) {
    for (int i = 0; i <= last; ++i) {
      MissonComplateData[i] = readInt(store::key("Quest_Complate_Score%d", i));
      MissonComplate[i] = readBool(store::key("Quest_Complate_%d", i));
      MissonNotification[i] = readInt(store::key("Quest_Complate_Notification%d", i));
    }
  }

  isMusicOn = readBool("isMusicOn");
  isSoundOn = readBool("isSoundOn");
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
