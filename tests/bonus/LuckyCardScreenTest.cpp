// The lucky-card screen played with taps and fixed steps: its popups, the
// turn of a card, the win popup, the back key from every state, and a few
// hundred seeded games whose prizes equal the rules' results.
#include <random>
#include <vector>

#include "CardGameFixture.h"
#include "app/Display.h"
#include "app/DisplayFit.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/rules/LuckyCard.h"

namespace {

using engine::Vec2;

class LuckyCardScreen : public cardtest::CardGameFixture {
 protected:
  BounsGameScreen* open(int stake) {
    DoubleWInPrize = stake;
    screen_ = push<BounsGameScreen>(BounsGameScreen::createScene());
    return screen_;
  }
  // The first popup's button, then the 0.6 s until the board is dealt.
  void toBoard() {
    advance(0.2);
    tapNode(screen_->firstOkButton());
    advance(0.6);
    ASSERT_NE(screen_->card(1), nullptr);
  }
  void tapSlot(int s) { tap(screen_->slotPoint(s)); }
  void tapCard(int k) { tapSlot(screen_->game().slot(k)); }
  BounsGameScreen* screen_ = nullptr;
};

TEST_F(LuckyCardScreen, FirstPopupLeadsToTheBoardDealtByTheRules) {
  engine::Random::seed(77);
  std::mt19937 rules(77);
  open(500);
  EXPECT_TRUE(screen_->isFirstPopupOpen());
  EXPECT_TRUE(isPoppupOpen);
  ASSERT_NE(screen_->colorLayer(), nullptr);
  EXPECT_EQ(screen_->colorLayer()->getLocalZOrder(), 250);
  advance(0.2);
  EXPECT_NEAR(screen_->gameLayer()->getScaleX(), 1.0f, 1e-4) << "the popup scales in within 0.2 s";

  tapNode(screen_->firstOkButton());
  EXPECT_EQ(played("tap button.mp3"), 1);
  EXPECT_FALSE(screen_->isFirstPopupOpen());
  EXPECT_FALSE(isPoppupOpen);
  EXPECT_FALSE(screen_->touchListener()->isEnabled()) << "locked for 0.5 s";
  advance(0.55);
  EXPECT_EQ(screen_->card(1), nullptr) << "the board comes when the colour layer goes, 0.6 s after the press";
  advance(0.05);
  ASSERT_NE(screen_->card(1), nullptr);
  EXPECT_EQ(screen_->colorLayer()->getParent(), nullptr);
  EXPECT_EQ(screen_->stakeLabel()->getString(), "500");

  const auto order = bonus::ShuffleCardOrder(bonus::CardShuffleSeed(cardtest::kClockMs));
  const auto kinds = bonus::DealCardKinds(rules);
  EXPECT_EQ(screen_->cardOrder(), order);
  for (int k = 1; k <= 15; ++k) {
    engine::Sprite* c = screen_->card(k);
    EXPECT_EQ(c->getTag(), kinds[k]) << k;
    EXPECT_EQ(c->getOpacity(), 255) << k;
    EXPECT_EQ(c->getResourceName(), "CardPlay_0.png") << k;
    EXPECT_EQ(screen_->gameLayer()->convertToWorldSpace(c->getPosition()), screen_->slotPoint(order[k - 1])) << k;
  }
}

TEST_F(LuckyCardScreen, ACardTurnsInTwoHalvesAndLocksTouchesForPointEightSeconds) {
  open(100);
  toBoard();
  tapCard(7);  // a number card
  engine::Sprite* card = screen_->card(7);
  EXPECT_EQ(card->getOpacity(), 254);
  EXPECT_FALSE(screen_->touchListener()->isEnabled());
  advance(0.25);
  EXPECT_EQ(card->getResourceName(), "CardPlay_0.png");
  EXPECT_EQ(played("Prtical_1.mp3"), 0);
  advance(0.05);
  EXPECT_NEAR(card->getScaleX(), 0.0f, 1e-4) << "width to 0 in 0.3 s";
  EXPECT_EQ(card->getResourceName(), "CardPlay_" + std::to_string(card->getTag()) + ".png");
  EXPECT_EQ(played("Prtical_1.mp3"), 1);
  auto* value = static_cast<engine::Label*>(card->getChildByTag(1000));
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->isVisible());
  EXPECT_EQ(value->getString(), std::to_string(screen_->CardValue(7)));
  EXPECT_EQ(value->getTextColor().r, card->getTag() <= 2 ? 0 : 255) << "black suits 1 and 2, red 3 and 4";
  EXPECT_EQ(screen_->CardTotal(), screen_->CardValue(7));

  tapCard(8);
  EXPECT_EQ(screen_->card(8)->getOpacity(), 255) << "a tap during the lock is lost";
  advance(0.3);
  EXPECT_NEAR(card->getScaleX(), 1.0f, 1e-4);
  advance(0.2);
  EXPECT_TRUE(screen_->touchListener()->isEnabled()) << "back 0.8 s after the tap";
  tapCard(7);
  EXPECT_TRUE(screen_->touchListener()->isEnabled()) << "a turned card does nothing";
  EXPECT_EQ(screen_->game().total(), screen_->CardValue(7));

  tapCard(1);  // a joker
  advance(0.3);
  EXPECT_EQ(played("Wrong_SFX_3.mp3"), 1);
  EXPECT_EQ(screen_->JokerCount(), 1);
  advance(0.5);
  EXPECT_TRUE(screen_->touchListener()->isEnabled()) << "the first joker does not end the game";
}

TEST_F(LuckyCardScreen, TwoJokersFirstPayNothingAndTheWinButtonReturns) {
  open(1500);
  toBoard();
  tapCard(1);
  advance(0.8);
  tapCard(2);
  advance(0.79);
  EXPECT_FALSE(screen_->isWinPopupOpen());
  EXPECT_FALSE(screen_->touchListener()->isEnabled()) << "touches stay off until the win popup";
  advance(0.02);
  ASSERT_TRUE(screen_->isWinPopupOpen());
  EXPECT_TRUE(isPoppupOpen);
  EXPECT_TRUE(screen_->touchListener()->isEnabled());
  EXPECT_EQ(screen_->formulaLabel()->getString(), "0 x 1500 = 0");
  EXPECT_EQ(DoubleWInPrize, 0);

  advance(0.2);
  tapNode(screen_->winOkButton());
  advance(0.55);
  EXPECT_EQ(scenes(), 2u);
  advance(0.05);
  EXPECT_TRUE(BounusGameBool);
  frame();  // the pop takes effect at the start of the next frame
  EXPECT_EQ(running(), "PlayArea");
  EXPECT_FALSE(DoubleGameBool);
  EXPECT_EQ(DoubleWInPrize, 0);
}

// On a wider or a taller window the board stays one piece in the middle of
// the visible area: every card lies on the board panel, and the button and
// the cards are hit where they are drawn.
TEST_F(LuckyCardScreen, BoardStaysWholeOnEveryWindowShape) {
  for (auto window : {engine::Size(1136, 640), engine::Size(2340, 1080), engine::Size(2048, 1536)}) {
    SCOPED_TRACE(window.width);
    const DisplayFit fit = ComputeDisplayFit(window.width, window.height);
    PublishDisplayFit(fit);
    engine::Director::getInstance()->setVisibleSize(ViewResolutionSize);
    open(100);
    toBoard();
    const engine::Node* board = screen_->gameLayer()->getChildren().at(0).get();
    const engine::Rect box = board->getBoundingBox();
    const engine::Vec2 low = screen_->gameLayer()->convertToWorldSpace(box.origin);
    const engine::Rect onScreen(low.x, low.y, box.size.width, box.size.height);
    EXPECT_NEAR(onScreen.getMidX(), fit.viewW / 2, 1.0f);
    for (int k = 1; k <= 15; ++k) {
      const engine::Vec2 at = screen_->slotPoint(screen_->game().slot(k));
      EXPECT_TRUE(onScreen.containsPoint(at)) << k;
    }
    tapCard(7);
    EXPECT_EQ(screen_->card(7)->getOpacity(), 254);
    engine::Director::getInstance()->popScene();
    frame();
  }
  ResetDisplayGlobals();
}

// The back key from every state: the popup closes, the colour layer goes after
// 0.2 s and the scene pops after 0.3 s. Until the second joker the stake comes
// back; once it is turned, the prize.
TEST_F(LuckyCardScreen, BackKeyLeavesFromEveryState) {
  enum State { kFirstPopup, kBoard, kDecided, kWinPopup, kAfterWinButton };
  for (State state : {kFirstPopup, kBoard, kDecided, kWinPopup, kAfterWinButton}) {
    SCOPED_TRACE(state);
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    engine::Director::getInstance()->getRunningScene()->setName("PlayArea");
    BounusGameBool = false;
    DoubleGameBool = true;
    open(200);
    advance(1.0);  // the back key is armed after 1 s
    if (state != kFirstPopup) {
      tapNode(screen_->firstOkButton());
      advance(0.6);
      tapCard(7);
      advance(0.8);
      tapCard(1);
      advance(0.8);
    }
    if (state >= kDecided) {
      tapCard(2);
      advance(0.4);
    }
    if (state >= kWinPopup) advance(0.6);
    if (state == kAfterWinButton) {
      tapNode(screen_->winOkButton());
      advance(0.1);
    }
    const int expected = state >= kDecided ? screen_->CardValue(7) * 200 : 200;
    const bool popup = state == kFirstPopup || state == kWinPopup;
    back();
    EXPECT_FALSE(isPoppupOpen);
    if (popup) EXPECT_NE(screen_->colorLayer()->getParent(), nullptr);
    advance(0.2);
    if (popup) EXPECT_EQ(screen_->colorLayer()->getParent(), nullptr);
    EXPECT_EQ(scenes(), 2u);
    advance(0.1);
    EXPECT_TRUE(BounusGameBool);
    frame();
    EXPECT_EQ(running(), "PlayArea");
    EXPECT_FALSE(DoubleGameBool);
    EXPECT_EQ(DoubleWInPrize, expected);
    advance(1.0);
    EXPECT_EQ(scenes(), 1u) << "popped once";
  }
}

// Seeded games through the screen, each card chosen by a separate generator:
// the prize paid equals the rules' result for the same seed, clock and choices.
TEST_F(LuckyCardScreen, SeededGamesPayTheRulesPrize) {
  std::mt19937 choices(2027);
  const int games = 300;
  for (int i = 0; i < games; ++i) {
    SCOPED_TRACE(i);
    const uint32_t seed = 1000u + static_cast<uint32_t>(i);
    const long long clock = cardtest::kClockMs + 7919LL * i;
    const int stake = 50 + 10 * i;
    engine::Random::seed(seed);
    engine::Clock::setManual(clock);
    open(stake);
    toBoard();

    std::vector<int> slots;
    for (int s = 1; s <= 15; ++s) slots.push_back(s);
    std::shuffle(slots.begin(), slots.end(), choices);
    size_t turned = 0;
    while (!screen_->game().over()) {
      ASSERT_LT(turned, slots.size());
      tapSlot(slots[turned++]);
      advance(0.8);
    }
    ASSERT_LE(turned, 11u);
    advance(0.05);
    ASSERT_TRUE(screen_->isWinPopupOpen());
    advance(0.2);
    tapNode(screen_->winOkButton());
    advance(0.6);
    frame();
    ASSERT_EQ(running(), "PlayArea");

    std::mt19937 g(seed);
    bonus::LuckyCardGame rules(bonus::DealCardKinds(g),
                               bonus::ShuffleCardOrder(bonus::CardShuffleSeed(static_cast<uint64_t>(clock))));
    for (size_t t = 0; t < turned; ++t) rules.turnCard(rules.cardInSlot(slots[t]), g);
    ASSERT_TRUE(rules.over());
    EXPECT_EQ(DoubleWInPrize, rules.prize(stake));
    EXPECT_LE(DoubleWInPrize, 90 * stake);
  }
}

}  // namespace
