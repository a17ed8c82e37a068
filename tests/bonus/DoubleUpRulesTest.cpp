/*
 * Checks the double-up rules as plain functions, with no screen: which suits a bet wins on and
 * what it pays, how often it wins, how a change of amount is split into counting ticks, and how
 * the suit history shifts. The tests share no state, and the random draws come from a local engine
 * with a fixed seed, so a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "bonus/rules/DoubleUp.h"

using namespace bonus;

namespace {

TEST(DoubleUpRules, EachBetWinsOnItsSuitsAndPaysItsMultiple) {
  // Bet -> the suits it wins on, and the total paid on 100.
  struct Case {
    int bet;
    // Indexed by suit, 1 to 4; entry 0 is filler.
    bool wins[5];
    int paid;
  } cases[] = {
      {1, {false, true, true, false, false}, 200}, {2, {false, true, false, false, false}, 300},
      {3, {false, false, true, false, false}, 300}, {4, {false, false, false, true, true}, 200},
      {5, {false, false, false, true, false}, 300}, {6, {false, false, false, false, true}, 300},
  };
  for (const Case& c : cases) {
    for (int suit = 1; suit <= 4; ++suit) {
      EXPECT_EQ(DoubleBetWins(c.bet, suit), c.wins[suit]) << c.bet << " " << suit;
      EXPECT_EQ(AmountAfterBet(c.bet, 100, suit), c.wins[suit] ? c.paid : 0) << c.bet << " " << suit;
    }
  }
  // Bets outside 1 to 6 win on no suit.
  EXPECT_FALSE(DoubleBetWins(0, 1));
  EXPECT_FALSE(DoubleBetWins(7, 4));
  // A large amount is cut to the coin range rather than wrapped.
  EXPECT_EQ(AmountAfterBet(2, 1000000000, 1), INT_MAX);
  EXPECT_EQ(AmountTimes(INT_MAX, 3), INT_MAX);
  // The gain stops where amount plus gain reaches INT_MAX: here 647483647, not the full
  // 1500000000.
  EXPECT_EQ(DoubleBetGain(1, 1500000000), INT_MAX - 1500000000);
}

TEST(DoubleUpRules, ColourBetsWinOneInTwoAndSuitBetsOneInFour) {
  std::mt19937 g(2024);
  const int draws = 200000;
  int wins[7] = {};
  for (int i = 0; i < draws; ++i) {
    const int suit = DrawSuit(g);
    ASSERT_TRUE(suit >= 1 && suit <= 4);
    // One draw is scored against all six bets, so it adds one win to a colour bet and one to a
    // suit bet.
    for (int bet = 1; bet <= 6; ++bet) wins[bet] += DoubleBetWins(bet, suit);
  }
  // Four standard deviations: 0.0045 for one half, 0.0039 for one quarter.
  for (int bet = 1; bet <= 6; ++bet)
    EXPECT_NEAR(double(wins[bet]) / draws, IsColourBet(bet) ? 0.5 : 0.25, 0.0045) << bet;
}

TEST(DoubleUpRules, CountsLandExactlyOnTheNewAmount) {
  struct Case {
    int delta;
    int jump, tick, ticks;
    double seconds;  // when the last tick lands
  } cases[] = {
      {20, 0, 1, 20, 1.0},   {1, 0, 1, 1, 1.0},      {21, 1, 1, 20, 2.0},     {45, 5, 2, 20, 2.0},
      {-20, 0, -1, 20, 1.0}, {-21, -1, -1, 20, 2.0}, {-45, -5, -2, 20, 2.0},  {0, 0, 0, 0, 0.0},
      {INT_MAX, INT_MAX % 20, INT_MAX / 20, 20, 2.0},
  };
  for (const Case& c : cases) {
    // Up to 20 the count moves by one per tick over 1 s; beyond that the remainder of 20 jumps
    // first, so 45 is 5 + 20 x 2.
    const AmountCount p = PlanAmountCount(c.delta);
    EXPECT_EQ(p.jump, c.jump) << c.delta;
    EXPECT_EQ(p.tick, c.tick) << c.delta;
    EXPECT_EQ(p.ticks, c.ticks) << c.delta;
    EXPECT_NEAR(p.interval * p.ticks, c.seconds, 1e-9) << c.delta;
    // Summed in 64 bits, so a wrong plan near INT_MAX fails here instead of overflowing.
    EXPECT_EQ(int64_t(p.jump) + int64_t(p.tick) * p.ticks, c.delta) << c.delta;
  }
  EXPECT_EQ(LostPopupDelay(20), 1.5f);
  EXPECT_EQ(LostPopupDelay(21), 2.5f);
}

TEST(DoubleUpRules, HistoryKeepsTheLastFourSuitsOldestFirst) {
  // Slots 1 to 4 hold the history; 0 and 5 must stay untouched.
  int history[6] = {0, 1, 2, 3, 4, 0};
  PushSuitHistory(history, 3);
  EXPECT_EQ(std::vector<int>(history + 1, history + 5), (std::vector<int>{2, 3, 4, 3}));
  PushSuitHistory(history, 1);
  PushSuitHistory(history, 4);
  EXPECT_EQ(std::vector<int>(history + 1, history + 5), (std::vector<int>{4, 3, 1, 4}));
  EXPECT_EQ(history[0], 0);
  EXPECT_EQ(history[5], 0);
}

}  // namespace
