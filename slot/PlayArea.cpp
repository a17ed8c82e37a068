#include "slot/PlayArea.h"

#include "ads/LoadingScreen.h"
#include "app/Display.h"
#include "ads/Loading_Screen.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "slot/BetTable.h"
#include "slot/rules/SpinCycle.h"

using namespace engine;

namespace {

PlayArea::PushedScreens DefaultPushedScreens() {
  PlayArea::PushedScreens s;
  s.bonusGame = [] { return BounsGameScreen::createScene(); };
  s.doubleUp = [] { return DoubleScreen::createScene(); };
  s.adBreak = [] { return Loading_Screen::createScene(); };
  // The settings panel belongs to a module above this one: by name.
  s.settings = [] { return CreateSceneNamed("SettingPanel"); };
  s.leave = [] { return LoadingScreen::createScene(1); };
  return s;
}

// The press squash of a button: three steps of 0.1 s.
constexpr float kPressSeconds = 0.3f;

// Payline sprite positions in the centre panel (paylines 1 to 9).
constexpr float kLinePos[10][2] = {{0, 0},     {426, 265}, {426, 410}, {426, 120}, {426, 265},
                                   {426, 265}, {426, 335}, {426, 190}, {426, 265}, {426, 265}};

}  // namespace

PlayArea::PushedScreens& PlayArea::pushedScreens() {
  static PushedScreens screens = DefaultPushedScreens();
  return screens;
}

void PlayArea::resetPushedScreens() { pushedScreens() = DefaultPushedScreens(); }

RefPtr<Scene> PlayArea::createScene() { return createSceneWith<PlayArea>(); }

bool PlayArea::initContent() {
  config_ = slot::LevelConfig::loadResource();
  LineTotal = config_.lineTotal() < slot::kMaxLines ? config_.lineTotal() : slot::kMaxLines;
  ladder_ = slot::MachineLadderFigures(config_.pay, config_.lineTotal());
  for (int i = 1; i <= 9; ++i) LinePos[i] = Vec2(kLinePos[i][0], kLinePos[i][1]);
  EnsureBetTable();

  buildTopBar();
  BetPrizeInt = 0;
  buildControlBar();
  buildReelWindow();
  buildDoubleButton();

  ReelSpeed = slot::kNormalReelSpeed;
  HelpPageIndex = -1;
  scheduleUpdate();

  if (!store::getBool("isPlayareaFirstTime")) {
    HelpTabalCreate();
    store::setBool("isPlayareaFirstTime", true);
  }
  CommanBridge::AdShowTimeChack();
  store::setBool("isUpdateOnlineData", false);

  auto adPlace = Sprite::create("Ad_Size.png");
  adPlace->setAnchorPoint(Vec2(0.5f, 1.0f));
  adPlace->setPosition(DesignPoint(568, 0));
  addChild(adPlace.get(), 10000);
  return true;
}

void PlayArea::update(float) {
  if (BounusGameBool) returnFromBonusGame();
  if (DoubleGameBool) returnFromDoubleUp();
  if (UpdateCoinBool) {
    UpdateCoinBool = false;
    showCoins();
  }
  if (isBoosterPenal) showBoosterCounts();
  CommanBridge::AdShowTimeChack();
}

// --- taps ---

void PlayArea::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  const Touch& t = touches.back();
  if (isPoppupOpen) {
    if (isLevelUpPop) {
      tapLevelUpPanel(t);
    } else if (isBoosterPenal) {
      tapBoosterPanel(t);
    } else if (isHelpPenal) {
      tapHelpPanel(t);
    } else if (isOutofCoinPop) {
      tapOutOfCoinPopup(t);
    }
    return;
  }
  if (SpinRoundBtn->getTag() == 10) return;  // free spins play themselves
  // The ad break is due or running: the machine waits for it.
  if (isScheduled("AdBreak") || isScheduled("ChackBacktoAdsView")) return;
  tapsMachine(t);
}

void PlayArea::tapsMachine(const Touch& t) {
  const float scale = ScreenScale();
  // The bets act at once and lock touches for 0.7 s. Settings, double-up,
  // boosters, help and back act when the press animation ends, and only on a
  // machine still at rest then; touches stay locked until then so that no
  // second tap opens a second panel meanwhile.
  auto bet = [this](void (PlayArea::*choose)()) {
    return [this, choose](Node* b) {
      playTapSound();
      pressButton(b, 1.0f, Press::Normal, nullptr);
      (this->*choose)();
      setToucheOff(0.7f);
    };
  };
  auto afterPress = [this](float base, float lock, std::function<void()> then) {
    return [this, base, lock, then](Node* b) {
      playTapSound();
      setToucheOff(lock);
      pressButton(b, base, Press::Normal, [this, then] {
        if (atRest()) then();
      });
    };
  };
  struct Button {
    Node* node;
    bool needsEnabled;  // the double-up button acts while shown, spin while not opacity 253
    std::function<void(Node*)> act;
  };
  // The order in which a tap looks for its button.
  const Button order[] = {
      {BetPlusBtn, true, bet(&PlayArea::tapBetUp)},
      {BetMinusBtn, true, bet(&PlayArea::tapBetDown)},
      {SettingBtn, true, afterPress(scale, kPressSeconds, [] {
         if (auto scene = pushedScreens().settings()) Director::getInstance()->pushScene(scene);
       })},
      {DoubleBtn, false, afterPress(0.5f * scale, 0.7f, [this] { tapDoubleUp(); })},
      {SpinBtn, false, [this](Node*) {
         if (SpinBtn->getOpacity() != 253) tapSpin();
       }},
      {BoosterBtn, true, afterPress(scale, kPressSeconds, [this] { BoostTabalCreate(); })},
      {HelpBtn, true, afterPress(1.0f, kPressSeconds, [this] { HelpTabalCreate(); })},
      {BackBtn, true, afterPress(scale, kPressSeconds, [this] { leaveScreen(); })},
      {MaxBetBtn, true, bet(&PlayArea::tapMaxBet)},
      {TurboBtn, true, [this](Node*) { tapAuto(true); }},
      {AutoBtn, true, [this](Node*) {
         if (AutoBtn->getTag() == 0) tapAuto(false);
       }},
  };
  for (const Button& b : order) {
    if (!isHit(b.node, t)) continue;  // hidden buttons are never hit
    if (!b.needsEnabled || isEnabled(b.node)) b.act(b.node);
    return;
  }
}

void PlayArea::pressButton(Node* button, float base, Press kind, std::function<void()> then) {
  const bool spin = kind == Press::Spin;
  const float step = spin ? 0.05f : 0.1f;
  const float wide = spin ? 0.75f : 0.9f;
  const float high = spin ? 0.85f : 0.9f;
  auto squash = Sequence::create(ScaleTo::create(step, base * wide, base * (spin ? high : 1.0f)),
                                 ScaleTo::create(step, base * (spin ? high : 1.0f), base * (spin ? wide : high)),
                                 ScaleTo::create(step, base));
  if (then) {
    button->runAction(Sequence::create(squash, CallFunc::create(std::move(then))));
  } else {
    button->runAction(squash);
  }
}

void PlayArea::setEnabled(Node* button, bool on) {
  if (!button) return;
  button->setColor(on ? Color3B(255, 255, 255) : Color3B(150, 150, 150));
  button->setOpacity(on ? 255 : 254);
}

bool PlayArea::isEnabled(const Node* button) { return button && button->getOpacity() == 255; }

bool PlayArea::atRest() const { return !spinInFlight_ && !isPoppupOpen; }

// --- leaving ---

void PlayArea::leaveScreen() {
  // The back key leaves only a machine at rest, as the back button does: a
  // spin that has been paid for is played out and credited first.
  if (leaving_ || !isEnabled(BackBtn)) return;
  leaving_ = true;
  settleCountUps();
  if (levelCoinsInFlight_ > 0) {
    const int64_t inFlight = levelCoinsInFlight_;
    levelCoinsInFlight_ = 0;
    creditCoins(inFlight);
    showCoins();
  }
  AudioEngine::getInstance().stopAllEffects();
  if (auto scene = pushedScreens().leave()) Director::getInstance()->replaceScene(scene);
}

void PlayArea::closeOpenPopup() {
  // The back key: the open panel scales out after 0.2 s, its backdrop goes after 0.3 s.
  if (isLevelUpPop) {
    // Closed as its OK button does, so the spin's evaluation still follows.
    closeLevelUpPanel(0.3f);
  } else if (isBoosterPenal) {
    closeBoosterPanel(0.3f);
  } else if (isHelpPenal) {
    closeHelpPanel(0.3f);
  } else if (isOutofCoinPop) {
    closeOutOfCoinPopup(0.3f);
  }
}
