// The play screen's control loop: bet selection, the spin button with its
// quick stop, automatic and fast automatic spins, the enabling and disabling
// of the machine, the reel motion and its sounds, what follows an evaluation,
// and the ad break.

#include "ads/Loading_Screen.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "slot/PlayArea.h"
#include "slot/rules/SpinCycle.h"

using namespace engine;

namespace {

AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace

std::vector<Node*> PlayArea::machineButtons() const {
  return {HelpBtn, BetMinusBtn, BetPlusBtn, MaxBetBtn, BackBtn, SettingBtn, BoosterBtn, AutoBtn, TurboBtn};
}

// --- bets ---

void PlayArea::tapBetUp() {
  const int count = static_cast<int>(BetPrize.size());
  BetPrizeInt = slot::BetUp(BetPrizeInt, count);
  MaxBetBtn->setColor(slot::IsLastBet(BetPrizeInt, count) ? Color3B(150, 150, 150) : Color3B(255, 255, 255));
  showBet();
}

void PlayArea::tapBetDown() {
  const int count = static_cast<int>(BetPrize.size());
  BetPrizeInt = slot::BetDown(BetPrizeInt, count);
  MaxBetBtn->setColor(slot::IsLastBet(BetPrizeInt, count) ? Color3B(150, 150, 150) : Color3B(255, 255, 255));
  showBet();
}

void PlayArea::tapMaxBet() {
  BetPrizeInt = slot::MaxBetIndex(static_cast<int>(BetPrize.size()));
  MaxBetBtn->setColor(Color3B(150, 150, 150));
  showBet();
}

// --- spin button ---

void PlayArea::tapSpin() {
  playTapSound();
  const float base = 0.85f * ScreenScale();
  if (AutoBtn->getTag() == 10) {
    pressButton(SpinBtn, base, Press::Spin, nullptr);
    stopAutoSpins();
    return;
  }
  if (AutoBtn->getOpacity() == 255) {
    const int bet = currentBet();
    if (TotalCoin < bet) {
      setToucheOff(0.15f);  // until the popup is open
      pressButton(SpinBtn, base, Press::Spin, [this] { OutofCoinPopCreate(); });
      return;
    }
    if (!beginSpin()) return;
    QuestCounter(1, 1);
    allBtnTouchOff();
    SpinStarAnimation();
    creditCoins(-static_cast<int64_t>(bet));
    setSpinPicture("Spin_Round_Btn_4.png");
    showCoins();
    pressButton(SpinBtn, base, Press::Spin, [this] { SpinActionRun(); });
    return;
  }
  pressButton(SpinBtn, base, Press::Spin, nullptr);
  quickStop();
}

bool PlayArea::beginSpin() {
  if (spinInFlight_) {
    // Two steps of the cycle asked for the next spin: the second is dropped.
    log("PlayArea: a spin was asked for while one is in flight; ignored");
    return false;
  }
  spinInFlight_ = true;
  // The step that was to start the next spin is obsolete: this spin's own
  // evaluation decides what follows it.
  unschedule("AutoSpinMethod");
  unschedule("FreeSpinMethod");
  return true;
}

void PlayArea::stopAutoSpins() {
  AutoBtn->setTag(20);
  ReelSpeed = slot::kNormalReelSpeed;
  TurboBtn->setTexture("Play_Booster_Round.png");
  TurboBtn->setTag(0);
  hideSpinCounter();
  setSpinPicture("Spin_Round_Btn_4.png");
}

void PlayArea::endAutoSpins() {
  AutoBtn->setTexture("Play_Auto_Round.png");
  hideSpinCounter();
  setSpinPicture("Spin_Round_Btn_3.png");
  AutoBtn->setTag(0);
  TapOnAllBtn();
  setToucheOff(0.2f);
}

void PlayArea::tapAuto(bool fast) {
  playTapSound();
  Sprite* button = fast ? TurboBtn.get() : AutoBtn.get();
  if (fast && TurboBtn->getTag() == 10) {
    stopAutoSpins();
    pressButton(button, 1.0f, Press::Normal, nullptr);
    setToucheOff(0.7f);
    return;
  }
  AutoSpinCount = 0;
  showSpinCounter("Auto", 0);
  AutoBtn->setTag(10);
  setSpinPicture("Spin_Round_Btn_5.png");
  if (fast) {
    ReelSpeed = slot::kFastReelSpeed;
    TurboBtn->setTexture("Play_Booster_Round1.png");
    TurboBtn->setTag(10);
  } else {
    TurboBtn->setTexture("Play_Booster_Round.png");
    TurboBtn->setTag(0);
    ReelSpeed = slot::kNormalReelSpeed;
  }
  pressButton(button, 1.0f, Press::Normal, [this, fast] {
    if (!fast) AutoBtn->setTexture("Play_Auto_Round1.png");
    AutoSpinMethod();
  });
  setToucheOff(0.7f);
}

void PlayArea::showSpinCounter(const char* mode, int count) {
  SpinCountLabel->setString(std::to_string(count));
  SpinCountLabel->setVisible(true);
  SpinModeLabel->setString(mode);
  SpinModeLabel->setVisible(true);
}

void PlayArea::hideSpinCounter() {
  SpinCountLabel->setVisible(false);
  SpinModeLabel->setVisible(false);
}

void PlayArea::AutoSpinMethod() {
  if (AutoBtn->getTag() != 10) {
    endAutoSpins();
    return;
  }
  if (adBreakDue(false)) {
    scheduleAdBreak();
    return;
  }
  const int bet = currentBet();
  if (TotalCoin < bet) {
    OutofCoinPopCreate();
    return;
  }
  if (!beginSpin()) return;
  setSpinPicture("Spin_Round_Btn_5.png");
  ++AutoSpinCount;
  showSpinCounter("Auto", AutoSpinCount);
  QuestCounter(1, 1);
  creditCoins(-static_cast<int64_t>(bet));
  showCoins();
  allBtnTouchOff();
  SpinStarAnimation();
  SpinActionRun();
}

// --- enabling and disabling the machine ---

void PlayArea::allBtnTouchOff() {
  // Whatever is still counting up belongs to the last spin: paid now.
  settleCountUps();
  DoubleBtn->setVisible(false);
  LineShowInt = 0;
  WinCountShow = 0;
  WinLineList.clear();
  LineDataTypevector.clear();
  for (int reel = 1; reel <= slot::kReels; ++reel) SpinDataTypevector[reel].clear();
  for (int i = 1; i <= slot::kMaxLines; ++i) {
    if (LineSprite[i]) LineSprite[i]->setVisible(false);
    LineWinPrize[i] = 0;
  }
  WinLabel->setString("0");
  for (Node* b : machineButtons()) setEnabled(b, false);
  if (AutoBtn->getTag() == 0) SpinBtn->setOpacity(254);
}

void PlayArea::TapOnAllBtn() {
  QuestCounter(10, TotalCoin / 1000000);
  setToucheOff(0.2f);
  // A late return to idle of the last spin leaves a running spin's machine
  // locked: no bet or booster changes under a spin that is already paid.
  if (!spinInFlight_) {
    for (Node* b : machineButtons()) setEnabled(b, true);
    if (AutoBtn->getTag() == 0) setEnabled(SpinBtn, true);
  }
  QuestChack();
}

// --- reel motion ---

void PlayArea::SpinActionRun() {
  ++AdsShowSpinCounter;
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    for (auto& s : ReelSprite[reel]) {
      // A symbol stopped in the middle of a pulse moves at its full size.
      s->stopAllActions();
      s->setScale(ScreenScale());
      s->setSpriteFrame(SymbolFrame(s->getTag(), 0));
    }
  }
  audio().playEffect("StartWeel.mp3", true);
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    Node* strip = reelStrip_[reel];
    reelStopY_[reel] = strip->getPositionY() - slot::ReelTravel(ReelLoopCount[reel]);
  }
  SpinNumber = NextSpinNumber;
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    Node* strip = reelStrip_[reel];
    const float x = strip->getPositionX(), stop = reelStopY_[reel];
    reelPhase_[reel] = 1;
    strip->runAction(Sequence::create(
        MoveTo::create(slot::ReelMoveSeconds(ReelSpeed, ReelLoopCount[reel]),
                       Vec2(x, stop - slot::kReelOvershoot)),
        CallFunc::create([this, reel] { reelPhase_[reel] = 2; }),
        MoveTo::create(slot::kReelSettleSeconds, Vec2(x, stop)),
        CallFunc::create([this, reel] { reelStopped(reel, false); })));
  }
}

void PlayArea::quickStop() {
  SpinBtn->setOpacity(253);
  setSpinPicture("Spin_Round_Btn_3.png");
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    if (reelPhase_[reel] != 1) continue;
    Node* strip = reelStrip_[reel];
    const float x = strip->getPositionX(), stop = reelStopY_[reel];
    strip->stopAllActions();
    strip->setPositionY(stop + slot::kQuickStopLift);
    reelPhase_[reel] = 2;
    strip->runAction(Sequence::create(MoveTo::create(slot::kReelSettleSeconds, Vec2(x, stop)),
                                      CallFunc::create([this, reel] { reelStopped(reel, true); })));
  }
}

void PlayArea::reelStopped(int reel, bool quick) {
  reelPhase_[reel] = 3;
  if (reel == 1 && !quick) LineAnimationCreate();
  FullAnimationAction(reel);
  audio().playEffect("StopWeel.mp3");
  // The machine is done when reel 5 has stopped; a quick stop brings several
  // reels down in one frame, so it waits for all of them.
  for (int r = 1; r <= slot::kReels; ++r)
    if (reelPhase_[r] != 3) return;
  allBtnTouchOn();
  audio().stopAllEffects();
  audio().playEffect("StopWeel.mp3");
}

void PlayArea::allBtnTouchOn() {
  isStripShown = false;
  SpinCreate();
  if (isLevelUp) {
    isLevelUp = false;
    scheduleOnce([this](float) { LevelUpCreate(); }, "LevelUpCreate", 0.5f);
  } else {
    scheduleOnce([this](float) { OneWhiteLineAnimation(); }, "OneWhiteLineAnimation", 1.0f);
  }
}

void PlayArea::OneWhiteLineAnimation() {
  if (FreeSymbolCount >= 3) {
    WhiteLineAnimtion(slot::kFreeSpin);
    scheduleOnce([this](float) { BounsPopCreate(2); }, "BounsPopCreate", 2.1f);
  } else if (BonusSymbolCount >= 3) {
    WhiteLineAnimtion(slot::kBonus);
    scheduleOnce([this](float) { BounsPopCreate(1); }, "BounsPopCreate", 2.1f);
  } else {
    PlayLineAnimation();
    LineScoreCalculate();
  }
}

// --- after an evaluation without a win ---

void PlayArea::continueAfterNoWin() {
  if (SpinRoundBtn->getTag() == 10) {
    if (isBonusBack) {
      isBonusBack = false;
      scheduleOnce([this](float) { FreeSpinMethod(); }, "FreeSpinMethod", 2.0f);
    } else {
      FreeSpinMethod();
    }
    return;
  }
  const int autoTag = AutoBtn->getTag();
  if ((autoTag == 10 || autoTag == 20) && FreeSymbolCount < 3) {
    setToucheOff(0.0f);  // ends on the next frame
    const float delay = isBonusBack ? 2.0f : 0.3f;
    isBonusBack = false;
    scheduleOnce([this](float) { AutoSpinMethod(); }, "AutoSpinMethod", delay);
    return;
  }
  if (adBreakDue(false)) scheduleAdBreak();
  scheduleOnce([this](float) { TapOnAllBtn(); }, "TapOnAllBtn", 0.2f);
  if (SpinRoundBtn->getTag() == 0 && AutoBtn->getTag() == 0) setSpinPicture("Spin_Round_Btn_3.png");
}

// --- the ad break ---

bool PlayArea::adBreakDue(bool afterFreeSpins) const { return Loading_Screen::isAdBreakDue(afterFreeSpins); }

void PlayArea::scheduleAdBreak() {
  scheduleOnce([this](float) { pushAdBreak(); }, "AdBreak", 0.5f);
}

void PlayArea::pushAdBreak() {
  LoadingViewVistBool = false;
  schedule([this](float) { ChackBacktoAdsView(); }, "ChackBacktoAdsView");
  auto scene = pushedScreens().adBreak();
  if (!scene) {
    log("PlayArea: no ad-break screen; the cycle goes on");
    LoadingViewVistBool = true;
    return;
  }
  Director::getInstance()->pushScene(scene);
}

void PlayArea::ChackBacktoAdsView() {
  if (!LoadingViewVistBool) return;
  unschedule("ChackBacktoAdsView");
  FreeSpinMethod();
}

// --- the double-up game ---

void PlayArea::tapDoubleUp() {
  // The stake is the whole win: a count-up still running is paid first, so
  // that the gain or loss the game hands back is reckoned against it.
  settleCountUps();
  QuestCounter(2, 1);
  auto scene = pushedScreens().doubleUp();
  if (scene) Director::getInstance()->pushScene(scene);
}
