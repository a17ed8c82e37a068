#pragma once
// The bet ladder and the 32-bit coin range. Coins are 32-bit signed amounts, so
// the ladder stops growing where a credit the machine can make would no longer
// fit: a player is never paid less than the pay table says at a bet the game
// offers.
//
// A single credit is one amount the play screen adds to the coins (or holds as
// a prize) in one piece. At a bet level the largest ones are:
//   - a spin's line win: every payline at its top prize, times the largest
//     booster (TotalWinPrize; the count-up only splits it into ticks);
//   - a lucky-card prize: the largest card total times the stake (the bet),
//     times the largest booster (the amount counted up when the game returns);
//   - the double-up amount: the play screen offers every win to the double-up
//     game, the largest being the line win plus the lucky-card prize of the spin
//     that started the bonus game (the double-up offer of LineScoreCalculate),
//     and one gamble on it pays the largest payout factor times it (a suit
//     bet, x3).
// The offer is bounded by the sum of the two largest amounts above, although a
// bonus spin cannot show every payline at its top prize: that keeps the rule
// to plain figures, and it is safe.
// Gambling a double-up win again compounds it without end, so no bet bounds
// that; the double-up game itself must not offer a gamble whose payout would not
// fit (GambleFits). Free spins and level-up rewards are credits of their own,
// each smaller than the ones above.
#include <array>
#include <cstdint>
#include <vector>

#include "slot/rules/Paylines.h"

namespace slot {

constexpr int64_t kCoinMax = INT32_MAX;

// The figures the rule needs, as plain data.
struct LadderFigures {
  // Coins of the best-paying run of one payline at each bet level 0..49
  // ("WinPrize" x the largest "Prize"); higher levels use entry 49.
  std::array<int64_t, kWinPrizeLevels> largestLinePrize{};
  int lineTotal = 0;
  int largestBoosterFactor = 10;  // the x10 booster
  int luckyCardFactor = 90;       // nine number cards of value 10, in stakes
  int doubleUpFactor = 3;         // a suit bet pays 3 x the amount

  int64_t linePrizeAt(int betLevel) const {
    if (betLevel < 0) betLevel = 0;
    if (betLevel >= kWinPrizeLevels) betLevel = kWinPrizeLevels - 1;
    return largestLinePrize[betLevel];
  }
};

// The figures of a pay table on `lineTotal` paylines, with the machine's
// booster, lucky-card and double-up factors.
LadderFigures MachineLadderFigures(const PayTable& pay, int lineTotal);

// The largest single credit at bet level `betLevel` with bet `bet` (saturating
// far above kCoinMax, so it never overflows).
int64_t LargestSingleCredit(const LadderFigures& f, int betLevel, int64_t bet);
constexpr bool FitsCoins(int64_t amount) { return amount >= 0 && amount <= kCoinMax; }
inline bool BetFits(const LadderFigures& f, int betLevel, int64_t bet) {
  return bet > 0 && FitsCoins(LargestSingleCredit(f, betLevel, bet));
}

// The ladder as a fresh installation grows it: the first-launch bets 100, 200,
// 500, 1000, 1500 (indexes 0..4), then twice the last bet per level-up (in 64
// bits; never overflows for the 51 indexes the store keeps).
constexpr int kFirstBets[] = {100, 200, 500, 1000, 1500};
constexpr int kFirstBetCount = 5;
constexpr int kMaxBets = 51;  // "BetPrize_0" .. "BetPrize_50"
constexpr int64_t LadderBet(int index) {
  if (index < 0) return 0;
  if (index < kFirstBetCount) return kFirstBets[index];
  int64_t b = kFirstBets[kFirstBetCount - 1];
  for (int i = kFirstBetCount; i <= index && b <= kCoinMax; ++i) b *= 2;
  return b;
}

// The top of the ladder: the last index whose bet fits, all the ones below
// fitting too; -1 when not even the first bet fits.
int TopBetLevel(const LadderFigures& f);

// Level-up (the bet unlock): with `betCount` bets whose last is `lastBet`, true
// when twice the last bet fits at index betCount and may be unlocked. Past the
// top no bet is unlocked.
bool MayUnlockNextBet(const LadderFigures& f, int betCount, int64_t lastBet);

// How many leading bets of a loaded bet table the game offers: a stored bet
// that does not fit (from an edited store) ends the table as a 0 would.
int OfferedBetCount(const LadderFigures& f, const std::vector<int>& bets);

// Level-up (the requirement): the requirement grows by 8 x the largest bet and
// is held at kCoinMax; it never shrinks, so a larger stored value stays.
constexpr uint32_t GrownRequirement(uint32_t total, int64_t largestBet) {
  // A bet beyond the coin range grows it as far as the largest coin bet does.
  const int64_t bet = largestBet > 0 ? (largestBet > kCoinMax ? kCoinMax : largestBet) : 0;
  const int64_t grown = static_cast<int64_t>(total) + 8 * bet;
  const int64_t held = grown > kCoinMax ? kCoinMax : grown;
  return held > static_cast<int64_t>(total) ? static_cast<uint32_t>(held) : total;
}

// A credit to the coin balance: the sum stops at kCoinMax and never goes below
// 0. `credited` is what was really added (negative for a debit), so that a later
// reversal (a lost double-up) takes back no more than was given.
struct CoinCredit {
  int balance = 0;
  int64_t credited = 0;
  bool capped = false;  // the sum passed kCoinMax (or went below 0) and was held
};
constexpr CoinCredit CreditCoins(int balance, int64_t amount) {
  // Amounts beyond +-2^62 cannot matter and keep the sum inside 64 bits.
  constexpr int64_t kFar = int64_t{1} << 62;
  const int64_t a = amount > kFar ? kFar : (amount < -kFar ? -kFar : amount);
  const int64_t sum = static_cast<int64_t>(balance) + a;
  CoinCredit c;
  const int64_t held = sum > kCoinMax ? kCoinMax : (sum < 0 ? 0 : sum);
  c.capped = held != sum;
  c.balance = static_cast<int>(held);
  c.credited = held - balance;
  return c;
}

// The double-up game: true when a gamble on `amount` that pays `factor` times it
// still fits.
constexpr bool GambleFits(int64_t amount, int factor) {
  return amount >= 0 && factor >= 0 && (factor == 0 || amount <= kCoinMax / factor);
}

}  // namespace slot
