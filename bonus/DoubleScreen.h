#pragma once
// The double-up card game, pushed over the play screen with the win to gamble
// in DoubleWInPrize. The player bets on the next card's colour (pays double)
// or suit (pays triple); a win grows the amount, which can be gambled again, a
// loss takes it to 0 and offers to restore the amount the screen was entered
// with for 5 gems. The screen pops itself and leaves what remains in
// DoubleWInPrize with DoubleGameBool set, which the play screen's update
// settles. The suits of the last four cards (DoubleGameSideCardInt) are shown
// beside the deck and kept for the life of the process.
//
// Bets, history and counts follow bonus/rules/DoubleUp.h. A bet is decided the
// moment its card is drawn; leaving while its card turns or its amount counts
// (the back key) takes the decided amount, not the one before the bet.
#include <array>

#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

class DoubleScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  // Rebuilds the four history cards from DoubleGameSideCardInt and removes CurrentCard.
  void SideCardCrete();
  // Draws the card for the bet SelectChoice, reveals it and decides the bet.
  void SwipAnimation();
  // Counts the amount up on a win, down to 0 on a loss.
  void ScoreCalculate();
  // The lost popup: leave with nothing, or restore the entry amount for 5 gems.
  void LostPopupCreate();
  // Pops the scene back to the play screen with DoubleGameBool set (once).
  void next_View();

  // What the screen shows, for tests and state dumps.
  int drawnSuit() const { return DrawnSuit; }
  bool doubleWin() const { return isDoubleWin; }
  int entryPrize() const { return EntryPrize; }
  bool isLostPopupOpen() const { return isLostPopup; }
  // A bet is drawn and its amount has not finished counting.
  bool betPending() const { return betPending_; }
  engine::Sprite* selectButton(int k) const { return k >= 1 && k <= 6 ? SelectBtn[k].get() : nullptr; }
  engine::Sprite* backButton() const { return BackBtn.get(); }
  engine::Sprite* takeWinButton() const { return TakeWinBtn.get(); }
  engine::Sprite* lostCloseButton() const { return LostCloseBtn.get(); }
  engine::Sprite* tryAgainButton() const { return TryAgainBtn.get(); }
  engine::Sprite* currentCard() const { return CurrentCard.get(); }
  engine::Sprite* sideCard(int i) const { return i >= 0 && i < 4 ? SideCardSprite[i].get() : nullptr; }
  engine::Label* prizeLabel() const { return PrizeLabel.get(); }
  engine::Label* prize2Label() const { return Prize2Label.get(); }
  engine::Label* prize3Label() const { return Prize3Label.get(); }
  engine::Label* gemsLabel() const { return GemsLabel.get(); }

  void update(float dt) override;

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void leaveScreen() override;
  void closeOpenPopup() override;

 private:
  void showAmount();
  // Moves DoubleWInPrize by `delta` on the labels, tick by tick.
  void countAmount(int delta);
  // Closes the lost popup; `leave`: then returns to the play screen with 0.
  void closeLostPopup(bool leave);
  void pressTryAgain();

  std::array<engine::Vec2, 4> SideCardPos{};
  std::array<engine::RefPtr<engine::Sprite>, 4> SideCardSprite;
  engine::RefPtr<engine::Sprite> CurrentCard;
  int DrawnSuit = 0;
  int SelectChoice = 0;
  bool isDoubleWin = false;
  int EntryPrize = 0;
  int PrizeStep = 0;
  engine::RefPtr<engine::Label> PrizeLabel, Prize2Label, Prize3Label, GemsLabel;
  std::array<engine::RefPtr<engine::Sprite>, 7> SelectBtn;
  engine::RefPtr<engine::Sprite> LowerPanel;
  engine::RefPtr<engine::Sprite> BackBtn, TakeWinBtn;
  engine::RefPtr<engine::Layer> LostPopLayer;
  engine::RefPtr<engine::Sprite> LostCloseBtn, TryAgainBtn;
  bool isLostPopup = false;

  bool betPending_ = false;
  // The amount the pending bet ends with.
  int decidedPrize_ = 0;
  bool leaving_ = false;
};
