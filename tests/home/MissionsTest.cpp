// The missions popup: list order, progress texts, claims and the badge.
#include <algorithm>

#include "HomeTestSupport.h"

namespace {

using namespace hometest;
using engine::Vec2;

// Opens the missions popup over quests written for each test and checks the order of the rows, the
// progress texts, the payments and the badge. Quest data, progress and claimed flags have to be
// set before the screen is opened, since the list is built from them. Rows are identified by quest
// index and their order is read from their positions, because a claim moves a row without changing
// its index. Loops over several cases rebuild the fixture by hand, so that no claim or balance
// carries over.
class Missions : public HomeFixture {
 protected:
  // Quests of target 10 paying 1000 x (index + 1) coins; `progress` per quest,
  // `claimed` the quests already claimed.
  void setQuests(const std::vector<int>& progress, const std::vector<int>& claimed = {}) {
    std::vector<QuestSpec> specs;
    for (size_t i = 0; i < progress.size(); ++i) specs.push_back({10, 1000 * static_cast<int>(i + 1)});
    writeQuests(specs);
    MaxQuestLoop = static_cast<int>(progress.size());
    for (size_t i = 0; i < progress.size(); ++i) MissonComplateData[i] = progress[i];
    // Progress and claim are separate: a claimed quest still needs its full progress in the other
    // list to look like a real one.
    for (int i : claimed) MissonComplate[i] = true;
    TotalCoin = 100000;
  }
  MainScreen& openMissions() {
    MainScreen& s = open();
    advance(1.0);
    tap(s.MissionBtn.get());
    advance(0.8);  // squash, opening and the button's lock
    // An EXPECT, because the fatal ASSERT macros return without a value and cannot be used in a
    // function that returns something.
    EXPECT_TRUE(s.isMissionPop);
    return s;
  }
  // Quest indexes from the top of the list down, by where the rows are.
  std::vector<int> shownOrder(const MainScreen& s) const {
    std::vector<int> order;
    for (size_t i = 0; i < s.QuestRow.size(); ++i) order.push_back(static_cast<int>(i));
    // Heights grow upwards, so the greater y comes first. Sorting indexes instead of rows leaves
    // the screen's own list untouched.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return s.QuestRow[a].row->getPositionY() > s.QuestRow[b].row->getPositionY();
    });
    return order;
  }
  // Finds the text by its slash, as the row holds other children too. A row without such a label
  // gives an empty string, which then fails the comparison.
  static std::string progressTextOf(const MainScreen& s, int quest) {
    for (const auto& child : s.QuestRow[quest].row->getChildren()) {
      auto* label = dynamic_cast<engine::Label*>(child.get());
      if (label && label->getString().find('/') != std::string::npos) return label->getString();
    }
    return "";
  }
};

TEST_F(Missions, ListShowsClaimableThenInProgressThenClaimed) {
  // Eight quests: 3 and 7 claimable, 5 claimed, the others in progress.
  setQuests({4, 4, 4, 10, 4, 10, 4, 12}, {5});
  MainScreen& s = openMissions();
  // Three blocks, each by index here: 3 and 7 can be claimed, as 10 and 12 reach the target of 10;
  // then come the five in progress, and 5 is last as already claimed.
  EXPECT_EQ(shownOrder(s), (std::vector<int>{3, 7, 0, 1, 2, 4, 6, 5}));
  // The row's tag tells its block: 0 in progress, 10 claimable, 20 claimed.
  const int tags[] = {0, 0, 0, 10, 0, 20, 0, 10};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.QuestRow[i].row->getTag(), tags[i]) << i;
    EXPECT_EQ(s.QuestRow[i].claimButton->isVisible(), tags[i] == 10) << i;
    EXPECT_EQ(s.QuestRow[i].finishedMark->isVisible(), tags[i] == 20) << i;
  }
  EXPECT_EQ(progressTextOf(s, 0), "4/10");
  // The list opens at its top: the first row's claim button is inside the view.
  const Vec2 top = s.MissionListBack->convertToNodeSpace(onScreen(s.QuestRow[3].claimButton.get()));
  // In the list's own coordinates 0 is the lower edge and the content height the upper one.
  EXPECT_GT(top.y, 0);
  EXPECT_LT(top.y, s.MissionScroll->getContentSize().height);
}

TEST_F(Missions, TheCoinQuestCountsMillions) {
  std::vector<int> progress(11, 0);
  progress[10] = 12;
  setQuests(progress);
  // Replaces the quests setQuests() has just written, to give quest 10 a target of 50. It must
  // come before the screen opens.
  writeQuests({{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {50, 1}});
  MainScreen& s = openMissions();
  EXPECT_EQ(progressTextOf(s, 10), "12M/50M");
  // The neighbouring quest shows plain numbers, so the M belongs to quest 10 and not to the whole
  // list.
  EXPECT_EQ(progressTextOf(s, 9), "0/10");
}

TEST_F(Missions, ClaimsPayOnceAndTheBadgeCountsDownAndHides) {
  // Quests 0, 2 and 4 can be claimed and pay 1000, 3000 and 5000, so the balance ends at 109000.
  setQuests({10, 4, 15, 4, 10});
  MainScreen& s = open();
  advance(1.0);
  ASSERT_TRUE(s.MissionBadge->isVisible());
  EXPECT_EQ(s.MissionBadgeLabel->getString(), "3");
  tap(s.MissionBtn.get());
  advance(0.8);

  int coins = TotalCoin;
  const int expectedBadge[] = {2, 1, 0};
  for (int k = 0; k < 3; ++k) {
    // Asked again in each round, because the row claimed before has left the top by then.
    const int quest = shownOrder(s).front();  // the claimable quests lead the list
    ASSERT_TRUE(s.QuestRow[quest].claimButton->isVisible()) << k;
    tap(s.QuestRow[quest].claimButton.get());
    EXPECT_TRUE(MissonComplate[quest]);
    coins += 1000 * (quest + 1);
    EXPECT_EQ(TotalCoin, coins) << "quest " << quest << " pays its reward";
    EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(coins));
    EXPECT_EQ(played("levelButtonClick.mp3"), k + 1);
    // The row has not moved yet, so this tap hits the same button; only the lock and the claimed
    // flag stand between it and a second payment.
    tap(s.QuestRow[quest].claimButton.get());
    EXPECT_EQ(TotalCoin, coins) << "locked: a second tap pays nothing";
    advance(1.25);
    // The badge is checked 1.25 s after the claim and the row's move at 1.55 s. At 0 the badge is
    // hidden, so its text is no longer compared.
    EXPECT_EQ(s.MissionBadge->isVisible(), expectedBadge[k] > 0) << k;
    if (expectedBadge[k] > 0) EXPECT_EQ(s.MissionBadgeLabel->getString(), std::to_string(expectedBadge[k]));
    advance(0.3);
    EXPECT_EQ(s.QuestRow[quest].row->getTag(), 20) << "the claimed row moved to the claimed block";
  }
  // The claimed block has the latest claim first: 0, 2 and 4 were claimed in that order and stand
  // as 4, 2, 0.
  EXPECT_EQ(shownOrder(s), (std::vector<int>{1, 3, 4, 2, 0}));
}

TEST_F(Missions, AScrollOfFiftyUnitsClaimsNothingALittleLessClaims) {
  struct Case {
    // How far the finger travels upwards, negative for downwards. 50 is the limit itself and
    // already counts as a scroll in both directions; 49 is still a tap.
    float dy;
    bool claims;
  } cases[] = {{50, false}, {-50, false}, {120, false}, {49, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    setQuests({10, 4});
    MainScreen& s = openMissions();
    const Vec2 button = onScreen(s.QuestRow[0].claimButton.get());
    // The press moves the list with the finger; release where the button is then.
    Director::getInstance()->dispatchTouches(engine::TouchPhase::Began, {engine::Touch(0, button - Vec2(0, c.dy))});
    Director::getInstance()->dispatchTouches(engine::TouchPhase::Ended,
                                             {engine::Touch(0, button, button - Vec2(0, c.dy), button - Vec2(0, c.dy))});
    EXPECT_EQ(MissonComplate[0], c.claims);
    EXPECT_EQ(TotalCoin, c.claims ? 101000 : 100000);
    TearDown();
    SetUp();
  }
}

TEST_F(Missions, AClaimButtonOutsideTheVisibleListClaimsNothing) {
  setQuests({10, 10, 10, 10, 10, 10, 10, 10});
  MainScreen& s = openMissions();
  const Vec2 hidden = onScreen(s.QuestRow[7].claimButton.get());
  const Vec2 inList = s.MissionListBack->convertToNodeSpace(hidden);
  // The button must really be out of view, or the tap below would prove nothing.
  ASSERT_LT(inList.y, 0) << "the last row lies below the visible list";
  tap(hidden);
  EXPECT_FALSE(MissonComplate[7]);
  EXPECT_EQ(TotalCoin, 100000);
  // Shows that the first tap was refused for its place and not because touches were locked.
  tap(s.QuestRow[0].claimButton.get());
  EXPECT_TRUE(MissonComplate[0]) << "a visible one claims";
}

TEST_F(Missions, ATapClaimsTheSameOnAFourToThreeWindow) {
  useWindow(2048, 1536);
  // Makes sure the taller window really shifts the layout; with no shift this test would repeat
  // the ordinary case.
  ASSERT_GT(GameLayerPositionY, 100);
  setQuests({4, 10, 4});
  MainScreen& s = openMissions();
  tap(s.QuestRow[1].claimButton.get());
  EXPECT_TRUE(MissonComplate[1]);
  EXPECT_EQ(TotalCoin, 102000);
  // A touch converted without the shift could land on a neighbouring row, so both neighbours must
  // stay unclaimed.
  EXPECT_FALSE(MissonComplate[0]);
  EXPECT_FALSE(MissonComplate[2]);
}

TEST_F(Missions, AQuestBeyondItsTargetIsClaimableWithAFullBar) {
  setQuests({25});
  MainScreen& s = openMissions();
  EXPECT_TRUE(s.QuestRow[0].claimButton->isVisible());
  // 25 of 10 would be 250%; the bar has to show exactly 100.
  bool fullBar = false;
  for (const auto& child : s.QuestRow[0].row->getChildren())
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(child.get())) fullBar = bar->getPercentage() == 100;
  EXPECT_TRUE(fullBar);
}

// Claims at the ends of the balance and of a quest's reward (a reward from
// "LevelInfo.plist" may be anything an int holds): the balance stays within
// 0 to 2^31 - 1.
TEST_F(Missions, ClaimsNeverWrapTheBalance) {
  // The sum is held within the limits, not each number: the lowest int plus the highest is -1,
  // which ends at 0, and 1000 added 5 below the top would overshoot by 995.
  const struct {
    int before, reward, after;
  } cases[] = {{INT32_MAX - 5, 1000, INT32_MAX},
               {INT32_MAX, INT32_MAX, INT32_MAX},
               {100, INT32_MIN, 0},
               {INT32_MIN, INT32_MAX, 0},
               {0, INT32_MAX, INT32_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    writeQuests({{10, c.reward}});
    MaxQuestLoop = 1;
    MissonComplateData[0] = 10;
    TotalCoin = c.before;
    MainScreen& s = openMissions();
    tap(s.QuestRow[0].claimButton.get());
    EXPECT_TRUE(MissonComplate[0]);
    EXPECT_EQ(TotalCoin, c.after);
    // The label must show the limited balance too, not the sum before it was cut.
    EXPECT_EQ(s.TotalCoinLabel->getString(), std::to_string(TotalCoin));
    TearDown();
    SetUp();
  }
}

}  // namespace
