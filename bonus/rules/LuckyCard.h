#pragma once
// The lucky-card bonus game's rules: fifteen face-down cards, six jokers and nine
// number cards; a number card adds a value from 1 to 10 to the total when turned;
// the second joker ends the game; the prize is the total times the stake.
#include <array>
#include <cstdint>
#include <random>

#include "bonus/rules/Coins.h"

namespace bonus {

constexpr int kCards = 15;
constexpr int kJokers = 6;  // cards 1..6
constexpr int kJokersToEnd = 2;
constexpr int kLargestCardValue = 10;
// Every number card turned, each at its largest value: 90.
constexpr int kLargestCardTotal = (kCards - kJokers) * kLargestCardValue;

constexpr bool isJoker(int kind) { return kind >= 5; }

// The shuffle's seed from the wall clock's tick count: its low 32 bits modulo
// 2147483647, 0 becoming 1.
constexpr uint32_t CardShuffleSeed(uint64_t tickCount) {
  const uint32_t s = static_cast<uint32_t>(tickCount & 0xffffffffu) % 2147483647u;
  return s == 0 ? 1u : s;
}

// Slot 1..15 of card k is order[k - 1]: 1..15 shuffled by Fisher-Yates on a
// minimal-standard generator (48271 mod 2147483647).
std::array<int, kCards> ShuffleCardOrder(uint32_t seed);

// The kind (card sprite tag) of cards 1..15 (index 0 unused): cards 1..6 from
// [5, 7] (jokers), cards 7..15 from [1, 4] (number cards), drawn in card order.
template <class URBG>
std::array<int, kCards + 1> DealCardKinds(URBG& g) {
  std::array<int, kCards + 1> kinds{};
  for (int k = 1; k <= kCards; ++k) {
    std::uniform_int_distribution<int> d(k <= kJokers ? 5 : 1, k <= kJokers ? 7 : 4);
    kinds[k] = d(g);
  }
  return kinds;
}

// The value of a number card, drawn when it is turned.
template <class URBG>
int DrawCardValue(URBG& g) {
  std::uniform_int_distribution<int> d(1, 10);
  return d(g);
}

// Prize = total x stake, cut to the 32-bit coin range.
constexpr int LuckyCardPrize(int cardTotal, int stake) {
  return CutToCoins(static_cast<int64_t>(cardTotal) * stake);
}

// One game's state as the bonus screen keeps it.
class LuckyCardGame {
 public:
  struct Turn {
    bool accepted = false;  // false: no such card, already turned, or the game is over
    bool joker = false;
    int value = 0;          // the number card's value
    bool over = false;      // this turn ended the game
  };

  LuckyCardGame() = default;
  LuckyCardGame(const std::array<int, kCards + 1>& kinds, const std::array<int, kCards>& order)
      : kinds_(kinds), order_(order) {}

  // Turns card k (1..15); number cards draw their value from `g`.
  template <class URBG>
  Turn turnCard(int k, URBG& g) {
    Turn t;
    if (over_ || k < 1 || k > kCards || turned_[k]) return t;
    t.accepted = true;
    turned_[k] = true;
    if (isJoker(kinds_[k])) {
      t.joker = true;
      if (++jokers_ >= kJokersToEnd) over_ = true;
    } else {
      t.value = DrawCardValue(g);
      values_[k] = t.value;
      total_ += t.value;
    }
    t.over = over_;
    return t;
  }

  // The card lying in slot s (1..15), 0 if none.
  int cardInSlot(int s) const {
    for (int k = 1; k <= kCards; ++k)
      if (order_[k - 1] == s) return k;
    return 0;
  }

  int kind(int k) const { return kinds_[k]; }
  int slot(int k) const { return order_[k - 1]; }
  bool turned(int k) const { return turned_[k]; }
  int value(int k) const { return values_[k]; }
  int total() const { return total_; }
  int jokers() const { return jokers_; }
  bool over() const { return over_; }
  int prize(int stake) const { return LuckyCardPrize(total_, stake); }

 private:
  std::array<int, kCards + 1> kinds_{};
  std::array<int, kCards> order_{};
  std::array<bool, kCards + 1> turned_{};
  std::array<int, kCards + 1> values_{};
  int total_ = 0;
  int jokers_ = 0;
  bool over_ = false;
};

// A whole game as a player who turns the slots in reading order plays it: the
// deal from `g`, the shuffle from `shuffleSeed`, then the values as cards turn.
// Returns the card total (the prize is total x stake).
template <class URBG>
int PlayLuckyCardGame(URBG& g, uint32_t shuffleSeed) {
  LuckyCardGame game(DealCardKinds(g), ShuffleCardOrder(shuffleSeed));
  for (int s = 1; s <= kCards && !game.over(); ++s) game.turnCard(game.cardInSlot(s), g);
  return game.total();
}

// The exact distribution of the card total (0..90) of one game: the number of
// number cards turned before the second joker, then the sum of their values.
std::array<double, 91> CardTotalDistribution();
// The mean prize of one game at this stake, with the prize cut to 32 bits.
double MeanLuckyCardPrize(int stake);

// The mean card total: 9 number cards, each turned before the second of six
// jokers with probability 2/7, each worth 5.5 on average.
constexpr double kMeanCardTotal = 9.0 * 2.0 / 7.0 * 5.5;

}  // namespace bonus
