/*
 * Lets the player stake DoubleWInPrize on the next suit drawn, again and again, until they leave
 * or lose. A touch on a bet button leads to SwipAnimation, which draws the suit and fixes the
 * outcome at once; ScoreCalculate then shows it 2 s later and countAmount moves DoubleWInPrize
 * there in ticks. While betPending_ is set, decidedPrize_ holds the true result, so leaveScreen
 * can skip the rest of the show. A loss ends in a popup that either leaves with nothing or buys
 * back EntryPrize for gems.
 */
#include "bonus/DoubleScreen.h"

#include <cstdio>
#include <memory>

#include "app/Display.h"
#include "app/GameState.h"
#include "bonus/CardGameWidgets.h"
#include "bonus/rules/DoubleUp.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

// The card turns at 0.05 s a frame, rests 2.0 s and flies to the history in
// 0.5 s; the history moves along one place 3.0 s after the draw. The bet is
// counted 2.0 s after the draw.
constexpr float kCardFrame = 0.05f;
// The 19 frames of the turn take 0.95 s, so the card rests until 2.95 s and lands at 3.45 s, close
// to the end of the history's own move from 3.0 to 3.5 s.
constexpr float kCardRest = 2.0f;
constexpr float kCardFly = 0.5f;
constexpr float kHistoryWait = 3.0f;
// Falls within the card's rest, so the suit is already visible when the bet is counted.
constexpr float kScoreDelay = 2.0f;
// Touches come back 2.5 s after a win starts counting.
constexpr float kWinLock = 2.5f;
// Leave buttons lock touches for 0.7 s, the lost popup's buttons for 0.5 s; the
// lost popup's colour layer goes 0.6 s after a close.
constexpr float kLeaveLock = 0.7f;
constexpr float kPopupLock = 0.5f;
constexpr float kPopupLayerGone = 0.6f;
constexpr float kHistoryScale = 0.6f;

const Color4B kWhite(255, 255, 255, 255);

// Frame 20 is also the last frame of CardTurn, so a history card looks the same as the drawn card
// that flew there.
std::string SuitCardImage(int suit) {
  char name[48];
  std::snprintf(name, sizeof name, "Card_Swip_Animation_%d_20.png", suit);
  return name;
}

// The card turning over to `suit`: the back frames 2..12, then the suit's 13..20.
RefPtr<Animation> CardTurn(int suit) {
  RefPtr<Animation> turn = createFileAnimation("Card_Swip_Animation_%d.png", 2, 12, kCardFrame);
  char suitPattern[48];
  // The doubled percent sign survives this formatting as %d: suit 3 gives
  // "Card_Swip_Animation_3_%d.png", which is then filled in per frame.
  std::snprintf(suitPattern, sizeof suitPattern, "Card_Swip_Animation_%d_%%d.png", suit);
  RefPtr<Animation> face = createFileAnimation(suitPattern, 13, 20, kCardFrame);
  for (const auto& f : face->getFrames()) turn->addFrame(f);
  return turn;
}

RefPtr<Label> AmountLabel(int value, float x, float y) {
  auto label = bonus::GameLabel(bonus::IntText(value), 70, kWhite, true);
  label->setPosition(Vec2(x, y));
  return label;
}

}  // namespace

RefPtr<Scene> DoubleScreen::createScene() { return createSceneWith<DoubleScreen>(); }

bool DoubleScreen::initContent() {
  const float s = ScreenScale();
  auto background = Sprite::create("DoublePenalBaground.png");
  bonus::SpreadOverScreen(background.get());
  background->setPosition(DesignPoint(568, 320));
  addChild(background.get());

  // The deck stands behind the lower panel, whose colour button it would
  // otherwise cover.
  auto deck = bonus::LoopingFrameSprite("Left_Card_Animation_%d.png", 20);
  deck->setPosition(DesignPoint(202, 395));
  addChild(deck.get());

  // The panels keep their size: the offset pins the lower one to the bottom
  // and the upper one to the top of a taller screen, and their extra width
  // covers a wider one.
  LowerPanel = Sprite::create("DoublePenalDownPenal.png");
  LowerPanel->setScale(s);
  LowerPanel->setPosition(DesignPoint(568, 320) - Vec2(0, GameLayerPositionY));
  addChild(LowerPanel.get());
  auto upper = Sprite::create("DoublePenalUpPenal.png");
  upper->setScale(s);
  upper->setPosition(DesignPoint(568, 320) + Vec2(0, GameLayerPositionY));
  addChild(upper.get());

  auto amountPanel = bonus::LoopingFrameSprite("DoubleTotalPenal_%d.png", 28);
  amountPanel->setPosition(DesignPoint(930, 570));
  auto coin = Sprite::create("CoinIcon.png");
  coin->setScale(0.4f * s);
  coin->setPosition(Vec2(52, 35));
  amountPanel->addChild(coin.get(), 2);
  PrizeLabel = AmountLabel(DoubleWInPrize, 190, 30);
  amountPanel->addChild(PrizeLabel.get());
  addChild(amountPanel.get());

  auto gemsPanel = bonus::LoopingFrameSprite("DoubleGemsPenal_%d.png", 25);
  gemsPanel->setPosition(DesignPoint(250, 570));
  auto gem = bonus::LoopingFrameSprite("Gems_Animation_%d.png", 19);
  gem->setScale(0.7f * s);
  gem->setPosition(Vec2(48, 37));
  gemsPanel->addChild(gem.get());
  GemsLabel = AmountLabel(TotalGems, 145, 30);
  gemsPanel->addChild(GemsLabel.get());
  addChild(gemsPanel.get());

  // Entry 0 is a filler so that the index equals the bet number; the table has places for bets 1
  // to 6. The points are in LowerPanel's units, so the buttons move with the panel.
  const Vec2 buttonAt[7] = {{}, {275, 330}, {210, 220}, {345, 220}, {1115, 330}, {1050, 220}, {1185, 220}};
  for (int k = 1; k <= bonus::kDoubleBets; ++k) {
    char name[40];
    std::snprintf(name, sizeof name, "DoubleCardSelectBtn_%d.png", k);
    SelectBtn[k] = Sprite::create(name);
    SelectBtn[k]->setScale(s);
    SelectBtn[k]->setPosition(buttonAt[k]);
    LowerPanel->addChild(SelectBtn[k].get(), 2);
  }

  const float historyX[4] = {905, 865, 825, 785};
  // Index 0 is the rightmost place and holds the oldest card; index 3 is where a newly drawn card
  // lands. SideCardCrete reads these points, so they are filled before it is called.
  for (int i = 0; i < 4; ++i) SideCardPos[i] = DesignPoint(historyX[i], 415);
  SideCardCrete();

  Prize2Label = AmountLabel(bonus::AmountTimes(DoubleWInPrize, 2), 700, 315);
  LowerPanel->addChild(Prize2Label.get());
  Prize3Label = AmountLabel(bonus::AmountTimes(DoubleWInPrize, 3), 700, 195);
  LowerPanel->addChild(Prize3Label.get());

  BackBtn = Sprite::create("SettingBtn_0.png");
  BackBtn->setScale(s);
  BackBtn->setPosition(DesignPoint(45, 570));
  addChild(BackBtn.get(), 2);
  TakeWinBtn = bonus::GreenButton("Tack_Win_Text.png", Vec2(160, 43));
  TakeWinBtn->setPosition(DesignPoint(540, 400));
  TakeWinBtn->setVisible(false);
  addChild(TakeWinBtn.get());

  bonus::AddAdPlaceholder(this);

  // Remembered before a bet can change the amount; pressTryAgain restores this value.
  EntryPrize = DoubleWInPrize;
  scheduleUpdate();
  return true;
}

void DoubleScreen::update(float) {
  // Gems changed behind this screen: show them. The flag stays set for the
  // screen below, which shows the coins.
  if (UpdateCoinBool && GemsLabel) GemsLabel->setString(bonus::IntText(TotalGems));
}

void DoubleScreen::SideCardCrete() {
  for (int i = 0; i < 4; ++i) {
    if (SideCardSprite[i]) SideCardSprite[i]->removeFromParent();
    // The suit history counts from 1 and the sprites from 0, hence i + 1.
    SideCardSprite[i] = Sprite::create(SuitCardImage(DoubleGameSideCardInt[i + 1]));
    SideCardSprite[i]->setPosition(SideCardPos[i]);
    SideCardSprite[i]->setScale(kHistoryScale * ScreenScale());
    addChild(SideCardSprite[i].get());
  }
  // The rebuilt history now shows the drawn suit in its last place, so the card that flew there is
  // taken away.
  if (CurrentCard) {
    CurrentCard->removeFromParent();
    CurrentCard = nullptr;
  }
}

// Must follow each change of DoubleWInPrize, as the labels don't track it: 500 shows as 500, 1000
// and 1500.
void DoubleScreen::showAmount() {
  PrizeLabel->setString(bonus::IntText(DoubleWInPrize));
  Prize2Label->setString(bonus::IntText(bonus::AmountTimes(DoubleWInPrize, 2)));
  Prize3Label->setString(bonus::IntText(bonus::AmountTimes(DoubleWInPrize, 3)));
}

void DoubleScreen::SwipAnimation() {
  // The button's squash runs before this call, and the back key may have left the screen in the
  // meantime.
  if (leaving_) return;
  isDoubleWin = false;
  DrawnSuit = bonus::DrawSuit(Random::engine());
  // Computed from the full stake before counting starts to change DoubleWInPrize. From here until
  // the count ends, betPending_ says that this is the real amount.
  decidedPrize_ = bonus::AmountAfterBet(SelectChoice, DoubleWInPrize, DrawnSuit);
  betPending_ = true;

  if (CurrentCard) CurrentCard->removeFromParent();
  CurrentCard = Sprite::create("Card_Swip_Animation_1.png");
  CurrentCard->setScale(ScreenScale());
  CurrentCard->setPosition(DesignPoint(410, 395));
  addChild(CurrentCard.get());
  CurrentCard->runAction(Sequence::create(
      Animate::create(CardTurn(DrawnSuit)), DelayTime::create(kCardRest),
      Spawn::create(ScaleTo::create(kCardFly, kHistoryScale * ScreenScale()), MoveTo::create(kCardFly, SideCardPos[3])),
      CallFunc::create([this] { SideCardCrete(); })));

  // The sprites keep their old pictures for now; the new suit appears in the history when
  // SideCardCrete runs at the end of the card's flight.
  bonus::PushSuitHistory(DoubleGameSideCardInt, DrawnSuit);
  // Each card moves one place towards index 0. The oldest one stays where it is, gets covered by
  // its neighbour and is removed in the rebuild.
  for (int i = 3; i >= 1; --i) {
    SideCardSprite[i]->runAction(
        Sequence::create(DelayTime::create(kHistoryWait), MoveTo::create(kCardFly, SideCardPos[i - 1])));
  }

  isDoubleWin = bonus::DoubleBetWins(SelectChoice, DrawnSuit);
  scheduleOnce([this](float) { ScoreCalculate(); }, "ScoreCalculate", kScoreDelay);
}

void DoubleScreen::ScoreCalculate() {
  if (leaving_) return;
  if (isDoubleWin) {
    setToucheOff(kWinLock);
    // The circle and the star hang on the drawn card at order -1, so they show behind it. Both
    // last 1.0 s and are gone before the card is removed after its flight.
    if (CurrentCard) {
      auto circle = Sprite::create("CardSwipSpriteBackCircle.png");
      circle->setPosition(Vec2(475, 245));
      circle->runAction(Sequence::create(RotateTo::create(1.0f, 760.0f), CallFunc::create([this] {
                                           // After a win the take-win button stands in for the
                                           // back button until the next bet swaps them again.
                                           TakeWinBtn->setVisible(true);
                                           BackBtn->setVisible(false);
                                         }),
                                         RemoveSelf::create()));
      CurrentCard->addChild(circle.get(), -1);
      auto star = Sprite::create("CardSwipSpriteBackStar.png");
      star->setPosition(Vec2(475, 245));
      star->setOpacity(0);
      star->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.2f), FadeOut::create(0.3f),
                                       RemoveSelf::create()));
      CurrentCard->addChild(star.get(), -1);
    }
    // The gain, not the new amount: going from 100 to a decided 300 counts up by 200.
    PrizeStep = decidedPrize_ - DoubleWInPrize;
    countAmount(PrizeStep);
  } else {
    PrizeStep = DoubleWInPrize;
    // Worked out before countAmount, whose jump can change DoubleWInPrize immediately.
    const float popupDelay = bonus::LostPopupDelay(DoubleWInPrize);
    countAmount(-DoubleWInPrize);
    // Touches stay off after a lost bet until this popup turns them back on.
    scheduleOnce([this](float) { LostPopupCreate(); }, "LostPopupCreate", popupDelay);
  }
}

void DoubleScreen::countAmount(int delta) {
  const bonus::AmountCount plan = bonus::PlanAmountCount(delta);
  // The jump is applied at once and the ticks count the rest, so large amounts don't need a tick
  // for every unit.
  if (plan.jump != 0) {
    DoubleWInPrize += plan.jump;
    showAmount();
  }
  // With no ticks the bet is finished here. Going on would make ticks - 1 wrap round to a huge
  // unsigned repeat count.
  if (plan.ticks == 0) {
    betPending_ = false;
    return;
  }
  // Held by a shared pointer so that copies of the scheduled callback count down the same number.
  auto ticksLeft = std::make_shared<int>(plan.ticks);
  // The last argument counts repeats after the first call, so 20 ticks are scheduled with 19.
  schedule(
      [this, plan, ticksLeft](float) {
        DoubleWInPrize += plan.tick;
        showAmount();
        AudioEngine::getInstance().playEffect("color tap.mp3");
        if (--*ticksLeft == 0) betPending_ = false;
      },
      "PrizeCount", static_cast<float>(plan.interval), static_cast<unsigned>(plan.ticks - 1));
}

void DoubleScreen::LostPopupCreate() {
  if (leaving_) return;
  touchListener_->setEnabled(true);
  isLostPopup = true;
  if (LostPopLayer) LostPopLayer->removeFromParent();
  LostPopLayer = bonus::PopupLayer();
  const float s = ScreenScale();
  // Captures by reference, which is fine because it is called only inside this method. It returns
  // the sprite so the close button can be kept for hit tests.
  auto add = [&](const char* image, float x, float y) {
    auto sprite = Sprite::create(image);
    sprite->setScale(s);
    sprite->setPosition(Vec2(x, y));
    LostPopLayer->addChild(sprite.get());
    return sprite;
  };
  add("LostPopup.png", 568, 335);
  add("LostPopupText.png", 560, 335);
  LostCloseBtn = add("Popup_Close.png", 965, 535);

  TryAgainBtn = bonus::GreenButton("TryAgainText.png", Vec2(117, 40));
  TryAgainBtn->setPosition(Vec2(568, 195));
  auto gem = bonus::LoopingFrameSprite("Gems_Animation_%d.png", 19);
  gem->setScale(0.7f * s);
  gem->setPosition(Vec2(235, 42));
  TryAgainBtn->addChild(gem.get());
  auto price = bonus::GameLabel(bonus::IntText(bonus::kRestoreGems), 70, Color4B(255, 255, 0, 255), false);
  price->setPosition(Vec2(282, 40));
  TryAgainBtn->addChild(price.get());
  LostPopLayer->addChild(TryAgainBtn.get());

  openPopup(LostPopLayer.get(), 250);
}

// With `leave` the prize is given up and the scene pops once the colour layer has gone; without it
// the popup just closes and play goes on with the restored prize.
void DoubleScreen::closeLostPopup(bool leave) {
  isLostPopup = false;
  closePopup(LostPopLayer.get(), 0.2f, kPopupLayerGone);
  if (!leave) return;
  UpdateCoinBool = true;
  DoubleWInPrize = 0;
  scheduleOnce([this](float) { next_View(); }, "next_View", kPopupLayerGone);
}

void DoubleScreen::pressTryAgain() {
  playTapSound();
  setToucheOff(kPopupLock);
  TryAgainBtn->runAction(bonus::PressSquash(0.1f));
  // With too few gems the button still squashes, but nothing is charged and the popup stays open.
  if (TotalGems < bonus::kRestoreGems) return;
  TotalGems -= bonus::kRestoreGems;
  GemsLabel->setString(bonus::IntText(TotalGems));
  // Restores the prize the screen was entered with, not the amount just lost: entering with 100,
  // winning up to 300 and then losing gives back 100.
  DoubleWInPrize = EntryPrize;
  showAmount();
  closeLostPopup(false);
}

void DoubleScreen::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty() || leaving_) return;
  const Touch& touch = touches.back();
  if (isLostPopup) {
    if (isHit(LostCloseBtn.get(), touch)) {
      playTapSound();
      setToucheOff(kPopupLock);
      LostCloseBtn->runAction(bonus::PressSquash(0.1f));
      closeLostPopup(true);
    } else if (isHit(TryAgainBtn.get(), touch)) {
      pressTryAgain();
    }
    // The lost popup takes the touch even when it misses both buttons, so no bet can start beneath
    // it.
    return;
  }
  if (isPoppupOpen) return;

  for (Sprite* leave : {BackBtn.get(), TakeWinBtn.get()}) {
    if (isHit(leave, touch)) {
      playTapSound();
      setToucheOff(kLeaveLock);
      // The scene pops after the 0.3 s squash, well inside the 0.7 s touch lock, so a bet can't be
      // placed in between.
      leave->runAction(bonus::PressSquash(0.1f, [this] { next_View(); }));
      return;
    }
  }
  for (int k = 1; k <= bonus::kDoubleBets; ++k) {
    if (!isHit(SelectBtn[k].get(), touch)) continue;
    BackBtn->setVisible(true);
    TakeWinBtn->setVisible(false);
    // Off until the bet's outcome turns touches back on.
    unschedule("setTouche");
    touchListener_->setEnabled(false);
    playTapSound();
    // Stored before the squash starts, because SwipAnimation reads it when the squash ends 0.15 s
    // later.
    SelectChoice = k;
    SelectBtn[k]->runAction(bonus::PressSquash(0.05f, [this] { SwipAnimation(); }));
    return;
  }
}

void DoubleScreen::leaveScreen() {
  // A drawn bet is decided: leave with what it ends at.
  if (betPending_) {
    // Both timers are cancelled before the amount is set. If the count from 100 to 300 has reached
    // 180, DoubleWInPrize goes straight to 300 and no later tick can add to it.
    unschedule("ScoreCalculate");
    unschedule("PrizeCount");
    DoubleWInPrize = decidedPrize_;
    betPending_ = false;
  }
  next_View();
}

void DoubleScreen::closeOpenPopup() {
  // The back key on the lost popup acts like its close button and gives up the prize.
  if (isLostPopup) closeLostPopup(true);
}

void DoubleScreen::next_View() {
  // Leave buttons, the lost popup's timer and the back key all end here; the guard lets the first
  // one pop the scene and ignores the rest.
  if (leaving_) return;
  leaving_ = true;
  BounusGameBool = false;
  DoubleGameBool = true;
  Director::getInstance()->popScene();
}
