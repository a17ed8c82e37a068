#pragma once
// The game's process-wide state. Every screen reads and changes these globals
// directly; the values that outlive the process are saved by UserDefaultSave
// and restored by UserDefaultLoad (AppDelegate).
#include <cstdint>
#include <string>
#include <vector>

#include "slot/rules/Quests.h"
#include "slot/rules/SlotTypes.h"

namespace engine {
class SpriteFrameCache;
}


// Coins, gems and levels.
extern int TotalCoin;
extern int TotalGems;
extern int GameLevel;
extern int GameLevelPrgTotal;
extern int GameLevelPrgcaclulation;
extern int64_t GlobalWinTotal;
extern std::vector<int> BetPrize;

// Boosters: entries 1 to 4 (x2, x3, x5, x10); entry 0 unused.
extern int BoosterTotal[5];
extern int UseBoosterInt;

// Quest tables: quest indexes 0 to slot::kMaxQuests.
extern int MissonComplateData[slot::kQuestTableSize];
extern bool MissonComplate[slot::kQuestTableSize];
extern int MissonNotification[slot::kQuestTableSize];
extern int MaxQuestLoop;

// Mini spin and daily wheel.
extern int SpinGetGems;
extern int SpinLastDigit[5];
extern int rewardCoin[16];

// Bonus and double-up hand-over.
extern int DoubleWInPrize;
extern int DoubleGameSideCardInt[6];

extern std::string USERID;
extern bool isFirstTimeSetData;

// Audio and notice switches.
extern bool isMusicOn;
extern bool isSoundOn;
extern bool NoticeBool;
extern float bg_sound_volume;
extern float effect_sound_volume;

// Countdowns (milliseconds) and their availability flags.
extern bool isSpinEnable;
extern bool isSpinTimerStart;
extern long long nextSpinSeconds;
extern long long nextSpinTime;
extern bool isMiniSpinEnable;
extern long long nextMiniSpinSeconds;
extern long long nextMiniSpinTime;
extern int NextMiniSpinShowTime;
extern bool isRewordEnable;
extern long long nextRewardAdSeconds;
extern long long nextRewardAdTime;
extern int NextWatchVideoRewardAdShowTime;
extern bool isRewordShowEnable;
extern long long nextRewardAdShowSeconds;
extern long long nextRewardAdShowTime;

// Advertising pacing.
extern int AD_SHOW_COUNTER;
extern int MaximumFullAdsCount;
extern int ParDayNumberofFullAd;
extern int TotalNumberofSpinAfterAd;
extern int TotalNumberOfDayAfterShowAd;
extern int AdsShowSpinCounter;
extern int isOneDayComplate;
extern bool OneTimeAdsRedusePopBool;
extern std::vector<std::string> bannerAdSequence;
extern std::vector<std::string> intertialAdSequence;
extern std::vector<std::string> rewardAdSequence;
extern bool LoadingViewVistBool;

// Screen hand-over flags.
extern bool UpdateCoinBool;
extern bool BounusGameBool;
extern bool DoubleGameBool;
extern bool isPoppupOpen;
extern bool isShareRunning;
extern int sceneName;

// The shared sprite-frame cache, once the splash screen has loaded its first batch.
extern engine::SpriteFrameCache* spritecache;
// The reel grid and the winning lines of the play screen.
extern slot::SpinDataTypevector SpinDataTypevector;
extern slot::LineDataTypevector LineDataTypevector;

// Resets every global to its initial value (a new process; tests).
void ResetGameState();

// Clamps a quest index taken from the store to the tables' range (-1 to 14),
// logging once when a stored quest count is larger than the tables.
int ClampQuestMax(int questMax);

// Every global above as (name, value text) pairs, for the runner's state dump.
std::vector<std::pair<std::string, std::string>> DescribeGameState();
