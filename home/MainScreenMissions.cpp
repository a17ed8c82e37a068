// The missions popup: the quest list with its order and progress, the claim
// of a reached quest, and the badge of the missions button.
#include <algorithm>
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "home/HomeNodes.h"
#include "home/MainScreen.h"
#include "home/rules/HomeTouch.h"
#include "home/rules/Missions.h"
#include "slot/config/LevelConfig.h"
#include "slot/rules/BetLadder.h"

using namespace engine;
using namespace home;

namespace {

// The quests the list shows: MaxQuestLoop of them, within the quest tables and
// the quests "LevelInfo.plist" defines (a quest the file lacks is not listed).
int ListedQuests(const slot::LevelConfig& config) {
  // Taking the smallest of the three counts keeps every index used below inside its table, and the
  // outer max turns a negative count into 0 before Statuses casts it to size_t.
  return std::max(0, std::min({MaxQuestLoop, static_cast<int>(config.quests.size()), slot::kQuestTableSize}));
}

// Entry i belongs to quest i, worked out from its claimed flag, its progress and the target in the
// file. This is quest order, not the order the rows are shown in.
std::vector<QuestStatus> Statuses(const slot::LevelConfig& config) {
  std::vector<QuestStatus> v(static_cast<size_t>(ListedQuests(config)));
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = StatusOf(MissonComplate[i], MissonComplateData[i], config.quests[i].target);
  }
  return v;
}

}  // namespace

int MainScreen::GetMissionPanding() { return PendingClaims(Statuses(slot::LevelConfig::loadResource())); }

// The label has to exist before the refresh at the end, which writes to it. MissionScrollCreate
// also ends in that refresh, so the badge must be built before a list is.
void MainScreen::buildMissionBadge() {
  MissionBadge = AddSprite(MissionBtn.get(), "MissonCirle.png", Vec2(42, 71));
  MissionBadge->setScale(ScreenScale());
  MissionBadge->setRotation(-10);
  MissionBadge->setVisible(false);
  MissionBadgeLabel = AddLabel(MissionBadge.get(), "", 30, kWhite, Vec2(19, 21));
  MissionBadgeLabel->enableBold();
  refreshMissionBadge();
}

void MainScreen::refreshMissionBadge() {
  const int pending = GetMissionPanding();
  // 16 bytes hold any 32-bit count: a sign, ten digits and the terminator need 12.
  char text[16];
  std::snprintf(text, sizeof text, "%d", pending);
  MissionBadgeLabel->setString(text);
  MissionBadge->setVisible(pending > 0);
}

void MainScreen::MissionTableCreate() {
  const float S = ScreenScale();
  auto popup = newPopupLayer(MissionPenal);
  AddSprite(popup.get(), "Misson_Back_Panle.png", Vec2(568, 320))->setScale(S);
  MissionListBack = AddSprite(popup.get(), "MissonBackPenal.png", Vec2(570, 310));
  MissionListBack->setScale(S);
  // Forgets the list of an earlier popup, so that MissionScrollCreate does not try to remove it
  // from the new background, which never held it.
  MissionScroll = nullptr;
  MissionScrollCreate();
  MissionClose = AddSprite(popup.get(), "Popup_Close.png", Vec2(1004, 556));
  MissionClose->setScale(S);
  openHomePopup(popup.get(), isMissionPop, 250);
}

// Builds the whole list from the current flags and progress. It runs when the popup opens and
// again 1.2 s after a claim, when it replaces the old list and gives the rows their new order.
void MainScreen::MissionScrollCreate() {
  if (!MissionListBack) return;
  const float S = ScreenScale();
  const slot::LevelConfig config = slot::LevelConfig::loadResource();
  const std::vector<QuestStatus> status = Statuses(config);
  const int count = static_cast<int>(status.size());
  const std::vector<int> slot = MissionSlots(status);
  ClaimedCount = static_cast<int>(std::count(status.begin(), status.end(), QuestStatus::Claimed));
  ClaimableCount = PendingClaims(status);
  // Slots count from 1, so there is one entry more than there are quests and entry 0 stays unused:
  // 5 quests give 6 entries.
  RowSlotY.assign(static_cast<size_t>(count) + 1, 0.0f);
  // The home:: prefix is needed because the member array of the same name hides the function.
  for (int k = 1; k <= count; ++k) RowSlotY[static_cast<size_t>(k)] = home::RowSlotY(k, count);
  const float contentHeight = kRowPitch * static_cast<float>(count);

  if (MissionScroll) MissionListBack->removeChild(MissionScroll.get());
  MissionScroll = ScrollView::create();
  MissionListBack->addChild(MissionScroll);
  // QuestRow is indexed by quest and must match the new list, since claimAt tests the buttons it
  // holds.
  QuestRow.assign(static_cast<size_t>(count), QuestRowNodes{});

  // The index is signed so that the loop can end at -1; with no quests it starts there and adds
  // nothing. The building order does not place a row, slot[i] does.
  for (int i = count - 1; i >= 0; --i) {
    const slot::QuestInfo& quest = config.quests[static_cast<size_t>(i)];
    const int progress = MissonComplateData[i];
    QuestRowNodes& nodes = QuestRow[static_cast<size_t>(i)];
    auto row = Sprite::create("Quest_Panle.png");
    row->setScale(S);
    MissionScroll->addChild(row);
    nodes.row = row;

    AddSprite(row.get(), "MissonLevelOff.png", Vec2(65, 65))->setScale(S);
    auto bar = ProgressTimer::create(Sprite::create("MissonLevelOn.png"));
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint at the lower edge and a change rate of 1 in height only make the bar fill from
    // the bottom up at full width.
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPosition(Vec2(65, 65));
    bar->setPercentage(QuestBarPercent(progress, quest.target));
    row->addChild(bar);

    AddLabel(row.get(), quest.title, 40, kYellow, Vec2(340, 100), 420);
    AddLabel(row.get(), quest.description, 30, kWhite, Vec2(356, 67), 450);
    AddLabel(row.get(), "Reward -", 40, kWhite, Vec2(340, 32), 420);
    auto plate = AddSprite(row.get(), "MissionRedBtnAnimation_1.png", Vec2(325, 33));
    plate->runAction(LoopAfterOneSecond("MissionRedBtnAnimation_%d.png", 17));
    AddSprite(plate.get(), "RedBtnCoin.png", Vec2(20, 20));
    AddLabel(plate.get(), quest.rewardText, 35, kYellow, Vec2(248, 20), 420);

    nodes.claimButton = AddSprite(row.get(), "GreenButtonAnimation_1.png", Vec2(720, 65));
    nodes.claimButton->setScale(0.5f * S);
    nodes.claimButton->runAction(LoopAfterOneSecond("GreenButtonAnimation_%d.png", 22));
    nodes.claimButton->setVisible(false);
    AddSprite(nodes.claimButton.get(), "ClaimButtonText.png", Vec2(153, 45))->setScale(1.5f * S);
    auto inProgress = AddLabel(row.get(), "in progress", 40, kWhite, Vec2(840, 80), 450);
    inProgress->setVisible(false);
    auto progressText = AddLabel(row.get(), QuestProgressText(i, progress, quest.target), 40, kWhite,
                                 Vec2(870, 35), 450);
    progressText->setVisible(false);
    nodes.finishedMark = AddSprite(row.get(), "FinishedSprite.png", Vec2(720, 65));
    // A hidden mark waits at 1.2 times its final size, so that a claim can show it large and
    // shrink it into place. A quest already claimed gets the final size at once below.
    nodes.finishedMark->setScale(1.2f * S);
    nodes.finishedMark->setVisible(false);

    const QuestStatus s = status[static_cast<size_t>(i)];
    row->setTag(static_cast<int>(s));
    if (s == QuestStatus::Claimed) {
      nodes.finishedMark->setVisible(true);
      nodes.finishedMark->setScale(S);
    } else if (s == QuestStatus::InProgress) {
      inProgress->setVisible(true);
      progressText->setVisible(true);
    } else {
      // claimAt accepts only a visible button, so this line also decides which quests can be
      // claimed.
      nodes.claimButton->setVisible(true);
    }
    const Size size = row->getContentSize();
    row->setPosition(
        Vec2(size.width / 2 + 20, size.height / 2 + RowSlotY[static_cast<size_t>(slot[static_cast<size_t>(i)])]));
  }

  MissionScroll->setViewSize(MissionListBack->getContentSize());
  MissionScroll->setInnerContainerSize(Size(MissionListBack->getContentSize().width, contentHeight));
  MissionScroll->setDirection(ScrollView::Direction::Vertical);
  MissionScroll->setPosition(Vec2(0, 0));
  MissionScroll->setScale(1);
  MissionScroll->setTouchEnabled(true);
  // Opens at the top: the offset below the lowest one is held at the top edge.
  const float y0 = count > 0 ? QuestRow[0].row->getContentSize().height / 2 : 0.0f;
  // Without rows both y0 and the content height are 0, and so is the offset.
  MissionScroll->setContentOffset(Vec2(0, y0 - contentHeight), false);

  refreshMissionBadge();
}

// Returns true only when this touch claimed a quest, and claims at most one. The claim takes
// effect at once; the animations and the rebuilt list follow.
bool MainScreen::claimAt(const Touch& touch) {
  if (!MissionPenal || !MissionScroll) return false;
  // A scroll of the list is not a tap.
  const Vec2 end = MissionPenal->convertToNodeSpace(touch.getLocation());
  // Both heights must be in the popup's coordinates. Moving 49 units up or down still counts as a
  // tap, 50 does not, and sideways movement is ignored.
  if (!IsVerticalTap(end.y - MissionTouchBegan.y)) return false;
  // Only the visible part of the list can be claimed.
  const Vec2 inList = MissionListBack->convertToNodeSpace(touch.getLocation());
  // The list is a child of MissionListBack, so its rectangle and the touch are compared in that
  // node's coordinates.
  const Rect view(MissionScroll->getPositionX(), MissionScroll->getPositionY(),
                  MissionScroll->getContentSize().width, MissionScroll->getContentSize().height);
  if (!view.containsPoint(inList)) return false;

  for (size_t i = 0; i < QuestRow.size(); ++i) {
    Sprite* button = QuestRow[i].claimButton.get();
    // The button stays visible until its squash has ended, so the claimed flag is what stops a
    // second payment in the meantime.
    if (!button || !button->isVisible() || MissonComplate[i] || !isHit(button, touch)) continue;
    const float S = ScreenScale();
    AudioEngine::getInstance().playEffect("levelButtonClick.mp3");
    button->runAction(Sequence::create(PressSquash(0.4f * S, 0.5f * S, nullptr), Hide::create()));
    // The mark appears after 0.6 s and has shrunk by 0.9 s, before the rebuild at 1.2 s replaces
    // the row.
    QuestRow[i].finishedMark->runAction(
        Sequence::create(DelayTime::create(0.6f), Show::create(), ScaleTo::create(0.3f, S)));
    MissonComplate[i] = true;
    // The reward is read anew from "LevelInfo.plist".
    const slot::LevelConfig config = slot::LevelConfig::loadResource();
    // If the file read now has no such quest, the reward is 0 instead of a read past the end.
    const int reward = i < config.quests.size() ? config.quests[i].coins : 0;
    TotalCoin = slot::CreditCoins(TotalCoin, reward).balance;
    showTotals();
    scheduleOnce([this](float) { MissionScrollCreate(); }, "MissionScrollCreate", 1.2f);
    // The lock outlasts the rebuild at 1.2 s, so no tap meets rows that are about to be replaced.
    setToucheOff(1.5f);
    return true;
  }
  return false;
}
