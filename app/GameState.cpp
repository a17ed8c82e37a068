/*
 * Defines the variables the screens share and gives them their starting values before main() runs.
 * ResetGameState is the one place those values are set: a start-up object calls it once, and a
 * later call brings the same state back. DescribeGameState reads the variables as text through the
 * small join helpers and changes none of them. Nothing here takes a lock.
 */
#include "app/GameState.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

// These definitions carry no initialisers. A new global needs its starting value in ResetGameState
// and, to appear in the dump, an entry in DescribeGameState.
int TotalCoin;
int TotalGems;
int GameLevel;
int GameLevelPrgTotal;
int GameLevelPrgcaclulation;
int64_t GlobalWinTotal;
std::vector<int> BetPrize;
int BoosterTotal[5];
int UseBoosterInt;
int MissonComplateData[slot::kQuestTableSize];
bool MissonComplate[slot::kQuestTableSize];
int MissonNotification[slot::kQuestTableSize];
int MaxQuestLoop;
int SpinGetGems;
int SpinLastDigit[5];
int rewardCoin[16];
int DoubleWInPrize;
int DoubleGameSideCardInt[6];
std::string USERID;
bool isFirstTimeSetData;
bool isMusicOn;
bool isSoundOn;
bool NoticeBool;
float bg_sound_volume;
float effect_sound_volume;
bool isSpinEnable;
bool isSpinTimerStart;
long long nextSpinSeconds;
long long nextSpinTime;
bool isMiniSpinEnable;
long long nextMiniSpinSeconds;
long long nextMiniSpinTime;
int NextMiniSpinShowTime;
bool isRewordEnable;
long long nextRewardAdSeconds;
long long nextRewardAdTime;
int NextWatchVideoRewardAdShowTime;
bool isRewordShowEnable;
long long nextRewardAdShowSeconds;
long long nextRewardAdShowTime;
int AD_SHOW_COUNTER;
int MaximumFullAdsCount;
int ParDayNumberofFullAd;
int TotalNumberofSpinAfterAd;
int TotalNumberOfDayAfterShowAd;
// AdBreakDue compares this count for equality with TotalNumberofSpinAfterAd outside free spins, so
// a count that skips past the target does not make a break due there.
int AdsShowSpinCounter;
int isOneDayComplate;
bool OneTimeAdsRedusePopBool;
std::vector<std::string> bannerAdSequence;
std::vector<std::string> intertialAdSequence;
std::vector<std::string> rewardAdSequence;
bool LoadingViewVistBool;
bool UpdateCoinBool;
bool BounusGameBool;
bool DoubleGameBool;
bool isPoppupOpen;
bool isShareRunning;
int sceneName;
engine::SpriteFrameCache* spritecache;
slot::SpinDataTypevector SpinDataTypevector;
slot::LineDataTypevector LineDataTypevector;

namespace {
// Runs once at start-up so the globals hold their initial values before main().
struct InitialState {
  // Objects in one source file are constructed in the order they are defined, so this one must
  // stay below the globals. Placed above them, it would clear vectors and strings that are not
  // constructed yet, and their own constructors would run afterwards.
  InitialState() { ResetGameState(); }
} g_initialState;
}  // namespace

// Plain assignments throughout, so it can run at any time and any number of times. It touches
// memory only: saved data stays as it is.
void ResetGameState() {
  TotalCoin = 0;
  TotalGems = 0;
  GameLevel = 1;
  GameLevelPrgTotal = 0;
  GameLevelPrgcaclulation = 0;
  GlobalWinTotal = 0;
  BetPrize.clear();
  std::fill(std::begin(BoosterTotal), std::end(BoosterTotal), 0);
  UseBoosterInt = 0;
  std::fill(std::begin(MissonComplateData), std::end(MissonComplateData), 0);
  std::fill(std::begin(MissonComplate), std::end(MissonComplate), false);
  std::fill(std::begin(MissonNotification), std::end(MissonNotification), 0);
  MaxQuestLoop = 0;
  SpinGetGems = 0;
  const int digits[5] = {0, 7, 7, 7, 0};
  // The copy writes as many elements as the source holds, so the local table and its target must
  // keep the same length. The same goes for the two copies below.
  std::copy(std::begin(digits), std::end(digits), SpinLastDigit);
  const int wheel[16] = {15000, 80000, 110000, 40000, 90000, 220000, 10000, 200000,
                         60000, 210000, 50000, 230000, 5000,  20000, 100000, 250000};
  std::copy(std::begin(wheel), std::end(wheel), rewardCoin);
  DoubleWInPrize = 100;
  // Entries 1 to 4 are the ones the dump shows; the zeros at both ends are outside that range.
  const int side[6] = {0, 1, 2, 3, 4, 0};
  std::copy(std::begin(side), std::end(side), DoubleGameSideCardInt);
  USERID.clear();
  isFirstTimeSetData = false;
  isMusicOn = true;
  isSoundOn = true;
  NoticeBool = true;
  // Entering the background mutes the engine without changing these two values, and returning to
  // the foreground sets the engine back from them, each only if its switch is on.
  bg_sound_volume = 0.3f;
  effect_sound_volume = 0.5f;
  isSpinEnable = false;
  isSpinTimerStart = false;
  nextSpinSeconds = 0;
  nextSpinTime = 0;
  isMiniSpinEnable = false;
  nextMiniSpinSeconds = 0;
  nextMiniSpinTime = 0;
  NextMiniSpinShowTime = 0;
  isRewordEnable = false;
  nextRewardAdSeconds = 0;
  nextRewardAdTime = 0;
  NextWatchVideoRewardAdShowTime = 0;
  // False means that a reward pause counts as still running, which holds ad breaks back.
  isRewordShowEnable = false;
  nextRewardAdShowSeconds = 0;
  nextRewardAdShowTime = 0;
  AD_SHOW_COUNTER = 25;
  MaximumFullAdsCount = 0;
  ParDayNumberofFullAd = 0;
  // With both spin counts at 0 the spin test of AdBreakDue already passes (0 == 0). The false flag
  // above and the day test (0 < 0) are what keep a break from being due in the initial state.
  TotalNumberofSpinAfterAd = 0;
  TotalNumberOfDayAfterShowAd = 0;
  AdsShowSpinCounter = 0;
  isOneDayComplate = 0;
  OneTimeAdsRedusePopBool = false;
  bannerAdSequence.clear();
  intertialAdSequence.clear();
  rewardAdSequence.clear();
  LoadingViewVistBool = false;
  UpdateCoinBool = false;
  BounusGameBool = false;
  DoubleGameBool = false;
  isPoppupOpen = false;
  isShareRunning = false;
  sceneName = 0;
  // Only the pointer is dropped; the cache it pointed to is not released here.
  spritecache = nullptr;
  // Each reel is emptied but keeps its slot, because describeSpinData indexes slots 1 to 5 without
  // checking.
  for (auto& reel : SpinDataTypevector) reel.clear();
  LineDataTypevector.clear();
}

// Examples: 20 gives 14 and a log entry, 7 stays 7, and -5 gives -1. The result is an inclusive
// last index, so 0 still means one quest.
int ClampQuestMax(int questMax) {
  if (questMax > slot::kMaxQuests) {
    engine::logOnce("quest-max-clamp",
                    "quest count %d is larger than the quest tables; using indexes 0 to %d",
                    questMax, slot::kMaxQuests);
    return slot::kMaxQuests;
  }
  // A negative count means no quests; -1 keeps loops over 0..count empty.
  return questMax < -1 ? -1 : questMax;
}

namespace {
// Entries from..to of an array as a JSON-style list.
template <typename T>
std::string joinArray(const T* values, int from, int to) {
  // Both ends are inclusive. When `to` is below `from` the result is "[]" and the array is not
  // read, which is how an empty BetPrize (0 to -1) stays valid even if its data pointer is null.
  std::string s = "[";
  for (int i = from; i <= to; ++i) {
    if (i > from) s += ",";
    // The unary plus promotes a bool to int, so quest flags print as 0 or 1, whereas single flags
    // in the dump print as true or false.
    s += std::to_string(+values[i]);
  }
  return s + "]";
}

// Entries are written without quotes or escapes: ADMOB and UNITY become [ADMOB,UNITY]. The text is
// meant for reading, not for a JSON parser.
std::string joinStrings(const std::vector<std::string>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += v[i];
  }
  return s + "]";
}
// Reels 1 to 5, each a list of [symbol, row].
std::string describeSpinData() {
  // Slot 0 is skipped, so the first list in the text is reel 1. With all reels empty the result is
  // [[],[],[],[],[]].
  std::string s = "[";
  for (int reel = 1; reel <= 5; ++reel) {
    if (reel > 1) s += ",";
    s += "[";
    const auto& cells = SpinDataTypevector[reel];
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i) s += ",";
      s += "[" + std::to_string(cells[i].number) + "," + std::to_string(cells[i].row) + "]";
    }
    s += "]";
  }
  return s + "]";
}

// Element i is payline i as [symbol, run]; element 0 is the placeholder.
std::string describeLineData() {
  // Here the index starts at 0, so a payline's position in the text equals its number. An empty
  // vector gives "[]".
  std::string s = "[";
  for (size_t i = 0; i < LineDataTypevector.size(); ++i) {
    if (i) s += ",";
    s += "[" + std::to_string(LineDataTypevector[i].number) + "," +
         std::to_string(LineDataTypevector[i].count) + "]";
  }
  return s + "]";
}
}  // namespace

// The texts are copies taken at the time of the call and do not follow later changes. The order of
// the pairs is fixed by the list below.
std::vector<std::pair<std::string, std::string>> DescribeGameState() {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  // Taking long long lets one helper serve the int, int64_t and millisecond values without
  // narrowing.
  auto n = [](long long v) { return std::to_string(v); };
  // std::to_string prints six decimals, so a volume of 0.3 shows as 0.300000.
  auto f = [](float v) { return std::to_string(v); };
  return {
      {"TotalCoin", n(TotalCoin)},
      {"TotalGems", n(TotalGems)},
      {"GameLevel", n(GameLevel)},
      {"GameLevelPrgTotal", n(GameLevelPrgTotal)},
      {"GameLevelPrgcaclulation", n(GameLevelPrgcaclulation)},
      {"GlobalWinTotal", n(GlobalWinTotal)},
      {"BetPrize", joinArray(BetPrize.data(), 0, int(BetPrize.size()) - 1)},
      {"BoosterTotal", joinArray(BoosterTotal, 1, 4)},
      {"UseBoosterInt", n(UseBoosterInt)},
      {"MissonComplateData", joinArray(MissonComplateData, 0, slot::kMaxQuests)},
      {"MissonComplate", joinArray(MissonComplate, 0, slot::kMaxQuests)},
      {"MissonNotification", joinArray(MissonNotification, 0, slot::kMaxQuests)},
      {"MaxQuestLoop", n(MaxQuestLoop)},
      {"SpinGetGems", n(SpinGetGems)},
      {"SpinLastDigit", joinArray(SpinLastDigit, 1, 3)},
      {"DoubleWInPrize", n(DoubleWInPrize)},
      {"DoubleGameSideCardInt", joinArray(DoubleGameSideCardInt, 1, 4)},
      {"USERID", USERID},
      {"isFirstTimeSetData", b(isFirstTimeSetData)},
      {"isMusicOn", b(isMusicOn)},
      {"isSoundOn", b(isSoundOn)},
      {"NoticeBool", b(NoticeBool)},
      {"bg_sound_volume", f(bg_sound_volume)},
      {"effect_sound_volume", f(effect_sound_volume)},
      {"isSpinEnable", b(isSpinEnable)},
      {"isSpinTimerStart", b(isSpinTimerStart)},
      {"nextSpinSeconds", n(nextSpinSeconds)},
      {"nextSpinTime", n(nextSpinTime)},
      {"isMiniSpinEnable", b(isMiniSpinEnable)},
      {"nextMiniSpinSeconds", n(nextMiniSpinSeconds)},
      {"nextMiniSpinTime", n(nextMiniSpinTime)},
      {"NextMiniSpinShowTime", n(NextMiniSpinShowTime)},
      {"isRewordEnable", b(isRewordEnable)},
      {"nextRewardAdSeconds", n(nextRewardAdSeconds)},
      {"nextRewardAdTime", n(nextRewardAdTime)},
      {"NextWatchVideoRewardAdShowTime", n(NextWatchVideoRewardAdShowTime)},
      {"isRewordShowEnable", b(isRewordShowEnable)},
      {"nextRewardAdShowSeconds", n(nextRewardAdShowSeconds)},
      {"nextRewardAdShowTime", n(nextRewardAdShowTime)},
      {"AD_SHOW_COUNTER", n(AD_SHOW_COUNTER)},
      {"MaximumFullAdsCount", n(MaximumFullAdsCount)},
      {"ParDayNumberofFullAd", n(ParDayNumberofFullAd)},
      {"TotalNumberofSpinAfterAd", n(TotalNumberofSpinAfterAd)},
      {"TotalNumberOfDayAfterShowAd", n(TotalNumberOfDayAfterShowAd)},
      {"AdsShowSpinCounter", n(AdsShowSpinCounter)},
      {"isOneDayComplate", n(isOneDayComplate)},
      {"OneTimeAdsRedusePopBool", b(OneTimeAdsRedusePopBool)},
      {"bannerAdSequence", joinStrings(bannerAdSequence)},
      {"intertialAdSequence", joinStrings(intertialAdSequence)},
      {"rewardAdSequence", joinStrings(rewardAdSequence)},
      {"LoadingViewVistBool", b(LoadingViewVistBool)},
      {"UpdateCoinBool", b(UpdateCoinBool)},
      {"BounusGameBool", b(BounusGameBool)},
      {"DoubleGameBool", b(DoubleGameBool)},
      {"isPoppupOpen", b(isPoppupOpen)},
      {"isShareRunning", b(isShareRunning)},
      {"sceneName", n(sceneName)},
      {"spritecache", spritecache ? "set" : "null"},
      {"SpinDataTypevector", describeSpinData()},
      {"LineDataTypevector", describeLineData()},
  };
}
