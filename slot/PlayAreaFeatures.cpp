// Free spins, the bonus game hand-over, the returns from the bonus and
// double-up games, and the boosters' logic.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "slot/PlayArea.h"
#include "slot/rules/Features.h"
#include "slot/rules/Payout.h"

using namespace engine;

namespace {

// Steps the play screen through free spins, opens the bonus game, folds the results of the bonus
// and double-up games into the win, and runs the booster panel. DoubleWInPrize carries amounts
// both ways: it holds the bet when the bonus game opens and is read as the result on return.
// UseBoosterInt is 0 for no booster or 1 to 4 for the engaged one; the panel sets it, and the
// payout code reads it. PlayLineAnimation must run before LineScoreCalculate, which sums the line
// prizes it fills in.
AudioEngine& audio() { return AudioEngine::getInstance(); }

int clampInt(int64_t v) {
  return static_cast<int>(v > slot::kCoinMax ? slot::kCoinMax : (v < INT32_MIN ? INT32_MIN : v));
}

}  // namespace

// --- award popups ---

void PlayArea::BounsPopCreate(int kind) {
  const bool freeSpins = kind == 2;
  audio().playEffect(freeSpins ? "FreeSpinSound.mp3" : "BounusSound.mp3");
  showAwardPopup(kind);
  // The repeat has no end of its own; AwardEnd stops it at 1.5 s, when the colour layer goes too.
  schedule([this](float) { SparkAnimation(); }, "SparkAnimation", 2.5f, kRepeatForever, 0.5f);
  scheduleOnce(
      [this](float) {
        unschedule("SparkAnimation");
        if (colorLayer_) colorLayer_->removeFromParent();
      },
      "AwardEnd", 1.5f);
  if (freeSpins) {
    PlayLineAnimation();
    LineScoreCalculate();
    FreeSpinTotal += slot::FreeSpinAward(FreeSymbolCount);
    QuestCounter(3, FreeSpinTotal);
    // A tag other than 0 keeps LineScoreCalculate and WinPopCreate from putting the idle picture
    // back between free spins.
    SpinRoundBtn->setTag(10);
    setToucheOff(0.5f);
    scheduleOnce([this](float) { FreeSpinMethod(); }, "FreeSpinMethod", 2.5f);
    return;
  }
  setToucheOff(1.5f);
  // The bet travels to the bonus game as its stake. The lines of this spin are not priced here;
  // returnFromBonusGame does that.
  DoubleWInPrize = currentBet();
  scheduleOnce(
      [this](float) {
        QuestCounter(5, 1);
        auto scene = pushedScreens().bonusGame();
        if (scene) {
          Director::getInstance()->pushScene(scene);
        } else {
          // Without the game the stake comes back as its result.
          log("PlayArea: no bonus game screen; the stake is returned");
          BounusGameBool = true;
        }
      },
      "BonusGame", 2.0f);
}

void PlayArea::FreeSpinMethod() {
  if (FreeSpinTotal > 0) {
    // A refused spin leaves before the count drops, so no free spin is lost.
    if (!beginSpin()) return;
    setSpinPicture("Spin_Round_Btn_5.png");
    // Counted down before it is shown: with 10 awarded, the first free spin shows 9 left.
    --FreeSpinTotal;
    showSpinCounter("Free", FreeSpinTotal);
    QuestCounter(1, 1);
    allBtnTouchOff();
    SpinStarAnimation();
    SpinActionRun();
    return;
  }
  if (adBreakDue(true)) {
    scheduleAdBreak();
    return;
  }
  SpinCountLabel->setVisible(false);
  setSpinPicture("Spin_Round_Btn_3.png");
  SpinRoundBtn->setTag(0);
  SpinModeLabel->setVisible(false);
  scheduleOnce([this](float) { AutoSpinMethod(); }, "AutoSpinMethod", 0.5f);
  setToucheOff(0.2f);
}

// --- returns from the pushed games ---

void PlayArea::returnFromBonusGame() {
  DoubleBtn->setVisible(true);
  BounusGameBool = false;
  // A result below 0 is not a prize: nothing is taken.
  int64_t w = DoubleWInPrize > 0 ? DoubleWInPrize : 0;
  // The booster multiplies the bonus result in 64 bits before the cut to int: a result of 500 with
  // a multiplier of 3 becomes 1500.
  if (UseBoosterInt >= 1 && UseBoosterInt <= 4) {
    w *= slot::BoosterMultiplier(UseBoosterInt);
    DoubleWInPrize = clampInt(w);
  }
  w = clampInt(w);
  // Must be set before LineScoreCalculate, which passes it to the payout rules.
  BonusWinPrize = static_cast<int>(w);
  isBonusBack = true;

  PlayLineAnimation();
  LineScoreCalculate();

  GlobalWinTotal += w;
  // TotalWinPrize goes in by reference, so the count-up raises the value LineScoreCalculate has
  // just set. GlobalWinTotal has already taken the whole amount.
  countIntoCoins(bonusCountUp_, "BonusCountUp", TotalWinPrize, slot::TwentyTickCountUp(static_cast<int>(w)), false);
}

// Settles only the difference, because the original win is already in the balance: 200 won and 400
// brought back counts up 200 more. A result below 1 takes the 200 back in one step.
void PlayArea::returnFromDoubleUp() {
  DoubleGameBool = false;
  const int64_t gain = static_cast<int64_t>(DoubleWInPrize) - TotalWinPrize;
  BonusWinPrize = clampInt(gain);
  if (DoubleWInPrize < 1) {
    WinLabel->setString("0");
    creditCoins(-static_cast<int64_t>(TotalWinPrize));
    GlobalWinTotal -= TotalWinPrize;
    showCoins();
    // The stake is gone: nothing is left to gamble or to take back again.
    TotalWinPrize = 0;
    DoubleBtn->setVisible(false);
    return;
  }
  GlobalWinTotal += gain;
  countIntoCoins(bonusCountUp_, "BonusCountUp", TotalWinPrize, slot::TwentyTickCountUp(clampInt(gain)), false);
}

// --- boosters ---

void PlayArea::BoostTabalCreate() {
  isPoppupOpen = true;
  isBoosterPenal = true;
  buildBoosterPanel();
  showBoosterCounts();
  for (int k = 1; k <= 4; ++k) setBoosterButtonAnimation(k, false);
  // Comes after the loop, which has just switched all four buttons off, the engaged one included.
  if (UseBoosterInt >= 1 && UseBoosterInt <= 4) PenalBtnChange();
}

void PlayArea::PenalBtnChange() {
  if (UseBoosterInt < 1 || UseBoosterInt > 4) return;
  setBoosterButtonAnimation(UseBoosterInt, true);
  BoosterUseIcon->setTexture(std::string("PlayUseBoosterImages_") + std::to_string(UseBoosterInt) + ".png");
  BoosterUseIcon->setTag(slot::BoosterMultiplier(UseBoosterInt));
  BoosterUseIcon->setVisible(true);
}

void PlayArea::showBoosterCounts() {
  for (int k = 1; k <= 4; ++k)
    if (BoosterCountLabel[k]) BoosterCountLabel[k]->setString(std::to_string(BoosterTotal[k]));
}

void PlayArea::tapBoosterPanel(const Touch& t) {
  static const char* kInfo[5] = {"", "x2", "x3", "x5", "x10"};
  // The first row hit handles the tap and returns, so the close button is tested only when no row
  // was hit.
  for (int k = 1; k <= 4; ++k) {
    const bool useButton = isHit(BoosterUseBtn[k], t);
    if (!useButton && !isHit(BoosterBox[k], t)) continue;
    setToucheOff(0.5f);
    playTapSound();
    BoosterInfoLabel->setString(kInfo[k]);
    moveBoosterMarker(k);
    if (!useButton) return;
    Sprite* button = BoosterUseBtn[k];
    // Tag 10 marks the engaged booster's button, so a second tap on it switches the booster off.
    if (button->getTag() == 10) {
      pressButton(button, ScreenScale(), Press::Normal, nullptr);
      disengageBooster();
    } else if (BoosterTotal[k] >= 1) {
      // Engaging spends nothing; the stock changes in LineScoreCalculate, when the payout reports
      // a booster consumed.
      engageBooster(k);
      pressButton(button, ScreenScale(), Press::Normal, [this, k] {
        // The choice may have changed by the time the press animation ends, so it is checked
        // again.
        if (UseBoosterInt == k) setBoosterButtonAnimation(k, true);
      });
    } else {
      pressButton(button, ScreenScale(), Press::Normal, nullptr);
    }
    return;
  }
  if (tapsCloseButton(BoosterCloseBtn, t)) closeBoosterPanel(0.6f);
}

void PlayArea::engageBooster(int kind) {
  // The old button is switched off while UseBoosterInt still names it.
  if (UseBoosterInt >= 1 && UseBoosterInt <= 4 && UseBoosterInt != kind && BoosterUseBtn[UseBoosterInt])
    setBoosterButtonAnimation(UseBoosterInt, false);
  UseBoosterInt = kind;
  BoosterUseIcon->setTexture(std::string("PlayUseBoosterImages_") + std::to_string(kind) + ".png");
  BoosterUseIcon->setTag(slot::BoosterMultiplier(kind));
  BoosterUseIcon->setVisible(true);
  if (BoosterUseBtn[kind]) BoosterUseBtn[kind]->setTag(10);
}

void PlayArea::disengageBooster() {
  // LineScoreCalculate can disengage a booster with the panel closed; the buttons are touched only
  // while it is open.
  if (UseBoosterInt >= 1 && UseBoosterInt <= 4 && BoosterUseBtn[UseBoosterInt] && isBoosterPenal)
    setBoosterButtonAnimation(UseBoosterInt, false);
  UseBoosterInt = 0;
  BoosterUseIcon->setVisible(false);
}

void PlayArea::closeBoosterPanel(float layerDelay) {
  isBoosterPenal = false;
  closeAndRemove(BoosterPanel, layerDelay);
}
