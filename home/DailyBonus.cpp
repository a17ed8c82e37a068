// The daily bonus wheel: building the screen, its title state and its touches.
// The spin, the snap and the reward popup are in DailyBonusSpin.cpp.
#include "home/DailyBonus.h"

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "home/HomeNodes.h"
#include "home/rules/DailyWheel.h"

using namespace engine;

engine::RefPtr<engine::Scene> DailyBonus::createScene() { return createSceneWith<DailyBonus>(); }

bool DailyBonus::initContent() {
  SegmentCount = home::kWheelSegments;
  const Vec2 centre = DesignPoint(568, 320);
  auto place = [&](const char* image) { return home::AddSprite(this, image, centre); };

  SpinBackground = place("Spin_BackGround.png");
  // The backdrop is drawn for the design box; it grows to cover a taller or
  // wider screen as the colour layers do.
  SpinBackground->setScale(BackgroundScale);
  for (const char* ring : {"BigSpinLigthAnimation_1.png", "BigSpinLigthAnimation_2.png"}) {
    place(ring)->runAction(home::TurnForever(5.0f));
  }
  place("BigSpinLigthAnimation_3.png")
      ->runAction(RepeatForever::create(
          Sequence::create(FadeTo::create(2.0f, 0), FadeTo::create(2.0f, 255), DelayTime::create(2.0f))));
  place("Big_Spin_Back_Part.png");
  BigSpinWheel = place("BigSpin_Wheel.png");
  BigSpinWheel->setRotation(home::kWheelStartRotation);
  place("BigSpinHihlight.png");
  place("BigSpinArrow.png");
  SpinButton = place("BigSpin_Button.png");

  const Vec2 back = DesignPoint(50, 592);
  BackBtn = home::AddSprite(this, "SettingBtn_0.png", Vec2(back.x, back.y + LongdeviceScaleYDiff));
  BackBtn->setScale(ScreenScale());

  DownPenalChange();
  return true;
}

void DailyBonus::DownPenalChange() {
  if (WheelTitle) WheelTitle->removeFromParent();
  if (isSpinEnable) {
    WheelTitle = Sprite::create("BigSpinTitleAnimation_1.png");
    WheelTitle->runAction(home::LoopAfterOneSecond("BigSpinTitleAnimation_%d.png", 22, 0.1f));
    SpinButton->setTag(0);
  } else {
    WheelTitle = Sprite::create("BigSpinTitleAnimation_0.png");
    BigSpinWheel->setColor(Color3B(150, 150, 150));
    SpinButton->setColor(Color3B(150, 150, 150));
    home::AddLabel(WheelTitle.get(), "Next Spin Tomorrow", 60, home::kWhite, Vec2(460, 70))->enableBold();
    SpinButton->setTag(kSpentTag);
  }
  WheelTitle->setPosition(DesignPoint(568, 96));
  addChild(WheelTitle.get(), 2);
}

void DailyBonus::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty()) return;
  const Touch& touch = touches.back();
  if (isBonusPop) {
    if (isHit(ClaimBtn.get(), touch)) claim();
    return;
  }
  if (isPoppupOpen) return;
  if (SpinButton->getTag() != kSpentTag && isHit(SpinButton.get(), touch)) {
    startSpin();
  } else if (isHit(BackBtn.get(), touch)) {
    leave();
  }
}

void DailyBonus::leave() {
  touchListener_->setEnabled(false);
  unschedule("setTouche");
  playTapSound();
  // The home screen below refreshes its coin labels when it runs again.
  UpdateCoinBool = true;
  const float S = ScreenScale();
  BackBtn->runAction(home::PressSquash(0.9f * S, S, [] { Director::getInstance()->popScene(); }));
}
