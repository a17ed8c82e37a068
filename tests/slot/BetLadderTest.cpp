#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "bonus/rules/LuckyCard.h"
#include "slot/config/LevelConfig.h"
#include "ShippedConfig.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Payout.h"

using namespace slot;

namespace {

using slottest::shipped;

LadderFigures shippedFigures() {
  return MachineLadderFigures(shipped().pay, shipped().lineTotal());
}

// The factors the rule assumes are the ones the game's rules use.
TEST(BetLadder, FactorsAreTheGamesOwn) {
  const LadderFigures f = shippedFigures();
  EXPECT_EQ(f.largestBoosterFactor, BoosterMultiplier(4));
  const std::array<double, 91> cards = bonus::CardTotalDistribution();
  int largestTotal = 0;
  for (int t = 0; t <= 90; ++t)
    if (cards[t] > 0) largestTotal = t;
  EXPECT_EQ(f.luckyCardFactor, largestTotal);
  EXPECT_EQ(f.lineTotal, 9);
  // "WinPrize" = bet / 100 and a run of five 9s pays 6000 hundredths.
  EXPECT_EQ(f.linePrizeAt(10), 960 * 6000);
  EXPECT_EQ(f.linePrizeAt(60), f.linePrizeAt(49));
}

// The shipped table stops at bet level 10 (96,000 coins): its double-up of the
// largest offer is 3 x (9 lines x 60 bets + 90 bets) x 10 = 18,900 bets.
TEST(BetLadder, TopOfTheShippedLadderAndWhichCreditBindsIt) {
  const LadderFigures f = shippedFigures();
  EXPECT_EQ(TopBetLevel(f), 10);
  EXPECT_EQ(LargestSingleCredit(f, 10, 96000), int64_t{18900} * 96000);
  EXPECT_TRUE(BetFits(f, 10, 96000));
  EXPECT_FALSE(BetFits(f, 11, 192000));

  // Each credit can bind: without the double-up the offer (6,300 bets) binds,
  // without the booster too the line win and the lucky card stand alone.
  struct Case {
    const char* what;
    int booster, lucky, doubleUp;
    int top;
  } cases[] = {
      {"shipped", 10, 90, 3, 10},          // 18,900 bets: up to 113,623 coins
      {"no double-up gain", 10, 90, 1, 11},  // 6,300 bets: up to 340,870
      {"no booster", 1, 90, 3, 13},        // 1,890 bets: up to 1,136,234
      {"lines only", 1, 0, 1, 15},         // 540 bets: up to 3,976,821
      {"lucky card only", 1, 90, 1, 17},   // 90 bets, with no line prizes (below)
  };
  for (const auto& c : cases) {
    LadderFigures g = f;
    g.largestBoosterFactor = c.booster;
    g.luckyCardFactor = c.lucky;
    g.doubleUpFactor = c.doubleUp;
    if (std::string(c.what) == "lucky card only") g.largestLinePrize.fill(0);
    EXPECT_EQ(TopBetLevel(g), c.top) << c.what;
    EXPECT_TRUE(BetFits(g, c.top, LadderBet(c.top))) << c.what;
    EXPECT_FALSE(BetFits(g, c.top + 1, LadderBet(c.top + 1))) << c.what;
  }

  // A table whose first bet already overflows offers nothing; huge figures saturate.
  LadderFigures huge = f;
  huge.largestLinePrize.fill(INT64_MAX / 2);
  EXPECT_EQ(TopBetLevel(huge), -1);
  EXPECT_GT(LargestSingleCredit(huge, 0, 100), kCoinMax);
}

// The game's own pricing at the top bet: the largest line win, boosted, is not
// cut; the lucky-card prize and a suit gamble on their sum fit. One bet higher
// the gamble no longer would.
TEST(BetLadder, TheGamesPricingAtTheTopBetCutsNothing) {
  const LevelConfig& cfg = shipped();
  const LadderFigures f = shippedFigures();
  const int top = TopBetLevel(f);
  Grid nines{};
  for (int r = 1; r <= kReels; ++r) nines[r] = {9, 9, 9};
  LineDataTypevector runs{{0, 0}};
  LineChack(nines, cfg.lines, runs);
  for (int level : {top, top + 1}) {
    const int64_t bet = LadderBet(level);
    const LinePrizes lp = PlayLinePrizes(cfg.pay, runs, cfg.lineTotal(), level);
    EXPECT_FALSE(lp.clamped);
    int64_t sum = 0;
    for (int i = 1; i <= cfg.lineTotal(); ++i) sum += lp.lineWinPrize[i];
    PayoutInput in;
    in.lineWinSum = sum;
    in.useBoosterInt = 4;
    in.boosterCount = 5;
    in.boosterMultiplier = BoosterMultiplier(4);
    in.bet = static_cast<int>(bet);
    const Payout p = LineScoreCalculate(in);
    EXPECT_FALSE(p.clamped);
    EXPECT_EQ(p.total, cfg.lineTotal() * f.linePrizeAt(level) * 10);
    const int64_t lucky = int64_t{bonus::LuckyCardPrize(90, static_cast<int>(bet))} * 10;
    EXPECT_EQ(lucky, 900 * bet);
    EXPECT_EQ(GambleFits(p.total + lucky, 3), level == top) << level;
  }
}

TEST(BetLadder, LevelUpsFromTheFirstLaunchUnlockUpToTheTopThenGrowTheRequirement) {
  const LadderFigures f = shippedFigures();
  std::vector<int> bets(std::begin(kFirstBets), std::end(kFirstBets));
  uint32_t requirement = 12000;
  // The first two level-ups of a fresh installation.
  ASSERT_TRUE(MayUnlockNextBet(f, 5, 1500));
  EXPECT_EQ(GrownRequirement(requirement, 3000), 36000u);
  EXPECT_EQ(GrownRequirement(36000, 6000), 84000u);
  int level = 1, held = 0;
  while (requirement < kCoinMax) {
    if (MayUnlockNextBet(f, static_cast<int>(bets.size()), bets.back()))
      bets.push_back(2 * bets.back());
    const uint32_t before = requirement;
    requirement = GrownRequirement(requirement, bets.back());
    ++level;
    ASSERT_GT(requirement, before);
    held += requirement == kCoinMax;
  }
  EXPECT_EQ(bets.size(), 11u);
  EXPECT_EQ(bets.back(), 96000);
  EXPECT_EQ(OfferedBetCount(f, bets), 11);
  EXPECT_EQ(held, 1);
  // 8 x 96,000 per level from level 7 on reaches the hold near level 2,800.
  EXPECT_GT(level, 2700);
  EXPECT_LT(level, 2900);
  // At the hold the requirement stays; a larger stored value is kept.
  EXPECT_EQ(GrownRequirement(kCoinMax, 96000), uint32_t{kCoinMax});
  EXPECT_EQ(GrownRequirement(4000000000u, 96000), 4000000000u);
  EXPECT_EQ(GrownRequirement(kCoinMax - 5, 96000), uint32_t{kCoinMax});

  // A stored table with a bet past the top (an edited store) is offered up to the top.
  std::vector<int> edited = bets;
  edited.push_back(192000);
  EXPECT_EQ(OfferedBetCount(f, edited), 11);
  EXPECT_EQ(OfferedBetCount(f, {100, 0, 500}), 1);
  EXPECT_FALSE(MayUnlockNextBet(f, 11, 96000));
  EXPECT_FALSE(MayUnlockNextBet(f, kMaxBets, 100));
  EXPECT_FALSE(MayUnlockNextBet(f, 3, int64_t{1} << 40));
}

TEST(BetLadder, CreditsStopAtTheTopOfTheCoinRangeAndNeverGoNegative) {
  struct Case {
    int balance;
    int64_t amount;
    int after;
    int64_t credited;
    bool capped;
  } cases[] = {
      {1000, 500, 1500, 500, false},
      {kCoinMax - 10, 10, kCoinMax, 10, false},
      {kCoinMax - 10, 11, kCoinMax, 10, true},
      {kCoinMax, 1, kCoinMax, 0, true},
      {5, INT64_MAX, kCoinMax, kCoinMax - 5, true},
      {500, -200, 300, -200, false},
      {500, -501, 0, -500, true},
      {500, INT64_MIN, 0, -500, true},
      {0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    const CoinCredit r = CreditCoins(c.balance, c.amount);
    EXPECT_EQ(r.balance, c.after) << c.balance << " + " << c.amount;
    EXPECT_EQ(r.credited, c.credited) << c.balance << " + " << c.amount;
    EXPECT_EQ(r.capped, c.capped) << c.balance << " + " << c.amount;
  }
  EXPECT_TRUE(GambleFits(kCoinMax / 3, 3));
  EXPECT_FALSE(GambleFits(kCoinMax / 3 + 1, 3));
  EXPECT_TRUE(GambleFits(kCoinMax / 2, 2));
  EXPECT_FALSE(GambleFits(-1, 2));
}

}  // namespace
