// The mini spin: the board with its three digit reels, the free spin and its
// countdown, the gem speed-up popup and the pay-table popup.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Random.h"
#include "home/HomeNodes.h"
#include "home/MainScreen.h"
#include "home/rules/Countdown.h"
#include "home/rules/MiniSpin.h"
#include "slot/rules/BetLadder.h"

using namespace engine;
using namespace home;


// Builds the board from back to front: bar, reel window, front plate, button. The reels themselves
// are not made here; SpinCreate needs ReelWindow and ReelItem and so must be called afterwards.
void MainScreen::buildSpinBoard() {
  SpinBoard = AddSprite(this, "Level_Spin_Back_panle.png", DesignPoint(568, 90), 2);
  AddSprite(SpinBoard.get(), "Spin_Next_Btn.png", Vec2(370, 115));
  SpinInfoBtn = AddSprite(SpinBoard.get(), "Spin_Information_Btn.png", Vec2(66, 64));

  auto barBack = AddSprite(SpinBoard.get(), "Spin_Progress_Back_Penal.png", Vec2(190, 117));
  SpinProgressBar = ProgressTimer::create(Sprite::create("Spin_Progress_Front_Panle.png"));
  SpinProgressBar->setType(ProgressTimer::Type::Bar);
  SpinProgressBar->setMidpoint(Vec2(0, 0.5f));
  SpinProgressBar->setBarChangeRate(Vec2(1, 0));
  SpinProgressBar->setPosition(CentreOf(barBack.get()));
  // Set from the stored countdown right away, so the bar is correct before updateMiniSpin first
  // runs.
  SpinProgressBar->setPercentage(
      home::PassedPercent(nextMiniSpinSeconds, nextMiniSpinTime, CommanBridge::getCurrentTime()));
  barBack->addChild(SpinProgressBar);
  SpinStatusLabel = Label::createWithSystemFont("", "Arial Rounded MT Bold", 20);
  SpinStatusLabel->setTextColor(kWhite);
  SpinStatusLabel->enableBold();
  const Size bar = barBack->getContentSize();
  SpinStatusLabel->setPosition(Vec2(bar.width / 2 - 10, bar.height / 2));
  barBack->addChild(SpinStatusLabel);

  ReelWindow = AddSprite(SpinBoard.get(), "Level_Spin_Back1_panle.png", Vec2(200, 70));
  // The list clips the reels to the window, 10 units lower than it; it takes no touches.
  const Size window = ReelWindow->getContentSize();
  ReelList = ListView::create();
  ReelList->setDirection(ScrollView::Direction::Vertical);
  ReelList->setContentSize(Size(window.width, window.height - 10));
  ReelList->setAnchorPoint(Vec2(0.5f, 0.5f));
  ReelList->setPosition(CentreOf(ReelWindow.get()));
  // A drag must not scroll the list, as that would move the reels away from the digits they
  // stopped on.
  ReelList->setTouchEnabled(false);
  ReelList->setBounceable(false);
  // The list holds this single item for good; SpinCreate replaces the reels inside it and never
  // touches the list.
  ReelItem = Node::create();
  ReelItem->setContentSize(window);
  ReelList->pushBackCustomItem(ReelItem);
  ReelWindow->addChild(ReelList);

  // Added after ReelWindow at the same point, so the front plate is drawn over the reels.
  AddSprite(SpinBoard.get(), "Level_Spin_Fornt_panle_1.png", Vec2(200, 70))
      ->runAction(LoopAfterOneSecond("Level_Spin_Fornt_panle_%d.png", 19));
  MiniSpinBtn = AddSprite(SpinBoard.get(), "Spin_Button_Animation_1.png", Vec2(352, 67));
  MiniSpinBtn->runAction(LoopAfterOneSecond("Spin_Button_Animation_%d.png", 20));
}

// Prepares the next spin before it is tapped: it draws the number of steps for each reel, stacks
// the digits upwards and leaves in SpinLastDigit the digit the reel will stop on. The result is
// therefore fixed when the roll begins, and tapMiniSpin only plays it.
void MainScreen::SpinCreate() {
  for (int i = 1; i <= 3; ++i) ReelSteps[i] = Random::range(home::kReelSteps[i - 1].low, home::kReelSteps[i - 1].high);

  char name[32];
  for (int i = 1; i <= 3; ++i) {
    // The old strip has been rolled down out of place, so it is dropped and a new one is built at
    // the starting position.
    if (ReelLayer[i]) ReelItem->removeChild(ReelLayer[i].get());
    auto reel = Layer::create();
    reel->setIgnoreAnchorPointForPosition(false);
    reel->setAnchorPoint(Vec2(0.5f, 0.5f));
    reel->setContentSize(ReelWindow->getContentSize());
    reel->setPosition(Vec2(87, 33));
    ReelItem->addChild(reel);
    ReelLayer[i] = reel;

    // A digit read from the store is kept within 0 to 9.
    int digit = home::StopDigit(SpinLastDigit[i], 0);
    float y = 35;
    // Runs to ReelSteps inclusive: 5 steps need 6 sprites, the digit now in the window and one for
    // each step.
    for (int k = 0; k <= ReelSteps[i]; ++k) {
      if (k > 0) digit = home::StopDigit(digit, 1);
      std::snprintf(name, sizeof name, "Spin_Number_%d.png", digit);
      // The three columns stand at x 30, 87 and 144.
      auto sprite = AddSprite(reel.get(), name, Vec2(30.0f + 57.0f * static_cast<float>(i - 1), y), 10);
      // The roll in tapMiniSpin moves kDigitStep for each step, so a sprite's height plus
      // kDigitGap has to equal it. Otherwise the error grows with the steps and the last digit
      // stops off the window's centre.
      y += sprite->getContentSize().height + home::kDigitGap;
    }
    SpinLastDigit[i] = digit;  // the top digit: where the reel stops
  }
}

// Plays the spin SpinCreate prepared, or offers one for gems while the countdown runs.
void MainScreen::tapMiniSpin() {
  playTapSound();
  const float S = ScreenScale();
  MiniSpinBtn->runAction(PressSquash(0.9f * S, S, nullptr));
  // Touches go off with no time limit here, because the roll's length varies. The speed-up path
  // replaces this with a 0.4 s lock, and a spin keeps it until SpinComplate sets its own.
  touchListener_->setEnabled(false);
  if (!isMiniSpinEnable) {
    setToucheOff(0.4f);
    SpinAgainTableCreate();
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    const float steps = static_cast<float>(ReelSteps[i]);
    // Time and distance both grow with the steps, so the reels move at one speed and a reel with
    // twice the steps takes twice as long.
    auto roll = MoveBy::create(steps * home::kSecondsPerStep, Vec2(0, -steps * home::kDigitStep));
    if (i < 3) {
      ReelLayer[i]->runAction(roll);
    } else {
      // The win is settled when the third reel stops, without looking at the other two, so the
      // ranges in kReelSteps must let it stop last.
      ReelLayer[i]->runAction(Sequence::create(roll, CallFunc::create([this] { SpinComplate(); })));
    }
  }
  // Stores the digits the reels are now rolling to, all three together; the win and the countdown
  // are stored by SpinComplate.
  store::Batch batch;
  for (int i = 1; i <= 3; ++i) store::setInt(store::key("SpinLastDigit_%d", i), SpinLastDigit[i]);
}

void MainScreen::SpinComplate() {
  const int win = home::MiniSpinPrize(SpinLastDigit[1], SpinLastDigit[2], SpinLastDigit[3]);
  // Taken before the credit below, so the label can count up from the old total.
  ShownCoins = TotalCoin;
  {
    // The spin is used up and its win credited in one batch: neither is kept without the other.
    store::Batch batch;
    CommanBridge::startTimer(static_cast<float>(NextMiniSpinShowTime) / 60.0f, nextMiniSpinSeconds, nextMiniSpinTime,
                             "nextMiniSpinSeconds", "nextMiniSpinTime");
    isMiniSpinEnable = false;
    store::setBool("isMiniSpinEnable", false);
    TotalCoin = slot::CreditCoins(TotalCoin, win).balance;
    store::setInt("TotalCoin", TotalCoin);
  }
  SpinProgressBar->setPercentage(0);

  const Size board = SpinBoard->getContentSize();
  auto shown = AddNumber(SpinBoard.get(), win, 60, kYellow, Vec2(board.width / 2, board.height));
  shown->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0, 50)), DelayTime::create(1.0f), RemoveSelf::create()));

  // Ten coins fly to the coin counter and count the label up in equal parts.
  CoinPerIcon = win / home::kPrizeCoins;
  const float S = ScreenScale();
  for (int k = 1; k <= home::kPrizeCoins; ++k) {
    auto coin = AddSprite(this, "CoinIcon.png", DesignPoint(556, 175), 2);
    coin->setScale(0.5f * S);
    // Coin k waits 0.1 s times k and flies for 0.2 s, so the first arrives after 0.3 s and the
    // tenth after 1.2 s. The coin is counted before the sprite removes itself.
    coin->runAction(Sequence::create(
        DelayTime::create(0.1f * static_cast<float>(k)),
        Spawn::create(MoveTo::create(0.2f, DesignPoint(771, 595)), ScaleTo::create(0.2f, 0.0f)),
        CallFunc::create([this] { coinArrived(); }), RemoveSelf::create()));
  }

  // Longer than the 1.2 s the last coin needs and the 0.3 s until the new reels are built, so the
  // next tap finds both done.
  setToucheOff(1.5f);
  // The new strips begin with the digits just reached, at the same place in the window, so the
  // exchange doesn't show.
  scheduleOnce([this](float) { SpinCreate(); }, "SpinCreate", 0.3f);
}

void MainScreen::coinArrived() {
  ShownCoins += CoinPerIcon;
  // Keeps the label from passing the real balance when the credit added less than the win: from
  // 1000, a win of 500 credited only up to 1200 stops counting at 1200.
  if (ShownCoins > TotalCoin) ShownCoins = TotalCoin;
  char text[32];
  std::snprintf(text, sizeof text, "%lld", ShownCoins);
  TotalCoinLabel->setString(text);
  AudioEngine::getInstance().playEffect("color tap.mp3");
}

// Shows the state the flag gives, then reads the countdown, which can turn the flag on. READY and
// the full bar then appear at the next call.
void MainScreen::updateMiniSpin() {
  if (isMiniSpinEnable) {
    SpinStatusLabel->setString("READY");
    SpinStatusLabel->setTextColor(kRed);
    // Started only when no action runs; otherwise each call would add another pulse to the label.
    if (SpinStatusLabel->getNumberOfRunningActions() == 0) {
      SpinStatusLabel->runAction(
          RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 1.0f))));
    }
    SpinProgressBar->setPercentage(100);
  } else {
    SpinStatusLabel->setTextColor(kWhite);
    if (SpinStatusLabel->getNumberOfRunningActions() > 0) {
      SpinStatusLabel->stopAllActions();
      // The pulse can be stopped anywhere between 0.9 and 1.0, so the full size is set back by
      // hand.
      SpinStatusLabel->setScale(1.0f);
    }
  }

  const long long now = CommanBridge::getCurrentTime();
  const home::CountdownView view = home::ReadCountdown(isMiniSpinEnable, nextMiniSpinSeconds, nextMiniSpinTime, now);
  switch (view.phase) {
    case home::CountdownPhase::Available:
    // Leaves before the store call at the end, so the flag is written only while a countdown runs
    // or as it ends.
    case home::CountdownPhase::Idle: return;
    case home::CountdownPhase::Running:
      SpinStatusLabel->setString(CommanBridge::getSecondsToHoures(static_cast<long>(view.remainingMs)));
      // Uses the same time reading as the text, so bar and text agree.
      SpinProgressBar->setPercentage(home::PassedPercent(nextMiniSpinSeconds, nextMiniSpinTime, now));
      break;
    case home::CountdownPhase::Ended:
      CommanBridge::stopTimer(nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds", "nextMiniSpinTime");
      isMiniSpinEnable = true;
      break;
  }
  store::setBool("isMiniSpinEnable", isMiniSpinEnable);
}

// --- popups ----------------------------------------------------------------------

void MainScreen::SpinAgainTableCreate() {
  const float S = ScreenScale();
  // Built anew at each opening, since the price in the message and on the button changes with each
  // purchase.
  auto popup = newPopupLayer(SpinAgainPenal);
  AddSprite(popup.get(), "Plane_Back_Panle.png", Vec2(568, 320))->setScale(S);
  AddSprite(popup.get(), "Speed_Up_Text.png", Vec2(568, 500))->setScale(S);
  char text[64];
  std::snprintf(text, sizeof text, "Use %d gems to spin rigth now.", SpinGetGems);
  auto message = Label::createWithTTF(text, "Gloria.ttf", 60);
  message->setTextColor(kWhite);
  message->setPosition(Vec2(568, 320));
  FitWidth(message.get(), 600);
  popup->addChild(message);

  SpendGemsBtn = AddSprite(popup.get(), "GreenButtonAnimation_1.png", Vec2(568, 165));
  SpendGemsBtn->setScale(S);
  SpendGemsBtn->runAction(LoopAfterOneSecond("GreenButtonAnimation_%d.png", 22));
  AddNumber(SpendGemsBtn.get(), SpinGetGems, 60, kYellow, Vec2(175, 40));
  auto gem = AddSprite(SpendGemsBtn.get(), "Gems_Animation_1.png", Vec2(113, 45));
  gem->setScale(0.7f * S);
  gem->runAction(LoopAfterOneSecond("Gems_Animation_%d.png", 19));

  SpinAgainClose = AddSprite(popup.get(), "Popup_Close.png", Vec2(870, 523));
  SpinAgainClose->setScale(S);
  openHomePopup(popup.get(), isSpinAgainPop, 250);
}

// Buys the end of the countdown, not a spin: the popup closes and the player taps the board's
// button again, now with isMiniSpinEnable set.
void MainScreen::tapSpendGems() {
  playTapSound();
  setToucheOff(0.5f);
  if (!home::CanBuySpin(TotalGems, SpinGetGems)) return;  // too few gems: the popup stays
  const float S = ScreenScale();
  SpendGemsBtn->runAction(PressSquash(0.9f * S, S, nullptr));
  {
    // Gems, countdown, flag and new price go to the store together, so gems can't be kept as spent
    // without the spin they paid for.
    store::Batch batch;
    TotalGems -= SpinGetGems;
    store::setInt("TotalGems", TotalGems);
    CommanBridge::stopTimer(nextMiniSpinSeconds, nextMiniSpinTime, "nextMiniSpinSeconds", "nextMiniSpinTime");
    isMiniSpinEnable = true;
    store::setBool("isMiniSpinEnable", true);
    // Moved on only after the gems were taken, so the player pays the price the popup showed and
    // the new one counts from the next purchase.
    SpinGetGems = home::NextSpinPrice(SpinGetGems);
    store::setInt("SpinGetGems", SpinGetGems);
  }
  showTotals();
  closeHomePopup(SpinAgainPenal.get(), isSpinAgainPop);
}

// The pay table is a single picture, so a change to the prizes in MiniSpinPrize needs a new
// picture too.
void MainScreen::SpinTableCreate() {
  const float S = ScreenScale();
  auto popup = newPopupLayer(SpinTablePenal);
  AddSprite(popup.get(), "Spine_Pay_Table.png", Vec2(568, 320))->setScale(S);
  SpinTableClose = AddSprite(popup.get(), "Popup_Close.png", Vec2(1005, 512));
  SpinTableClose->setScale(S);
  openHomePopup(popup.get(), isSpinTablePop, 250);
}
