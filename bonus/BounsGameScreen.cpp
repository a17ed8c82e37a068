/*
 * Drives a card-turning round with state flags and named timers. The first popup's button
 * schedules the deal, a touch selects and turns a card, and the second joker schedules the win
 * popup, whose button schedules the scene's pop. A touch is routed by isFirstPopup, then
 * isWinPopup, then isPoppupOpen and game_.over(). DoubleWInPrize is shared with other screens and
 * holds the stake until settlePrize replaces it with the prize. The back key can cut in between
 * these steps, so backOut cancels pending timers and settles a decided game before it leaves.
 */
#include "bonus/BounsGameScreen.h"

#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "bonus/CardGameWidgets.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

// A card turns in two halves of 0.3 s; touches come back 0.8 s after the tap,
// and the win popup follows the second joker after the same 0.8 s.
constexpr float kHalfTurn = 0.3f;
// Longer than the two half turns (0.6 s), so a card has finished turning 0.2 s before the next tap
// or the win popup.
constexpr float kTurnLock = 0.8f;
// Popup buttons: a touch lock of 0.5 s, the popup scales out after 0.2 s and
// the follow-up runs when the colour layer goes, 0.6 s after the press.
constexpr float kButtonLock = 0.5f;
constexpr float kFollowUp = 0.6f;
// The back key: the colour layer goes after 0.2 s, the scene pops after 0.3 s.
constexpr float kBackLayer = 0.2f;
constexpr float kBackPop = 0.3f;
// A number card's value label.
constexpr int kValueLabelTag = 1000;

// Kind 0 names the picture used for a face-down card; the dealt kinds name the faces.
std::string CardImage(int kind) {
  char name[32];
  std::snprintf(name, sizeof name, "CardPlay_%d.png", kind);
  return name;
}

// Scales the size but takes x and y as given, in the units of the parent the sprite is added to.
RefPtr<Sprite> At(const char* image, float x, float y) {
  auto s = Sprite::create(image);
  s->setPosition(Vec2(x, y));
  s->setScale(ScreenScale());
  return s;
}

}  // namespace

RefPtr<Scene> BounsGameScreen::createScene() { return createSceneWith<BounsGameScreen>(); }

bool BounsGameScreen::initContent() {
  // Slots run row by row from the largest y. Slot 7 gives column 6 % 5 = 1 and row 6 / 5 = 1, so
  // (435, 275) before scaling.
  const float xs[5] = {315, 435, 555, 675, 795};
  const float ys[3] = {395, 275, 155};
  // In the board's units: the board layer already sits at the design box's
  // offset, so the slots are not spread over the visible area again.
  for (int s = 1; s <= bonus::kCards; ++s)
    CardPos[s] = Vec2(xs[(s - 1) % 5] * ScreenScale(), ys[(s - 1) / 5] * ScreenScale());

  auto background = Sprite::create("Spin_BackGround.png");
  bonus::SpreadOverScreen(background.get());
  background->setPosition(DesignPoint(568, 320));
  addChild(background.get());

  FirstPopupCreate();

  // Added at order 10000, so it stays above the board, which is added at 250.
  bonus::AddAdPlaceholder(this);
  return true;
}

// Uses the layer's current transform, so the result follows the layer's position and scale at the
// time of the call. A slot outside 1..15, or no layer yet, gives the zero vector.
Vec2 BounsGameScreen::slotPoint(int s) const {
  if (s < 1 || s > bonus::kCards || !GameLayer) return Vec2();
  return GameLayer->convertToWorldSpace(CardPos[s]);
}

void BounsGameScreen::FirstPopupCreate() {
  touchListener_->setEnabled(true);
  isFirstPopup = true;

  // The parent holds its own reference, so replacing GameLayer alone would leave the old layer on
  // screen.
  if (GameLayer) GameLayer->removeFromParent();
  GameLayer = bonus::PopupLayer();
  GameLayer->addChild(At("BounusSereenPenal.png", 568, 335).get());
  GameLayer->addChild(At("Lucky_Card_text.png", 568, 550).get());
  GameLayer->addChild(At("BigJokerImages.png", 568, 420).get());
  GameLayer->addChild(At("FirstPopText.png", 568, 250).get());
  FirstOkBtn = bonus::GreenButton("OkButtonText.png", Vec2(150, 40));
  FirstOkBtn->setPosition(Vec2(568, 120));
  GameLayer->addChild(FirstOkBtn.get());
  // The colour layer, the layer from scale 0 to full size; sets isPoppupOpen.
  openPopup(GameLayer.get(), 250);
}

void BounsGameScreen::PlayGameCreate() {
  // The introduction popup and the board share GameLayer, so this takes the popup out before the
  // board replaces it.
  if (GameLayer) GameLayer->removeFromParent();

  // Must come before game_ is built and the sprites are placed, because both read CardOrder.
  CardOrder = bonus::ShuffleCardOrder(bonus::CardShuffleSeed(static_cast<uint64_t>(Clock::nowMs())));

  GameLayer = bonus::PopupLayer();
  GameLayer->setScale(ScreenScale());
  addChild(GameLayer.get(), 250);
  GameLayer->addChild(At("BounusSereenPenal.png", 568, 335).get());
  GameLayer->addChild(At("Lucky_Card_text.png", 568, 550).get());
  GameLayer->addChild(At("SmallJokerImages.png", 900, 550).get());
  GameLayer->addChild(At("PlayJokerText.png", 280, 535).get());

  auto panel = At("LuckyCardTotalPanl.png", 568, 485);
  auto coin = At("CoinIcon.png", 123, 27);
  coin->setScale(0.4f * ScreenScale());
  panel->addChild(coin.get(), 2);
  StakeLabel = bonus::GameLabel(bonus::IntText(DoubleWInPrize), 50, Color4B(255, 255, 255, 255), true);
  StakeLabel->setPosition(Vec2(240, 24));
  panel->addChild(StakeLabel.get());
  GameLayer->addChild(panel.get());

  game_ = bonus::LuckyCardGame(bonus::DealCardKinds(Random::engine()), CardOrder);
  for (int k = 1; k <= bonus::kCards; ++k) {
    CardSprite[k] = Sprite::create(CardImage(0));
    // Card k is an index into the rules, not a place on the board. If CardOrder[0] is 9, card 1
    // lies in slot 9, at (675, 275) before scaling.
    CardSprite[k]->setPosition(CardPos[CardOrder[k - 1]]);
    CardSprite[k]->setScale(ScreenScale());
    CardSprite[k]->setTag(game_.kind(k));
    // Full opacity marks a card as not yet turned; CardFlipAction lowers it to 254, which the eye
    // can't tell apart but onTouchesBegan tests.
    CardSprite[k]->setOpacity(255);
    CardSprite[k]->setName("Card_" + bonus::IntText(k));
    GameLayer->addChild(CardSprite[k].get());
  }
}

void BounsGameScreen::CardFlipAction() {
  const int k = SelectCard;
  Sprite* card = this->card(k);
  // The rules decide the turn first, and the animation below then shows the result. The joker
  // flag, the value and the end of the game are therefore settled before the card moves.
  const bonus::LuckyCardGame::Turn turn = game_.turnCard(k, Random::engine());
  if (!card || !turn.accepted) {
    // The tap switched touches off, so a refused turn must still start the timed lock that brings
    // them back.
    setToucheOff(kTurnLock);
    return;
  }
  card->setOpacity(254);
  const float s = ScreenScale();
  const int kind = game_.kind(k);
  if (turn.joker) {
    // Narrows the card to zero width, swaps the picture while nothing of it can be seen, then
    // widens it again. The kind is captured by value because the swap runs 0.3 s after this method
    // returns.
    card->runAction(Sequence::create(ScaleTo::create(kHalfTurn, 0.0f, s), CallFuncN::create([kind](Node* n) {
                                       static_cast<Sprite*>(n)->setTexture(CardImage(kind));
                                       AudioEngine::getInstance().playEffect("Wrong_SFX_3.mp3");
                                     }),
                                     ScaleTo::create(kHalfTurn, s)));
    if (turn.over) {
      // Touches stay off until the win popup opens.
      unschedule("setTouche");
      scheduleOnce([this](float) { WinPopupCreate(); }, "WinPopupCreate", kTurnLock);
    } else {
      setToucheOff(kTurnLock);
    }
    return;
  }

  const Color4B ink = kind <= 2 ? Color4B(0, 0, 0, 255) : Color4B(255, 0, 0, 255);
  // The value is a child of the card, so it narrows and widens with it. It stays hidden until the
  // picture swap, or it would show on the card's back.
  auto value = bonus::GameLabel(bonus::IntText(turn.value), 50, ink, false);
  value->setVisible(false);
  value->setPosition(Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2));
  card->addChild(value.get(), 0, kValueLabelTag);
  card->runAction(Sequence::create(ScaleTo::create(kHalfTurn, 0.0f, s), CallFuncN::create([kind](Node* n) {
                                     static_cast<Sprite*>(n)->setTexture(CardImage(kind));
                                     AudioEngine::getInstance().playEffect("Prtical_1.mp3");
                                     if (Node* v = n->getChildByTag(kValueLabelTag)) v->setVisible(true);
                                   }),
                                   ScaleTo::create(kHalfTurn, s)));
  setToucheOff(kTurnLock);
}

// Both the win popup and the back key can reach this. Without the guard a stake of 100 with a
// total of 12 would become 1200 and then be multiplied by 12 again.
void BounsGameScreen::settlePrize() {
  if (prizeSettled_) return;
  prizeSettled_ = true;
  DoubleWInPrize = game_.prize(DoubleWInPrize);
}

void BounsGameScreen::WinPopupCreate() {
  if (leaving_) return;
  touchListener_->setEnabled(true);
  isWinPopup = true;
  if (WinPopLayer) WinPopLayer->removeFromParent();
  WinPopLayer = bonus::PopupLayer();

  // Copied first because settlePrize overwrites DoubleWInPrize, and the formula shows both
  // amounts, as in "12 x 100 = 1200".
  const int stake = DoubleWInPrize;
  settlePrize();

  WinPopLayer->addChild(At("BounusWinSereenPenal.png", 568, 335).get());
  auto congratulation = bonus::LoopingFrameSprite("CongratulationTextAnimation_%d.png", 37);
  congratulation->setPosition(Vec2(568, 530));
  WinPopLayer->addChild(congratulation.get());
  auto youWin = bonus::LoopingFrameSprite("YouWinTextAnimation_%d.png", 27);
  youWin->setPosition(Vec2(568, 410));
  WinPopLayer->addChild(youWin.get());

  char formula[64];
  std::snprintf(formula, sizeof formula, "%d x %d = %d", CardTotal(), stake, DoubleWInPrize);
  FormulaLabel = bonus::GameLabel(formula, 50, Color4B(255, 255, 255, 255), false);
  FormulaLabel->setPosition(Vec2(568, 275));
  WinPopLayer->addChild(FormulaLabel.get());
  auto prize = bonus::GameLabel(bonus::IntText(DoubleWInPrize), 50, Color4B(255, 255, 0, 255), false);
  prize->setPosition(Vec2(568, 335));
  WinPopLayer->addChild(prize.get());

  WinOkBtn = bonus::GreenButton("Back_To_Game_Text.png", Vec2(150, 40));
  WinOkBtn->setPosition(Vec2(568, 183));
  WinPopLayer->addChild(WinOkBtn.get());
  openPopup(WinPopLayer.get(), 250);
}

void BounsGameScreen::pressPopupButton(Sprite* button, Layer* popup, const char* followUpKey,
                                       std::function<void()> followUp) {
  playTapSound();
  setToucheOff(kButtonLock);
  button->runAction(bonus::PressSquash(0.1f));
  // Cleared at once, not when the popup has gone, so a second tap during the closing animation
  // can't press the button again.
  isFirstPopup = isWinPopup = false;
  closePopup(popup, 0.2f, kFollowUp);
  // The follow-up is copied into the timer because it outlives this call. Its key lets backOut
  // cancel a pending deal.
  scheduleOnce([followUp](float) { followUp(); }, followUpKey, kFollowUp);
}

void BounsGameScreen::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty() || leaving_) return;
  const Touch& touch = touches.back();
  if (isFirstPopup) {
    if (isHit(FirstOkBtn.get(), touch))
      pressPopupButton(FirstOkBtn.get(), GameLayer.get(), "PlayGameCreate", [this] { PlayGameCreate(); });
    // An open popup swallows touches that miss its button, so they don't reach the cards beneath.
    return;
  }
  if (isWinPopup) {
    if (isHit(WinOkBtn.get(), touch))
      pressPopupButton(WinOkBtn.get(), WinPopLayer.get(), "next_View", [this] { next_View(); });
    return;
  }
  if (isPoppupOpen || game_.over()) return;
  for (int k = 1; k <= bonus::kCards; ++k) {
    Sprite* c = card(k);
    // Cards are null until the deal, and a turned card has opacity 254, so neither can be
    // selected.
    if (c && c->getOpacity() == 255 && isHit(c, touch)) {
      // Off before the turn starts, so two cards can't turn at once. CardFlipAction schedules the
      // return of touches, except after the last joker, when WinPopupCreate does it.
      touchListener_->setEnabled(false);
      SelectCard = k;
      CardFlipAction();
      return;
    }
  }
}

void BounsGameScreen::leaveScreen() { backOut(); }

void BounsGameScreen::closeOpenPopup() { backOut(); }

void BounsGameScreen::backOut() {
  if (leaving_) return;
  touchListener_->setEnabled(false);
  unschedule("setTouche");
  // A deal still waiting from the first popup's button would otherwise build a board while the
  // screen is leaving.
  unschedule("PlayGameCreate");
  // The second joker decided the game: leaving pays the prize, not the stake.
  if (game_.over()) {
    unschedule("WinPopupCreate");
    settlePrize();
  }
  // Chosen before the flags are cleared on the next line, since they tell which popup is open.
  Layer* open = isFirstPopup ? GameLayer.get() : (isWinPopup ? WinPopLayer.get() : nullptr);
  isFirstPopup = isWinPopup = false;
  if (open) open->runAction(EaseElasticInOut::create(ScaleTo::create(0.1f, 0.0f), 0.3f));
  if (colorLayer_ && colorLayer_->getParent())
    colorLayer_->runAction(Sequence::create(DelayTime::create(kBackLayer), RemoveSelf::create()));
  isPoppupOpen = false;
  // Waits 0.3 s, so the popup's 0.1 s shrink and the colour layer's 0.2 s delay finish before the
  // pop.
  scheduleOnce([this](float) { next_View(); }, "next_View", kBackPop);
}

void BounsGameScreen::next_View() {
  // A popup button's timer and the back key can both lead here; a second pop would remove the
  // scene underneath as well.
  if (leaving_) return;
  leaving_ = true;
  // One of the two flags is left set to tell which game has ended; DoubleScreen::next_View sets
  // them the other way round.
  DoubleGameBool = false;
  BounusGameBool = true;
  Director::getInstance()->popScene();
}
