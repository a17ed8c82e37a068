#pragma once
// Payout of an evaluated spin: total, booster, double-up offer and how the win is
// credited (at once, by a count-up on the win panel, or by the big-win popup).
// Plain results; the play screen presents them.
#include <cstdint>
#include <string>

#include "slot/rules/SlotTypes.h"

namespace slot {

// Booster kinds 1..4 multiply by 2, 3, 5, 10; anything else by 1.
constexpr int BoosterMultiplier(int kind) {
  return kind == 1 ? 2 : kind == 2 ? 3 : kind == 3 ? 5 : kind == 4 ? 10 : 1;
}

struct PayoutInput {
  int64_t lineWinSum = 0;      // sum of the positive LineWinPrize of the spin
  int useBoosterInt = 0;       // engaged booster kind, 0 = none
  int boosterCount = 0;        // BoosterTotal[kind] before this spin
  int boosterMultiplier = 1;   // tag of the engaged-booster icon
  int freeSymbolCount = 0;
  int bonusSymbolCount = 0;
  int bonusWinPrize = 0;       // BonusWinPrize (added to the double-up offer after a bonus)
  int bet = 0;                 // BetPrize[BetPrizeInt]
};

enum class PayoutKind {
  NoWin,    // nothing credited; the cycle goes on
  Instant,  // a feature spin (3+ free-spin or bonus reels): credited at once
  CountUp,  // below 4 x bet: the win panel counts it up
  Popup,    // 4 x bet or more: WinPopCreate
};

struct Payout {
  int total = 0;               // TotalWinPrize, booster included
  bool clamped = false;        // the total was cut to the 32-bit coin range
  bool boosterConsumed = false;  // one booster used (quest counters 6 and 7 grow by 1)
  int newBoosterCount = 0;     // BoosterTotal[kind] after this spin
  bool disengage = false;      // the count reached 0: hide the icon, UseBoosterInt := 0
  int doubleUp = 0;            // DoubleWInPrize
  PayoutKind kind = PayoutKind::NoWin;
  // Count-up (kind CountUp): R credited at once, then `ticks` steps of S every `interval` s.
  int remainder = 0;
  int step = 0;
  int ticks = 0;
  double interval = 0.0;
  // When the buttons are enabled again and the spin button shows its idle picture (s).
  double enableAfter = 0.0;
  double idlePictureAfter = 0.0;
  double panelSeconds = 0.0;   // how long the normal win panel stays open
};

// The arithmetic of LineScoreCalculate.
Payout LineScoreCalculate(const PayoutInput& in);

// Count-up of a win below 21 coins: 10 ticks every 0.2 s; otherwise 20 every 0.1 s.
struct CountUp {
  int remainder = 0;
  int step = 0;
  int ticks = 0;
  double interval = 0.0;
};
CountUp WinCountUp(int win);
// The count-up of a bonus-game result or a double-up gain: amount mod 20 at once,
// then 20 ticks of amount / 20 every 0.1 s.
CountUp TwentyTickCountUp(int amount);

enum class WinTier { Big, Mega, Super };

struct WinPopPlan {
  WinTier tier = WinTier::Big;
  int ticks = 0;             // WinPopTicks
  double duration = 0.0;     // count-up length D (s)
  double interval = 0.0;     // D / ticks
  int remainder = 0;         // W mod ticks, credited at once (WinPopShow)
  int step = 0;              // W / ticks, credited per tick
  const char* sound = "";
  const char* titlePicture = "";  // "" = the popup's default title
  double idlePictureAt = 0.0;     // D + 1.2 s
  double closeAt = 0.0;           // D + 1.5 s: popup closes, TapOnAllBtn
};

// The big-win popup for a win W of at least 4 times the bet B.
WinPopPlan WinPopCreate(int win, int bet);

// Coins credited by `ticks` steps of `step` after `remainder`: the whole win.
constexpr int64_t creditedTotal(int remainder, int step, int ticks) {
  return static_cast<int64_t>(remainder) + static_cast<int64_t>(step) * ticks;
}

}  // namespace slot
