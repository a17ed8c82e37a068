/*
 * Runs the ad break as a chain of timers and taps: artwork first, then the notice, then one of two
 * paths. The go-on path asks for an interstitial and hands back at once; the reward path polls the
 * mediator's rewardAdState every frame and either hands back or returns to the notice. Both finish
 * in handBack(). The pacing values are shared with the rest of the game, and some are written to
 * the store in the same step.
 */
#include "ads/Loading_Screen.h"

#include <cstdio>

#include "ads/AdNetwork.h"
#include "ads/LoadingArtwork.h"
#include "ads/rules/AdRules.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/ui/Label.h"

using namespace engine;

namespace {

constexpr float kTapLock = 0.5f;
constexpr float kLightRingTurnSeconds = 5.0f;
constexpr float kRewardPauseHours = 1.0f;

}  // namespace

RefPtr<Scene> Loading_Screen::createScene() { return createSceneWith<Loading_Screen>(); }

bool Loading_Screen::isAdBreakDue(bool endOfFreeSpins) {
  // The values are passed by position, so their order must match what ads::AdBreakDue expects.
  return ads::AdBreakDue({AdsShowSpinCounter, TotalNumberofSpinAfterAd, isRewordShowEnable,
                          TotalNumberOfDayAfterShowAd, isOneDayComplate, ParDayNumberofFullAd,
                          MaximumFullAdsCount},
                         endOfFreeSpins);
}

bool Loading_Screen::initContent() {
  // Reset on opening rather than in handBack(), so the count starts over whichever way the break
  // ends.
  AdsShowSpinCounter = 0;
  // Only the notice's buttons take touches.
  touchListener_->setEnabled(false);

  // The bar needs 3 s but the notice opens after 2 s, so the bar is about two thirds full when the
  // shade covers it.
  const LoadingArtwork art = AddLoadingArtwork(this, kBarSeconds);
  // The timer's lambda keeps its own reference to the ring, because art is gone by the time it
  // fires.
  RefPtr<Sprite> ring = art.lightRing;
  scheduleOnce(
      [ring](float) { ring->runAction(RepeatForever::create(RotateBy::create(kLightRingTurnSeconds, 360))); },
      "turnLightRing", kLightRingPopInEnd);
  art.title->runAction(
      RepeatForever::create(Animate::create(createFileAnimation("SP_Title_Animation_%d.png", 1, 4, 0.2f))));

  OneTimeAdsRedusePopBool = false;
  store::setBool("OneTimeAdsRedusePopBool", false);
  scheduleOnce([this](float) { AdsPopupCreate(); }, "AdsPopupCreate", kNoticeDelay);
  AddBannerBackdrop(this, 568);
  return true;
}

// The button becomes a child of notice_, so the notice has to be created first.
RefPtr<Sprite> Loading_Screen::addButton(const char* caption, float captionScale, float x, float y) {
  const float ss = ScreenScale();
  auto button = Sprite::createWithSpriteFrameName("GreenButtonAnimation_1.png");
  button->setScale(0.9f);
  button->setPosition(Vec2(x * ss, y * ss));
  auto text = Sprite::create(caption);
  text->setScale(captionScale);
  text->setPosition(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
  button->addChild(text.get());
  // One cycle rests 1 s and then plays 22 frames of 0.1 s, about 3.2 s in all.
  button->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(1.0f), Animate::create(createFrameAnimation("GreenButtonAnimation_%d.png", 1, 22, 0.1f)))));
  notice_->addChild(button.get());
  return button;
}

void Loading_Screen::AdsPopupCreate() {
  touchListener_->setEnabled(true);
  isPoppupOpen = true;

  // The notice can open again after a video without reward; a shade still attached from the last
  // opening would add to the new one and darken the screen further.
  if (colorLayer_ && colorLayer_->getParent()) colorLayer_->removeFromParent();
  colorLayer_ = LayerColor::create(Color4B(0, 0, 0, 150));
  colorLayer_->setScale(BackgroundScale);
  addChild(colorLayer_.get(), 250);

  if (notice_ && notice_->getParent()) notice_->removeFromParent();
  notice_ = Layer::create();
  notice_->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  notice_->setScale(0.0f);
  addChild(notice_.get(), 250);

  const float ss = ScreenScale();
  auto panel = Sprite::create("AdsPopup.png");
  panel->setPosition(Vec2(568 * ss, 335 * ss));
  panel->setScale(1.1f);
  notice_->addChild(panel.get());
  for (float y : {255.0f, 460.0f}) {
    auto line = Sprite::create("AdsLine.png");
    line->setPosition(Vec2(566 * ss, y * ss));
    notice_->addChild(line.get());
  }

  char text[128];
  // The fixed text is 54 characters and an int adds at most 11, so the 128 bytes hold any value.
  std::snprintf(text, sizeof text, "After every %d round of spin \n    you will see Advertise", TotalNumberofSpinAfterAd);
  // Centred: the text's own indent centres it only in the studio's font, and
  // a wider font wraps it.
  auto label = Label::createWithTTF(text, "Gloria.ttf", 45, Size(530, 0), TextHAlignment::Center);
  label->setTextColor(Color4B(255, 255, 255, 255));
  label->setPosition(Vec2(407, 427));
  panel->addChild(label.get());

  rewardButton_ = addButton("AdsBtn_1.png", 1.1f, 398, 205);
  goOnButton_ = addButton("AdsBtn_3.png", 1.2f, 573, 130);

  notice_->runAction(EaseElasticInOut::create(ScaleTo::create(0.2f, ss), 0.3f));
}

void Loading_Screen::onTouchesBegan(const std::vector<Touch>& touches) {
  if (!isPoppupOpen || touches.empty()) return;
  // When several touches arrive together, only the last one counts.
  const Touch& touch = touches.back();
  Sprite* button = isHit(rewardButton_.get(), touch) ? rewardButton_.get()
                   : isHit(goOnButton_.get(), touch) ? goOnButton_.get()
                                                      : nullptr;
  if (!button) return;

  playTapSound();
  setToucheOff(kTapLock);
  button->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f, 1.0f), ScaleTo::create(0.1f, 1.0f, 0.9f),
                                     ScaleTo::create(0.1f, 1.0f)));
  closePopup(notice_.get(), 0.2f, 0.6f);

  if (button == goOnButton_.get()) {
    scheduleOnce(
        [this](float) {
          // The time rule may let no interstitial through; handBack() follows either way, so the
          // game does not wait for one.
          AdNetwork::showFullAd();
          handBack();
        },
        "goOn", kGoOnDelay);
  } else {
    // showRewardAd() clears rewardAdState first, so the polling cannot pick up an earlier video's
    // outcome. If no network has a video, the state is already 2 on return and the first check
    // brings the notice back.
    AdNetwork::showRewardAd();
    schedule([this](float dt) { checkIsAdLoad(dt); }, "checkIsAdLoad");
  }
}

void Loading_Screen::checkIsAdLoad(float) {
  switch (AdNetwork::getInstance()->rewardAdState) {
    case 1:
      store::setInt("isRecievedVideoAd", 0);
      // State 1 lasts until the next request, so a further check would restart the hour and hand
      // back a second time.
      unschedule("checkIsAdLoad");
      CommanBridge::startTimer(kRewardPauseHours, nextRewardAdShowSeconds, nextRewardAdShowTime,
                               "nextRewardAdShowSeconds", "nextRewardAdShowTime");
      isRewordShowEnable = false;
      store::setBool("isRewordShowEnable", false);
      // Done before handBack(), so the stored view scale is already 1 when the next scene comes to
      // the top.
      AdNetwork::hideBannerAd();
      handBack();
      break;
    case 2:
      store::setInt("isRecievedVideoAd", 0);
      // State 2 lasts as well; the polling has to end here, and choosing the reward button again
      // starts it anew.
      unschedule("checkIsAdLoad");
      scheduleOnce([this](float) { AdsPopupCreate(); }, "AdsPopupCreate", kNoticeAgainDelay);
      break;
    default:
      break;  // the video is still on its way or running
  }
}

void Loading_Screen::handBack() {
  // Set before the scene changes, so the flag already holds when the play screen runs again.
  LoadingViewVistBool = true;
  auto* director = Director::getInstance();
  if (director->getSceneCount() > 1) {
    director->popScene();
    return;
  }
  // Opened on its own (nothing below to return to): the play screen.
  if (auto play = CreateSceneNamed("PlayArea")) director->replaceScene(play);
}
