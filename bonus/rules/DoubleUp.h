#pragma once
// The double-up card game's rules: six bets on the suit of the next card, the
// history of the last four suits drawn, the amount after a bet, and how the
// amount is counted up or down on the labels.
#include <cstdint>
#include <random>

#include "bonus/rules/Coins.h"

namespace bonus {

constexpr int kSuits = 4;
constexpr int kDoubleBets = 6;
// The gems that bring back the amount the game was entered with after a loss.
constexpr int kRestoreGems = 5;

// Suits 1 and 2 are the first colour, 3 and 4 the second. Buttons 1 and 4 bet
// on a colour, the others on one suit (2: suit 1, 3: suit 2, 5: suit 3,
// 6: suit 4), so the buttons of one colour sit together on the panel.
constexpr bool IsColourBet(int bet) { return bet == 1 || bet == 4; }

constexpr bool DoubleBetWins(int bet, int suit) {
  switch (bet) {
    case 1: return suit == 1 || suit == 2;
    case 2: return suit == 1;
    case 3: return suit == 2;
    case 4: return suit == 3 || suit == 4;
    case 5: return suit == 3;
    case 6: return suit == 4;
    default: return false;
  }
}

// The amount times k, as the labels show it (twice and three times the amount).
constexpr int AmountTimes(int amount, int k) { return CutToCoins(static_cast<int64_t>(amount) * k); }

// What a won bet adds to the amount: a colour pays double (the gain is the
// amount), a suit pays triple (the gain is twice the amount). Worked out from
// the cut total, so amount + gain never leaves the coin range.
constexpr int DoubleBetGain(int bet, int amount) {
  return AmountTimes(amount, IsColourBet(bet) ? 2 : 3) - amount;
}

// The amount once the bet is decided: grown by the gain on a win, 0 on a loss.
constexpr int AmountAfterBet(int bet, int amount, int suit) {
  return DoubleBetWins(bet, suit) ? amount + DoubleBetGain(bet, amount) : 0;
}

// The suit of the next card, uniform over 1..4.
template <class URBG>
int DrawSuit(URBG& g) {
  std::uniform_int_distribution<int> d(1, kSuits);
  return d(g);
}

// Entries 1 to 4 of the history are the suits of the last four cards, oldest
// first: the oldest drops out and the new suit becomes entry 4. Entries 0 and
// 5 are not used (the history keeps the game's six-entry layout).
inline void PushSuitHistory(int (&history)[6], int suit) {
  for (int i = 1; i < 4; ++i) history[i] = history[i + 1];
  history[4] = suit;
}

// How the amount moves by `delta` (up on a win, down to 0 on a loss): a change
// of 20 or less goes by 1 in |delta| ticks spread over one second; a larger one
// first jumps by the remainder of |delta| / 20 and then goes by |delta| / 20 in
// 20 ticks of 0.1 s. Either way it lands exactly on amount + delta. A change of
// 0 has no ticks (there is nothing to spread over a second).
struct AmountCount {
  int jump = 0;         // applied at once
  int tick = 0;         // applied at each tick
  int ticks = 0;
  double interval = 0;  // seconds between ticks; the first tick one interval after the start
};

constexpr int kCountTicks = 20;
constexpr double kCountTickSeconds = 0.1;

constexpr AmountCount PlanAmountCount(int delta) {
  AmountCount c;
  if (delta == 0) return c;
  const int64_t size = delta < 0 ? -static_cast<int64_t>(delta) : delta;
  const int sign = delta < 0 ? -1 : 1;
  if (size <= kCountTicks) {
    c.tick = sign;
    c.ticks = static_cast<int>(size);
    c.interval = 1.0 / static_cast<double>(size);
  } else {
    c.jump = sign * static_cast<int>(size % kCountTicks);
    c.tick = sign * static_cast<int>(size / kCountTicks);
    c.ticks = kCountTicks;
    c.interval = kCountTickSeconds;
  }
  return c;
}

// The lost popup opens once the count down has ended: 1.5 s after it starts
// for amounts of 20 or less (counted in 1 s), 2.5 s for larger ones (2 s).
constexpr float LostPopupDelay(int amount) { return amount <= kCountTicks ? 1.5f : 2.5f; }

}  // namespace bonus
