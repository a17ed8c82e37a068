#pragma once
// The lucky-card bonus game, pushed over the play screen with its stake in
// DoubleWInPrize. After an introduction popup the player turns face-down cards
// one at a time: number cards add their value to the total, the second joker
// ends the game, and the prize (total x stake) is shown in the win popup. The
// screen pops itself and leaves the prize in DoubleWInPrize with
// BounusGameBool set, which the play screen's update settles.
//
// The deal, the shuffle and each card's value come from the rules in
// bonus/rules/LuckyCard.h (the simulator plays the same ones): the shuffle is
// seeded from the wall clock's milliseconds, kinds and values come from the
// shared random engine, so a fixed clock and seed give the same game.
//
// The back key leaves from every state: it closes the open popup and pops the
// scene 0.3 s later. Before the game is decided DoubleWInPrize still holds the
// stake, so leaving early pays the stake; once the second joker is turned the
// prize is decided and leaving pays it.
#include <array>
#include <functional>

#include "app/ScreenLayer.h"
#include "bonus/rules/LuckyCard.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

class BounsGameScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  // The introduction popup; its button leads to PlayGameCreate.
  void FirstPopupCreate();
  // Shuffles, deals and shows the board of fifteen face-down cards.
  void PlayGameCreate();
  // Turns card SelectCard: a joker, or a number card with its drawn value.
  void CardFlipAction();
  // Works out the prize into DoubleWInPrize and shows the win popup.
  void WinPopupCreate();
  // Pops the scene back to the play screen with BounusGameBool set (once).
  void next_View();

  // What the board shows, for tests and state dumps.
  const bonus::LuckyCardGame& game() const { return game_; }
  int CardTotal() const { return game_.total(); }
  int JokerCount() const { return game_.jokers(); }
  int CardValue(int k) const { return game_.value(k); }
  const std::array<int, bonus::kCards>& cardOrder() const { return CardOrder; }
  // Card k (1..15) once dealt, else null.
  engine::Sprite* card(int k) const { return k >= 1 && k <= bonus::kCards ? CardSprite[k].get() : nullptr; }
  // The design point of slot s (1..15), where a tap turns the card lying there.
  engine::Vec2 slotPoint(int s) const;
  bool isFirstPopupOpen() const { return isFirstPopup; }
  bool isWinPopupOpen() const { return isWinPopup; }
  engine::Sprite* firstOkButton() const { return FirstOkBtn.get(); }
  engine::Sprite* winOkButton() const { return WinOkBtn.get(); }
  engine::Layer* gameLayer() const { return GameLayer.get(); }
  engine::Layer* winPopLayer() const { return WinPopLayer.get(); }
  engine::Label* formulaLabel() const { return FormulaLabel.get(); }
  engine::Label* stakeLabel() const { return StakeLabel.get(); }

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void leaveScreen() override;
  void closeOpenPopup() override;

 private:
  // Plays a popup button: the press, the popup out, and `followUp` once the
  // colour layer has gone 0.6 s later.
  void pressPopupButton(engine::Sprite* button, engine::Layer* popup, const char* followUpKey,
                        std::function<void()> followUp);
  // The back key in any state: the open popup closes and the scene pops 0.3 s later.
  void backOut();
  // Settles DoubleWInPrize as total x stake, once.
  void settlePrize();

  // Slot centres 1..15 in design units (index 0 unused).
  std::array<engine::Vec2, bonus::kCards + 1> CardPos{};
  // Card k lies in slot CardOrder[k - 1].
  std::array<int, bonus::kCards> CardOrder{};
  std::array<engine::RefPtr<engine::Sprite>, bonus::kCards + 1> CardSprite;
  int SelectCard = 0;
  engine::RefPtr<engine::Layer> GameLayer;
  engine::RefPtr<engine::Layer> WinPopLayer;
  engine::RefPtr<engine::Label> StakeLabel;
  engine::RefPtr<engine::Label> FormulaLabel;
  engine::RefPtr<engine::Sprite> FirstOkBtn;
  engine::RefPtr<engine::Sprite> WinOkBtn;
  bool isFirstPopup = false;
  bool isWinPopup = false;

  bonus::LuckyCardGame game_;
  bool prizeSettled_ = false;
  bool leaving_ = false;
};
