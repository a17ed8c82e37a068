// Free coins for a reward video: the icon's plate and countdown, the popup
// with its watch button, and the poll of the ad mediator's reward state.
#include "ads/AdNetwork.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "home/HomeNodes.h"
#include "home/MainScreen.h"
#include "home/rules/Countdown.h"
#include "home/rules/FreeCoins.h"
#include "slot/rules/BetLadder.h"

using namespace engine;
using namespace home;

namespace {
const Color4B kWatchGreen(0, 94, 23, 255);
}  // namespace

// Any earlier popup layer is removed first, so a repeated call leaves one popup and not a stack of
// them. The new layer starts at scale 0 and stays unseen until openHomePopup brings it in. The
// call must come before updateFreeCoins, which uses the message and the button without a null
// check.
void MainScreen::FreeCoinPenalCreate() {
  const float S = ScreenScale();
  if (FreeCoinPenal) FreeCoinPenal->removeFromParentAndCleanup(true);
  FreeCoinPenal = Layer::create();
  FreeCoinPenal->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  FreeCoinPenal->setScale(0.0f);
  addChild(FreeCoinPenal, 300);

  AddSprite(FreeCoinPenal.get(), "FreeCoinPenal.png", Vec2(568, 320))->setScale(S);
  auto box = AddSprite(FreeCoinPenal.get(), "Coin_Box_Animation_1.png", Vec2(568, 390));
  box->setScale(S);
  box->runAction(RepeatForever::create(Animate::create(createFileAnimation("Coin_Box_Animation_%d.png", 1, 3, 0.05f))));
  auto light = AddSprite(box.get(), "Icon_Round_Animation.png", Vec2(163, 106), -1);
  light->setScale(S);
  light->runAction(TurnForever(5.0f));

  WatchBtn = AddSprite(FreeCoinPenal.get(), "GreenButtonAnimation_1.png", Vec2(568, 170));
  // Inactive until updateFreeCoins has read isRewordEnable; until then tapWatch ignores the
  // button.
  WatchBtn->setTag(kWatchInactive);
  WatchBtn->runAction(LoopAfterOneSecond("GreenButtonAnimation_%d.png", 22));
  FreeCoinMessage = AddLabel(FreeCoinPenal.get(), kOfferMessage, 42, kWhite, Vec2(568, 250));
  FreeCoinMessage->enableBold();
  WatchBtnLabel = AddLabel(WatchBtn.get(), kWatchNow, 38, kWatchGreen, CentreOf(WatchBtn.get()));
  WatchBtnLabel->enableBold();
  FreeCoinClose = AddSprite(FreeCoinPenal.get(), "Popup_Close.png", Vec2(870, 526));
  FreeCoinClose->setScale(S);
}

// Works in two passes: the flag first chooses the texts, plate and button tag, then the countdown
// is read and may replace the button's text with the time left.
void MainScreen::updateFreeCoins() {
  if (isRewordEnable) {
    FreeCoinMessage->setString(kOfferMessage);
    WatchBtnLabel->setString(kWatchNow);
    WatchBtn->setTag(kWatchActive);
    FreeCoinIconPanel->setTexture("FreeCoinIconUppenal1.png");
    FreeCoinTimeLabel->setVisible(false);
  } else {
    FreeCoinMessage->setString(kRestMessage);
    WatchBtn->setTag(kWatchInactive);
    FreeCoinIconPanel->setTexture("FreeCoinIconUppenal.png");
    FreeCoinTimeLabel->setVisible(true);
  }

  // Done again after each change of text, as the fit depends on the string just set.
  FitWidth(FreeCoinMessage.get(), 780);

  const long long now = CommanBridge::getCurrentTime();
  const CountdownView view = ReadCountdown(isRewordEnable, nextRewardAdSeconds, nextRewardAdTime, now);
  if (view.phase == CountdownPhase::Running) {
    const std::string left = CommanBridge::getSecondsToHoures(static_cast<long>(view.remainingMs));
    // One string feeds both the popup's button and the icon's label, so the two can't show
    // different times.
    WatchBtnLabel->setString(left);
    FreeCoinTimeLabel->setString(left);
    store::setBool("isRewordEnable", false);
  } else if (view.phase == CountdownPhase::Ended) {
    // The timer is cleared along with the flag's change. The icon changes here already; the
    // popup's message and the button's tag follow at the next call, which takes the first branch.
    CommanBridge::stopTimer(nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds", "nextRewardAdTime");
    isRewordEnable = true;
    store::setBool("isRewordEnable", true);
    FreeCoinIconPanel->setTexture("FreeCoinIconUppenal1.png");
    FreeCoinTimeLabel->setVisible(false);
  }
}

void MainScreen::tapWatch() {
  if (WatchBtn->getTag() != kWatchActive) return;  // resting: the button shows the time and does nothing
  playTapSound();
  setToucheOff(0.5f);
  const float S = ScreenScale();
  // The video is asked for from the squash's callback, not directly from the tap.
  WatchBtn->runAction(PressSquash(0.9f * S, S, [this] { showRewardAd(); }));
  // The popup closes at once, before the video shows.
  closeHomePopup(FreeCoinPenal.get(), isFreeCoinPop);
}

// The outcome isn't returned here: checkIsAdLoad is scheduled with interval 0 to poll the
// mediator's state until it has an answer.
void MainScreen::showRewardAd() {
  AdNetwork::showRewardAd();
  schedule([this](float dt) { checkIsAdLoad(dt); }, "checkIsAdLoad", 0.0f);
}

// Waiting returns early and so leaves the poll scheduled. Both other outcomes reach the unschedule
// below, which keeps one video from being credited again at the next poll.
void MainScreen::checkIsAdLoad(float) {
  switch (ReadRewardState(AdNetwork::getInstance()->rewardAdState)) {
    case RewardPoll::Waiting: return;
    case RewardPoll::Credit: {
      // The coins, the end of the offer and its rest reach the store together.
      store::Batch batch;
      TotalCoin = slot::CreditCoins(TotalCoin, kFreeCoinsReward).balance;
      store::setInt("TotalCoin", TotalCoin);
      store::setInt("isRecievedVideoAd", 0);
      // Divided as a float to keep the fraction: 90 gives 1.5, not 1.
      CommanBridge::startTimer(static_cast<float>(NextWatchVideoRewardAdShowTime) / 60.0f, nextRewardAdSeconds,
                               nextRewardAdTime, "nextRewardAdSeconds", "nextRewardAdTime");
      isRewordEnable = false;
      store::setBool("isRewordEnable", false);
      break;
    }
    // A failed video leaves isRewordEnable and the countdown alone, so the offer stands and can be
    // tapped again.
    case RewardPoll::Failed: store::setInt("isRecievedVideoAd", 0); break;
  }
  // The key must be the same string showRewardAd scheduled with.
  unschedule("checkIsAdLoad");
  showTotals();
}
