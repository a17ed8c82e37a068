// The double-up screen played with taps, keys and fixed steps. The suit the
// screen will draw is read ahead from a copy of the shared random engine, so a
// test can place a winning or a losing bet.
#include <random>
#include <vector>

#include "CardGameFixture.h"
#include "bonus/DoubleScreen.h"
#include "bonus/rules/DoubleUp.h"

namespace {

using engine::Vec2;

constexpr double kFrame = 1.0 / 60;

class DoubleUpScreen : public cardtest::CardGameFixture {
 protected:
  DoubleScreen* open(int amount) {
    DoubleWInPrize = amount;
    BounusGameBool = true;
    DoubleGameBool = false;
    screen_ = push<DoubleScreen>(DoubleScreen::createScene());
    return screen_;
  }
  static int nextSuit() {
    std::mt19937 copy = engine::Random::engine();
    return bonus::DrawSuit(copy);
  }
  // A bet on the next card's colour or suit that wins or loses.
  static int bet(bool colour, bool win) {
    const int suit = nextSuit();
    const int suitButton[5] = {0, 2, 3, 5, 6};
    if (colour) return (suit <= 2) == win ? 1 : 4;
    return suitButton[win ? suit : suit % 4 + 1];
  }
  // Taps select button k and runs until the bet is counted (2.15 s later).
  void select(int k) {
    tapNode(screen_->selectButton(k));
    advance(0.15);
    ASSERT_NE(screen_->currentCard(), nullptr) << "the card is drawn after the 0.15 s press";
    advance(2.0);
    if (screen_->isScheduled("ScoreCalculate")) frame();
    ASSERT_FALSE(screen_->isScheduled("ScoreCalculate"));
  }
  // Wins a colour bet and waits out the 2.5 s touch lock.
  void winColour() {
    select(bet(true, true));
    advance(2.5);
    ASSERT_TRUE(screen_->touchListener()->isEnabled());
  }
  void expectLabels(int amount) {
    EXPECT_EQ(screen_->prizeLabel()->getString(), std::to_string(amount));
    EXPECT_EQ(screen_->prize2Label()->getString(), std::to_string(2 * amount));
    EXPECT_EQ(screen_->prize3Label()->getString(), std::to_string(3 * amount));
  }
  void expectReturned(int amount) {
    EXPECT_FALSE(BounusGameBool);
    EXPECT_TRUE(DoubleGameBool);
    EXPECT_EQ(DoubleWInPrize, amount);
    EXPECT_FALSE(isPoppupOpen) << "the play screen sees no popup of ours";
    frame();
    EXPECT_EQ(running(), "PlayArea");
    advance(1.0);
    EXPECT_EQ(scenes(), 1u) << "popped once";
  }
  DoubleScreen* screen_ = nullptr;
};

TEST_F(DoubleUpScreen, FirstVisitShowsTheAmountsAndSuitsOneToFour) {
  TotalGems = 12;
  open(120);
  expectLabels(120);
  EXPECT_EQ(screen_->gemsLabel()->getString(), "12");
  EXPECT_EQ(screen_->entryPrize(), 120);
  EXPECT_TRUE(screen_->backButton()->isVisible());
  EXPECT_FALSE(screen_->takeWinButton()->isVisible());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(screen_->sideCard(i)->getResourceName(), "Card_Swip_Animation_" + std::to_string(i + 1) + "_20.png");
    EXPECT_EQ(screen_->sideCard(i)->getPosition(), Vec2(905 - 40 * i, 415));
  }
  tapNode(screen_->takeWinButton());
  frame();
  EXPECT_EQ(scenes(), 2u) << "a hidden button does nothing";
}

// Wins count up to amount + gain: 20 or less by 1 over 1 s, more in 20 ticks
// over 2 s; the take-win button replaces the back button after 1 s, touches
// come back after 2.5 s.
TEST_F(DoubleUpScreen, WinsCountUpAndLandExactly) {
  struct Case {
    int amount;
    bool colour;
    int landed, ticks;
    double seconds;
  } cases[] = {{20, true, 40, 20, 1.0}, {7, false, 21, 14, 1.0}, {21, true, 42, 20, 2.0}, {1000, false, 3000, 20, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    audio_->clear();
    open(c.amount);
    select(bet(c.colour, true));
    EXPECT_TRUE(screen_->doubleWin());
    EXPECT_FALSE(screen_->touchListener()->isEnabled());
    if (c.amount == 20) {
      advance(0.5);
      EXPECT_NEAR(DoubleWInPrize, 30, 1) << "one a twentieth of a second";
      advance(0.5 - 2 * kFrame);
    } else {
      advance(c.seconds - 2 * kFrame);
    }
    EXPECT_LT(DoubleWInPrize, c.landed);
    EXPECT_TRUE(screen_->betPending());
    advance(3 * kFrame);
    EXPECT_EQ(DoubleWInPrize, c.landed);
    EXPECT_FALSE(screen_->betPending());
    expectLabels(c.landed);
    EXPECT_EQ(played("color tap.mp3"), c.ticks);
    if (c.seconds >= 1.0) {
      EXPECT_TRUE(screen_->takeWinButton()->isVisible());
      EXPECT_FALSE(screen_->backButton()->isVisible());
    }
    advance(2.5 - c.seconds - 3 * kFrame);
    EXPECT_FALSE(screen_->touchListener()->isEnabled());
    advance(2 * kFrame);
    EXPECT_TRUE(screen_->touchListener()->isEnabled()) << "2.5 s after the count starts";

    tapNode(screen_->takeWinButton());
    EXPECT_EQ(played("tap button.mp3"), 2);
    advance(0.3);
    expectReturned(c.landed);
  }
}

TEST_F(DoubleUpScreen, LossCountsDownThenTheLostPopupLeavesWithNothing) {
  struct Case {
    int amount;
    double count, popup;
  } cases[] = {{20, 1.0, 1.5}, {21, 2.0, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    open(c.amount);
    select(bet(false, false));
    EXPECT_FALSE(screen_->doubleWin());
    advance(c.count + kFrame);
    EXPECT_EQ(DoubleWInPrize, 0);
    expectLabels(0);
    advance(c.popup - c.count - 3 * kFrame);
    EXPECT_FALSE(screen_->isLostPopupOpen());
    advance(2 * kFrame);
    ASSERT_TRUE(screen_->isLostPopupOpen());
    EXPECT_TRUE(isPoppupOpen);
    EXPECT_TRUE(screen_->touchListener()->isEnabled());
    advance(0.2);

    UpdateCoinBool = false;
    tapNode(screen_->lostCloseButton());
    EXPECT_FALSE(screen_->isLostPopupOpen());
    EXPECT_TRUE(UpdateCoinBool);
    advance(0.55);
    EXPECT_EQ(scenes(), 2u) << "leaves when the colour layer goes, 0.6 s after the press";
    advance(0.05);
    expectReturned(0);
  }
}

// After several wins and a loss, 5 gems give back the amount the screen was
// entered with; 4 gems give nothing and the popup stays.
TEST_F(DoubleUpScreen, FiveGemsRestoreTheEntryAmountFourRestoreNothing) {
  for (int gems : {5, 4}) {
    SCOPED_TRACE(gems);
    audio_->clear();
    TotalGems = gems;
    open(10);
    winColour();
    winColour();
    EXPECT_EQ(DoubleWInPrize, 40);
    select(bet(true, false));
    advance(2.6);  // 40 counts down in 2 s, the popup follows at 2.5 s
    ASSERT_TRUE(screen_->isLostPopupOpen());
    advance(0.2);
    tapNode(screen_->tryAgainButton());
    EXPECT_EQ(played("tap button.mp3"), 4);
    audio_->clear();
    if (gems == 5) {
      EXPECT_EQ(TotalGems, 0);
      EXPECT_EQ(screen_->gemsLabel()->getString(), "0");
      EXPECT_EQ(DoubleWInPrize, 10) << "the entry amount, not the 40 that was lost";
      expectLabels(10);
      EXPECT_FALSE(screen_->isLostPopupOpen());
      EXPECT_FALSE(isPoppupOpen);
      advance(0.6);
      EXPECT_EQ(screen_->colorLayer()->getParent(), nullptr);
      EXPECT_EQ(scenes(), 2u) << "the screen stays";
      winColour();
      EXPECT_EQ(DoubleWInPrize, 20) << "and play goes on";
    } else {
      EXPECT_EQ(TotalGems, 4);
      EXPECT_EQ(DoubleWInPrize, 0);
      EXPECT_TRUE(screen_->isLostPopupOpen());
      advance(0.6);
      EXPECT_TRUE(screen_->touchListener()->isEnabled());
      EXPECT_EQ(scenes(), 2u);
    }
    engine::Director::getInstance()->popScene();
    frame();
  }
}

// The back key without a popup leaves at once; a drawn bet leaves with the
// amount it is decided at; with the lost popup open the popup closes first.
TEST_F(DoubleUpScreen, BackKeyAndLeaveButtons) {
  enum Way { kKeyIdle, kKeyDuringWin, kKeyDuringLoss, kKeyLostPopup, kBackButton };
  for (Way way : {kKeyIdle, kKeyDuringWin, kKeyDuringLoss, kKeyLostPopup, kBackButton}) {
    SCOPED_TRACE(way);
    open(50);
    advance(1.0);  // the back key is armed after 1 s
    int expected = 50;
    if (way == kKeyDuringWin || way == kKeyDuringLoss || way == kKeyLostPopup) {
      const bool win = way == kKeyDuringWin;
      tapNode(screen_->selectButton(bet(false, win)));
      advance(0.5);  // the card is turning
      expected = win ? 150 : 0;
      if (way == kKeyLostPopup) {
        advance(2.0 + 2.5);
        ASSERT_TRUE(screen_->isLostPopupOpen());
        advance(1.0);
      }
    }
    if (way == kBackButton) {
      tapNode(screen_->backButton());
      advance(0.3);
    } else {
      back();
    }
    if (way == kKeyLostPopup) {
      EXPECT_FALSE(screen_->isLostPopupOpen());
      EXPECT_FALSE(isPoppupOpen);
      advance(0.6);
    }
    expectReturned(expected);
  }
}

TEST_F(DoubleUpScreen, HistoryMovesAlongAndSurvivesLeavingTheScreen) {
  open(30);
  const int suit = nextSuit();
  tapNode(screen_->selectButton(bet(true, true)));
  advance(0.15);
  EXPECT_EQ((std::vector<int>(DoubleGameSideCardInt + 1, DoubleGameSideCardInt + 5)),
            (std::vector<int>{2, 3, 4, suit}));
  engine::Sprite* moving = screen_->sideCard(3);
  advance(2.9);
  EXPECT_EQ(moving->getPosition(), Vec2(785, 415)) << "the history waits 3.0 s";
  advance(0.6);
  EXPECT_EQ(screen_->currentCard(), nullptr) << "the card has joined the history";
  EXPECT_EQ(screen_->sideCard(3)->getResourceName(), "Card_Swip_Animation_" + std::to_string(suit) + "_20.png");
  EXPECT_EQ(screen_->sideCard(0)->getResourceName(), "Card_Swip_Animation_2_20.png");
  advance(2.0);
  back();
  frame();
  EXPECT_EQ(running(), "PlayArea");

  open(30);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(screen_->sideCard(i)->getResourceName(),
              "Card_Swip_Animation_" + std::to_string(DoubleGameSideCardInt[i + 1]) + "_20.png");
  EXPECT_EQ(screen_->sideCard(3)->getResourceName(), "Card_Swip_Animation_" + std::to_string(suit) + "_20.png");
}

// Seeded bets through the screen, each left with the back key as soon as its
// card is drawn: colour bets win about one time in two and pay double, suit
// bets about one in four and pay triple.
TEST_F(DoubleUpScreen, ColourAndSuitBetsWinAtTheirRates) {
  engine::Random::seed(4242);
  const int rounds = 600;
  int colourBets = 0, colourWins = 0, suitBets = 0, suitWins = 0;
  for (int i = 0; i < rounds; ++i) {
    const int k = i % 6 + 1;
    open(100);
    advance(1.0);
    tapNode(screen_->selectButton(k));
    advance(0.15);
    ASSERT_TRUE(screen_->betPending());
    const bool won = bonus::DoubleBetWins(k, screen_->drawnSuit());
    ASSERT_EQ(screen_->doubleWin(), won);
    back();
    const bool colour = bonus::IsColourBet(k);
    ASSERT_EQ(DoubleWInPrize, won ? (colour ? 200 : 300) : 0) << i;
    frame();
    ASSERT_EQ(running(), "PlayArea");
    (colour ? colourBets : suitBets) += 1;
    (colour ? colourWins : suitWins) += won;
  }
  // Four standard deviations of 200 and 400 trials.
  EXPECT_NEAR(double(colourWins) / colourBets, 0.5, 4 * 0.0354);
  EXPECT_NEAR(double(suitWins) / suitBets, 0.25, 4 * 0.0217);
}

}  // namespace
