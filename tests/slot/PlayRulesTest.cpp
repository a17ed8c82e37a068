// The play screen's plain rules: level progress, the level-up reward, the
// quest counters and check, and bet selection.
#include <gtest/gtest.h>

#include "slot/rules/Levels.h"
#include "slot/rules/SpinCycle.h"

using namespace slot;

namespace {

// The bet is added first and the requirement subtracted once it is reached: 11900 + 1500 - 12000
// leaves 1400. Reaching it exactly is enough and leaves 0. The sum needs more than 32 bits, as the
// case near INT32_MAX shows.
TEST(LevelProgress, TheBetJoinsTheProgressAndTheSurplusCarriesOver) {
  struct Case {
    int progress, total;
    int64_t bet;
    bool levelUp;
    int after;
  } cases[] = {
      {0, 12000, 100, false, 100},
      {11900, 12000, 1500, true, 1400},   // the worked example
      {11900, 12000, 100, true, 0},       // exactly the requirement
      {11899, 12000, 100, false, 11999},
      {INT32_MAX - 20, INT32_MAX - 10, 96000, true, 95990},  // no 32-bit wrap
      {-1, 12000, 100, true, INT32_MAX},  // a damaged store: held, not wrapped
  };
  for (const Case& c : cases) {
    const SpinProgress p = AddSpinProgress(c.progress, c.total, c.bet);
    EXPECT_EQ(p.levelUp, c.levelUp) << c.progress;
    EXPECT_EQ(p.progress, c.after) << c.progress;
  }
}

// The bar uses the exact fraction but the label cuts it off: 1400 of 36000 is 3.89 and reads 3%.
// Rounding would show 100% at 11999 of 12000, before the level is complete.
TEST(LevelProgress, PercentagesOfTheBarAndItsLabel) {
  struct Case {
    int progress, total;
    float percent;
    const char* text;
  } cases[] = {
      {1400, 36000, 1400.0f / 36000 * 100, "3%"},
      {0, 12000, 0, "0%"},
      {11999, 12000, 11999.0f / 12000 * 100, "99%"},
      {5, 0, 100, "100%"},         // a zero requirement divides nothing
      {20000, 12000, 100, "100%"},  // over-full shows full
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ProgressPercent(c.progress, c.total), c.percent, 1e-4) << c.progress;
    EXPECT_EQ(PercentText(c.progress, c.total), c.text) << c.progress;
  }
  EXPECT_FLOAT_EQ(StarRotation(50), -22.5f);
  EXPECT_FLOAT_EQ(StarTargetX(305, 50), 305 - 126 + 120);
}

// The reward is 10K for each level above the first, up to 1M from level 101, and the step is a
// twentieth of it: level 11 gives 100K in steps of 5000. Level 0 gives 0 instead of a negative
// reward, and the cap holds even for the largest int.
TEST(LevelProgress, TheLevelUpRewardGrowsToOneMillion) {
  struct Case {
    int level;
    const char* label;
    int step;
  } cases[] = {{2, "10K", 500}, {11, "100K", 5000}, {100, "990K", 49500},
               {101, "1M", 50000}, {INT32_MAX, "1M", 50000}, {0, "0K", 0}};
  for (const Case& c : cases) {
    const LevelUpReward r = LevelUpRewardFor(c.level);
    EXPECT_EQ(RewardLabel(r), c.label) << c.level;
    EXPECT_EQ(r.coinStep, c.step) << c.level;
  }
}

// Kinds 1, 3, 6 and 8 each feed two neighbouring entries, so one event can serve two quests. Kinds
// 4, 7 and 9 change nothing, because those entries are filled through the kind before them; kinds
// outside 1 to 10 are ignored.
TEST(Quests, EachKindCountsItsOwnEntries) {
  struct Case {
    int kind, value;
    std::vector<int> changed;  // entries that become `value` (all others stay 0)
  } cases[] = {{1, 1, {0, 1}}, {2, 1, {2}},   {3, 25, {3, 4}}, {5, 1, {5}},
               {6, 1, {6, 7}}, {8, 7, {8, 9}}, {10, 2, {10}},  {4, 9, {}},
               {7, 9, {}},     {9, 9, {}},     {0, 9, {}},     {11, 9, {}}};
  for (const Case& c : cases) {
    // Fresh counters for each case, so a value left by another kind cannot pass as a change.
    int counters[kQuestTableSize] = {};
    ApplyQuestCounter(counters, c.kind, c.value);
    for (int i = 0; i < kQuestTableSize; ++i) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
      EXPECT_EQ(counters[i], changed ? c.value : 0) << "kind " << c.kind << " entry " << i;
    }
  }
  int counters[kQuestTableSize] = {};
  counters[8] = 3;
  ApplyQuestCounter(counters, 8, 2);
  EXPECT_EQ(counters[8], 2) << "the level is set, not added";
  // Unlike kind 8, kind 10 adds to its entry, so it can run past the 32-bit maximum.
  counters[10] = INT32_MAX - 1;
  ApplyQuestCounter(counters, 10, 2147);
  EXPECT_EQ(counters[10], INT32_MAX) << "held instead of wrapping";
}

// The search favours the highest index and returns -1 when nothing is due. A target of 0 is met by
// a counter of 0, which is why quest 3 comes up first. The test marks each result in notified
// between calls, and that uncovers the next lower quest.
TEST(Quests, OneCheckAnnouncesTheHighestReachedQuestNotYetAnnounced) {
  int counters[kQuestTableSize] = {};
  int notified[kQuestTableSize] = {};
  auto target = [](int i) { return i == 3 ? 0 : 10; };  // quest 3 has no target
  EXPECT_EQ(QuestToAnnounce(counters, notified, 11, target), 3);
  notified[3] = 1;
  EXPECT_EQ(QuestToAnnounce(counters, notified, 11, target), -1);
  counters[0] = 10;
  counters[7] = 12;
  EXPECT_EQ(QuestToAnnounce(counters, notified, 11, target), 7);
  notified[7] = 1;
  EXPECT_EQ(QuestToAnnounce(counters, notified, 11, target), 0);
  // Entry 12 is past its target, but a count of 11 covers entries 0 to 10.
  counters[12] = 99;
  EXPECT_EQ(QuestToAnnounce(counters, notified, 11, target), 0) << "only the configured quests";
}

// An index beyond the list acts like the last bet: 9 of 5 goes up to 0 and down to 3, just as 4
// does. With a single bet both directions stay at 0.
TEST(Bets, UpAndDownWrapMaximumIsTheLast) {
  struct Case {
    int index, count, up, down;
  } cases[] = {{0, 5, 1, 4}, {4, 5, 0, 3}, {2, 5, 3, 1}, {0, 1, 0, 0}, {9, 5, 0, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(BetUp(c.index, c.count), c.up) << c.index << "/" << c.count;
    EXPECT_EQ(BetDown(c.index, c.count), c.down) << c.index << "/" << c.count;
  }
  EXPECT_EQ(MaxBetIndex(5), 4);
  EXPECT_TRUE(IsLastBet(4, 5));
  EXPECT_FALSE(IsLastBet(3, 5));
}

}  // namespace
