// The home screen: building, touch routing, the back key and the per-frame update.
#include "home/MainScreen.h"

#include <cstdio>

#include "ads/LoadingScreen.h"
#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "home/HomeNodes.h"
#include "home/rules/HomeTouch.h"

using namespace engine;

engine::RefPtr<engine::Scene> MainScreen::createScene() { return createSceneWith<MainScreen>(); }

bool MainScreen::initContent() {
  // A new home screen has no popup open, whatever the screen before it left.
  isPoppupOpen = false;
  auto& audio = AudioEngine::getInstance();
  audio.stopAllEffects();
  // The home screen plays the music at 0.5, not at the music switch's volume.
  audio.playBackgroundMusic("bg_music.mp3", true);
  // The track is started even with the music off; only the volume of 0 silences it.
  audio.setBackgroundMusicVolume(isMusicOn ? 0.5f : 0.0f);

  buildTopBar();
  buildPanels();
  buildSpinBoard();
  buildMissionButton();
  SpriteBackAnimation();

  SpinCreate();
  buildMissionBadge();
  FreeCoinPenalCreate();

  // update() may call showTotals(), which uses the labels without a null check, so it is scheduled
  // after the building steps.
  scheduleUpdate();
  scheduleOnce([this](float) { staRtrotation(); }, "staRtrotation", 2.0f);
  // The next server update sends the totals again (startup sync).
  store::setBool("isUpdateOnlineData", false);
  return true;
}

void MainScreen::showTotals() {
  char text[32];
  std::snprintf(text, sizeof text, "%d", TotalCoin);
  TotalCoinLabel->setString(text);
  // Keeps the amount now on the label, which can differ from TotalCoin until the next call.
  ShownCoins = TotalCoin;
  std::snprintf(text, sizeof text, "%d", TotalGems);
  TotalGemsLabel->setString(text);
}

// --- touches -----------------------------------------------------------------

void MainScreen::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  const Touch& touch = touches.back();
  // Stored before any routing and in HomePanelLayer's space, because onTouchesEnded() measures the
  // finger's movement from it in that same space.
  TouchBeganPoint = HomePanelLayer->convertToNodeSpace(touch.getLocation());

  // While a popup is open it takes the touch whether or not a button is hit, so nothing beneath it
  // reacts. The first flag found set picks the popup.
  if (isPoppupOpen) {
    if (isSpinTablePop) {
      if (isHit(SpinTableClose.get(), touch)) tapCloseButton(SpinTableClose.get(), SpinTablePenal.get(), isSpinTablePop);
    } else if (isSpinAgainPop) {
      if (isHit(SpendGemsBtn.get(), touch)) {
        tapSpendGems();
      } else if (isHit(SpinAgainClose.get(), touch)) {
        tapCloseButton(SpinAgainClose.get(), SpinAgainPenal.get(), isSpinAgainPop);
      }
    } else if (isMissionPop) {
      // The mission popup uses both halves of a touch: the close button reacts here on the press,
      // while claims wait for the release in onTouchesEnded().
      MissionTouchBegan = MissionPenal->convertToNodeSpace(touch.getLocation());
      if (isHit(MissionClose.get(), touch)) tapCloseButton(MissionClose.get(), MissionPenal.get(), isMissionPop);
    } else if (isFreeCoinPop) {
      if (isHit(FreeCoinClose.get(), touch)) {
        tapCloseButton(FreeCoinClose.get(), FreeCoinPenal.get(), isFreeCoinPop);
      } else if (isHit(WatchBtn.get(), touch)) {
        tapWatch();
      }
    }
    return;
  }

  const float S = ScreenScale();
  // These buttons act on the press and are tested before the panels, so a button lying over a
  // panel wins. Each opens its target from the end of the squash, 0.3 s later, within the 0.7 s
  // passed to setToucheOff().
  if (isHit(SpinInfoBtn.get(), touch)) {
    playTapSound();
    setToucheOff(0.7f);
    SpinInfoBtn->runAction(home::PressSquash(0.9f * S, S, [this] { SpinTableCreate(); }));
  } else if (isHit(SettingBtn.get(), touch)) {
    playTapSound();
    setToucheOff(0.7f);
    SettingBtn->runAction(home::PressSquash(0.9f * S, S, [] {
      if (auto panel = CreateSceneNamed("SettingPanel")) Director::getInstance()->pushScene(panel);
    }));
  } else if (isHit(FreeCoinIcon.get(), touch)) {
    playTapSound();
    setToucheOff(0.7f);
    // The icon squashes from 0.7 to 0.8 and stays at 0.8 afterwards.
    FreeCoinIcon->runAction(home::PressSquash(0.7f * S, 0.8f * S, [this] {
      openHomePopup(FreeCoinPenal.get(), isFreeCoinPop, 300);
    }));
  } else if (isHit(MissionBtn.get(), touch)) {
    playTapSound();
    setToucheOff(0.7f);
    MissionBtn->runAction(home::PressSquash(0.9f * S, S, [this] { MissionTableCreate(); }));
  } else if (isHit(MiniSpinBtn.get(), touch)) {
    tapMiniSpin();
  } else {
    // Cleared first, so a press outside the three panels leaves nothing for the release to open.
    // Panels count from 1 because 0 means none.
    TouchPanelIndex = 0;
    for (int i = 1; i <= 3; ++i) {
      if (HomePanel[i]->getBoundingBox().containsPoint(TouchBeganPoint)) {
        TouchPanelIndex = i;
        break;
      }
    }
  }
}

void MainScreen::onTouchesMoved(const std::vector<Touch>&) {}

void MainScreen::onTouchesEnded(const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  const Touch& touch = touches.back();
  // Asked again on release, since a popup may have opened after the press; the panel chosen then
  // is dropped.
  if (isPoppupOpen) {
    if (isMissionPop) claimAt(touch);
  } else if (TouchPanelIndex > 0) {
    const Vec2 end = HomePanelLayer->convertToNodeSpace(touch.getLocation());
    // A press at (100, 200) released at (104, 197) gives (4, -3). IsTap() decides from this
    // whether it was a tap or a drag.
    const Vec2 moved = end - TouchBeganPoint;
    Layer* panel = HomePanel[TouchPanelIndex].get();
    // The press tested only the bounding box, so a hidden panel can have been chosen; it is turned
    // away here.
    if (home::IsTap(moved.x, moved.y) && panel->isVisible()) {
      // The callback runs about 0.2 s later, when TouchPanelIndex has already been reset below, so
      // the number is captured by value.
      const int target = TouchPanelIndex;
      const float S = ScreenScale();
      setToucheOff(2.0f);
      AudioEngine::getInstance().playEffect("particle_1.mp3");
      panel->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f * S), ScaleTo::create(0.1f, S),
                                        CallFunc::create([this, target] { openPanelTarget(target); })));
    }
  }
  // Reset after a tap, a drag or a popup touch alike, so a later release cannot reuse an old
  // panel.
  TouchPanelIndex = 0;
}

// The wheel is pushed, so this screen stays beneath it and is there again after the pop. The
// loading screen replaces this one, which has to be built anew on return.
void MainScreen::openPanelTarget(int panel) {
  switch (panel) {
    case 1:
      // The daily wheel is pushed on top; until it exists the registry logs its absence.
      if (auto wheel = CreateSceneNamed("DailyBonus")) Director::getInstance()->pushScene(wheel);
      break;
    case 2:
      Director::getInstance()->replaceScene(LoadingScreen::createScene(5));
      break;
    case 3: CommanBridge::giveRate(); break;
    default: break;
  }
}

// --- popups --------------------------------------------------------------------

RefPtr<Layer> MainScreen::newPopupLayer(RefPtr<Layer>& old) {
  // `old` refers to the caller's own member, so the previous popup is detached and the member then
  // holds the new layer. The layer gets no parent here, and its scale of 0 keeps it invisible
  // until it is scaled up.
  if (old) old->removeFromParentAndCleanup(true);
  old = Layer::create();
  old->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  old->setScale(0.0f);
  return old;
}

void MainScreen::openHomePopup(Layer* popup, bool& flag, int z) {
  // Returning before the flag is set matters: a flag without its layer would send touches to a
  // popup that does not exist.
  if (!popup) return;
  flag = true;
  openPopup(popup, z);
}

void MainScreen::closeHomePopup(Layer* popup, bool& flag) {
  // Cleared as the closing starts, not when it ends, so touch routing and the back key no longer
  // pick this popup while it shrinks.
  flag = false;
  closePopup(popup, 0.2f, 0.6f);
}

void MainScreen::tapCloseButton(Sprite* button, Layer* popup, bool& flag) {
  playTapSound();
  setToucheOff(0.5f);
  const float S = ScreenScale();
  // No callback is passed because the popup does not wait for the squash; both start together.
  button->runAction(home::PressSquash(0.9f * S, S, nullptr));
  closeHomePopup(popup, flag);
}

// --- back key --------------------------------------------------------------------

void MainScreen::leaveScreen() {
  // Saved before the dialog is shown, so the progress is already written if the player then
  // leaves.
  AppDelegate::UserDefaultSave();
  CommanBridge::showExitDialog();
}

void MainScreen::closeOpenPopup() {
  // Tests the flags in the same order as the touch routing and closes one popup per call, without
  // the tap sound or button squash of tapCloseButton().
  if (isSpinTablePop) {
    closeHomePopup(SpinTablePenal.get(), isSpinTablePop);
  } else if (isSpinAgainPop) {
    closeHomePopup(SpinAgainPenal.get(), isSpinAgainPop);
  } else if (isMissionPop) {
    closeHomePopup(MissionPenal.get(), isMissionPop);
  } else if (isFreeCoinPop) {
    closeHomePopup(FreeCoinPenal.get(), isFreeCoinPop);
  }
}

// --- per frame -----------------------------------------------------------------

void MainScreen::update(float) {
  CommanBridge::AdShowTimeChack();
  // A one-shot request that other screens can leave behind: the daily wheel sets it just before it
  // pops, and the next update here redraws the totals. Several requests before one frame cost a
  // single redraw.
  if (UpdateCoinBool) {
    UpdateCoinBool = false;
    showTotals();
  }
  updateFreeCoins();
  updateMiniSpin();
}
