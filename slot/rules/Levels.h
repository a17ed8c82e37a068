#pragma once
// Level progress, the level-up reward and the quest counters of the play
// screen, as plain arithmetic. The screen stores the results, unlocks the bet
// (slot/rules/BetLadder.h) and animates the bar.
#include <cstdint>
#include <string>

#include "slot/rules/BetLadder.h"
#include "slot/rules/Quests.h"

namespace slot {

// One spin's progress: the bet joins the progress; reaching the requirement
// raises the level by one and the surplus carries over. Progress and
// requirement are the stored 32-bit values read as unsigned, as the game
// compares them; the sum is made in 64 bits so nothing wraps, and the kept
// progress is held in the coin range (a stored progress far beyond its
// requirement cannot push it past 2^31 - 1).
struct SpinProgress {
  bool levelUp = false;
  int progress = 0;  // GameLevelPrgcaclulation after the spin
};
constexpr SpinProgress AddSpinProgress(int progress, int total, int64_t bet) {
  const int64_t p = static_cast<uint32_t>(progress);
  const int64_t t = static_cast<uint32_t>(total);
  int64_t sum = p + (bet > 0 ? bet : 0);
  SpinProgress r;
  r.levelUp = sum >= t;
  if (r.levelUp) sum -= t;
  r.progress = static_cast<int>(sum > kCoinMax ? kCoinMax : sum);
  return r;
}

// The level fill in percent (float, as the bar takes it). A requirement of 0
// (only a damaged store holds one) reads as a full bar instead of dividing by
// zero; a progress above its requirement shows a full bar.
constexpr float ProgressPercent(int progress, int total) {
  const double p = static_cast<uint32_t>(progress);
  const double t = static_cast<uint32_t>(total);
  if (t <= 0 || p >= t) return 100.0f;
  return static_cast<float>(p / t * 100.0);
}
// The percentage text: the integer part followed by "%".
inline std::string PercentText(int progress, int total) {
  return std::to_string(static_cast<int>(ProgressPercent(progress, total))) + "%";
}

// The five level stars leave the spin button turned by this many degrees and
// fly to the bar's fill edge before the spin (x of the bar's back minus 126,
// plus 2.4 units per percent).
constexpr float StarRotation(float oldPercent) { return oldPercent * 0.15f - 30.0f; }
constexpr float StarTargetX(float barX, float oldPercent) { return barX - 126.0f + 2.4f * oldPercent; }

// The level-up reward of reaching `newLevel`: n = 10 x level - 10, shown as
// "<n>K" below 1000 and "1M" from there (n held at 1000); ten flying coins
// credit 50 x n each (500 x n in all). A level below 1 (a damaged store)
// rewards nothing rather than taking coins.
constexpr int kLevelUpCoins = 10;
struct LevelUpReward {
  int n = 0;
  bool million = false;  // the label reads "1M"
  int coinStep = 0;      // WinCountStep: coins per flying coin
};
constexpr LevelUpReward LevelUpRewardFor(int newLevel) {
  int64_t n = 10 * static_cast<int64_t>(newLevel) - 10;
  if (n < 0) n = 0;
  LevelUpReward r;
  r.million = n >= 1000;
  r.n = static_cast<int>(r.million ? 1000 : n);
  r.coinStep = 50 * r.n;
  return r;
}
inline std::string RewardLabel(const LevelUpReward& r) {
  return r.million ? std::string("1M") : std::to_string(r.n) + "K";
}

// The quest counters of the play screen. Each kind changes fixed entries:
//   1 -> 0 and 1 (+value): every spin        2 -> 2: double-up entered
//   3 -> 3 and 4: free spins awarded (the new balance)
//   5 -> 5: bonus game entered               6 -> 6 and 7: a boosted spin
//   8 -> 8 and 9 set to value: the level reached
//   10 -> 10: a return to idle (the balance in whole millions)
// Any other kind changes nothing. Additions stop at 2^31 - 1 instead of wrapping.
inline void ApplyQuestCounter(int (&counters)[kQuestTableSize], int kind, int value) {
  auto add = [&](int i) {
    const int64_t v = static_cast<int64_t>(counters[i]) + value;
    counters[i] = static_cast<int>(v > kCoinMax ? kCoinMax : (v < INT32_MIN ? INT32_MIN : v));
  };
  switch (kind) {
    case 1: add(0); add(1); break;
    case 2: add(2); break;
    case 3: add(3); add(4); break;
    case 5: add(5); break;
    case 6: add(6); add(7); break;
    case 8: counters[8] = value; counters[9] = value; break;
    case 10: add(10); break;
    default: break;
  }
}

// The quest the check announces: the highest index below `questCount` whose
// counter has reached its target and that has not been announced yet; -1 when
// none. One check marks at most one quest, so two reached together are
// announced by two checks, the higher index first. `targetOf(i)` gives quest
// i's target (0 when the configuration has no entry).
template <class TargetOf>
int QuestToAnnounce(const int (&counters)[kQuestTableSize], const int (&notified)[kQuestTableSize],
                    int questCount, TargetOf targetOf) {
  if (questCount > kQuestTableSize) questCount = kQuestTableSize;
  for (int i = questCount - 1; i >= 0; --i) {
    if (counters[i] < targetOf(i) || notified[i] != 0) continue;
    return i;
  }
  return -1;
}

}  // namespace slot
