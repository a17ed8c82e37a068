/*
 * Deals, shuffles and plays the card game from fixed seeds, then holds the results against exact
 * figures. A game takes a deal of card kinds and an order of slots; turnCard() adds to the total
 * until the second joker ends the game, and prize() scales that total by the stake. The last test
 * skips the play and checks the computed distribution of totals, whose mean the simulated games
 * must also approach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "bonus/rules/LuckyCard.h"

using namespace bonus;

namespace {

TEST(LuckyCard, DealHoldsSixJokersAndNineNumberCards) {
  std::mt19937 g(3);
  for (int i = 0; i < 1000; ++i) {
    const auto kinds = DealCardKinds(g);
    // Cards 1 to 6 are the jokers, with kinds 5 to 7, and cards 7 to 15 carry numbers, with kinds
    // 1 to 4. Index 0 is no card.
    for (int k = 1; k <= 6; ++k) ASSERT_TRUE(kinds[k] >= 5 && kinds[k] <= 7);
    for (int k = 7; k <= 15; ++k) ASSERT_TRUE(kinds[k] >= 1 && kinds[k] <= 4);
  }
}

TEST(LuckyCard, ShuffleIsAPermutationAndEverySlotCanHoldAJoker) {
  std::array<bool, 16> jokerSeen{};
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    auto order = ShuffleCardOrder(seed);
    // order[k - 1] is the slot of card k, so this marks the slots the six jokers landed in. It
    // must run before the sort below destroys the order.
    for (int k = 1; k <= 6; ++k) jokerSeen[order[k - 1]] = true;
    std::sort(order.begin(), order.end());
    for (int i = 0; i < 15; ++i) ASSERT_EQ(order[i], i + 1);
  }
  for (int s = 1; s <= 15; ++s) EXPECT_TRUE(jokerSeen[s]) << s;
  EXPECT_EQ(ShuffleCardOrder(0), ShuffleCardOrder(1)) << "seed 0 becomes 1";
  EXPECT_EQ(CardShuffleSeed(0), 1u);
  // Only the low 32 bits count, which leaves 5 here. The seed 2147483647 ends up as 1, just as 0
  // does.
  EXPECT_EQ(CardShuffleSeed(0x100000005ull), 5u);
  EXPECT_EQ(CardShuffleSeed(2147483647ull), 1u);
}

TEST(LuckyCard, TwoJokersFirstEndWithNothingAndTurnedCardsAreRefused) {
  std::mt19937 g(8);
  std::array<int, 16> kinds{};
  // A deal set by hand with card k in slot k, so that the first two cards turned are both jokers.
  for (int k = 1; k <= 15; ++k) kinds[k] = k <= 6 ? 6 : 2;
  std::array<int, 15> order{};
  for (int i = 0; i < 15; ++i) order[i] = i + 1;
  LuckyCardGame game(kinds, order);
  EXPECT_TRUE(game.turnCard(1, g).accepted);
  EXPECT_FALSE(game.turnCard(1, g).accepted) << "a turned card does nothing";
  const auto t = game.turnCard(2, g);
  EXPECT_TRUE(t.joker && t.over);
  EXPECT_EQ(game.total(), 0);
  EXPECT_EQ(game.prize(1500), 0);
  EXPECT_FALSE(game.turnCard(9, g).accepted) << "the game is over";
}

TEST(LuckyCard, GamesEndWithinElevenCardsAndPayAtMostNinetyTimesTheStake) {
  std::mt19937 g(11);
  double sum = 0;
  const int games = 20000;
  for (int i = 0; i < games; ++i) {
    LuckyCardGame game(DealCardKinds(g), ShuffleCardOrder(g()));
    int turns = 0;
    for (int s = 1; s <= 15 && !game.over(); ++s, ++turns) game.turnCard(game.cardInSlot(s), g);
    ASSERT_TRUE(game.over());
    // The longest game turns all nine number cards and two jokers: 9 + 2 = 11.
    ASSERT_LE(turns, 11);
    ASSERT_GE(game.total(), 0);
    ASSERT_LE(game.prize(100), 9000);
    sum += game.total();
  }
  // Mean total 99/7; its standard deviation is about 11, so 5 sigma is about 0.4 here.
  EXPECT_NEAR(sum / games, kMeanCardTotal, 0.4);
}

}  // namespace

namespace {

TEST(LuckyCard, ExactTotalDistributionAndCutPrizes) {
  const auto d = CardTotalDistribution();
  double sum = 0, mean = 0;
  for (int t = 0; t <= 90; ++t) {
    sum += d[t];
    mean += t * d[t];
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_NEAR(mean, 99.0 / 7.0, 1e-12);
  // The six jokers can lie in C(15,6) = 5005 ways, and C(13,4) = 715 of them have jokers in the
  // first two places, which is one in seven.
  EXPECT_NEAR(d[0], 715.0 / 5005.0, 1e-12) << "two jokers first";
  EXPECT_GT(d[90], 0.0);
  // At a stake of 100 the largest prize is 9000, so nothing is cut and the mean is simply stake
  // times mean total. At a billion the uncut mean would be about 1.4e10; staying under 2.2e9
  // requires cutting each prize before averaging.
  EXPECT_NEAR(MeanLuckyCardPrize(100), 100 * 99.0 / 7.0, 1e-9);
  // At a stake of a billion every total of 3 or more is cut to the 32-bit ceiling.
  EXPECT_LT(MeanLuckyCardPrize(1000000000), 2.2e9);
  EXPECT_EQ(LuckyCardPrize(90, 1000000000), INT32_MAX);
}

}  // namespace
