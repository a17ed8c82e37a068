// The daily bonus wheel: the spin, the snap to a segment, the reward popup
// and the claim.
#include <cstdio>
#include <ctime>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "home/DailyBonus.h"
#include "home/DailyBonusParts.h"
#include "home/PressSquash.h"
#include "home/rules/DailyWheel.h"
#include "slot/rules/Paylines.h"

using namespace engine;

namespace home {

RefPtr<Label> BoldLabel(const std::string& text, float size, const Color4B& color) {
  auto l = Label::createWithTTF(text, "Gloria.ttf", size);
  l->setTextColor(color);
  l->enableBold();
  return l;
}

RefPtr<RepeatForever> PausedFrameLoop(const char* pattern, int last) {
  return RepeatForever::create(
      Sequence::create(DelayTime::create(1.0f), Animate::create(createFrameAnimation(pattern, 1, last, 0.1f))));
}

}  // namespace home

namespace {

// The tag of the running 0.1 s step of the wheel.
constexpr int kTurnTag = 7301;

std::string Text(const char* format, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

int TodayDayOfMonth() {
  const std::time_t t = static_cast<std::time_t>(Clock::nowMs() / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_mday;
}

}  // namespace

void DailyBonus::startSpin() {
  // Touches stay off until the reward popup opens.
  touchListener_->setEnabled(false);
  unschedule("setTouche");
  playTapSound();
  SpinButton->runAction(home::PressSquash());
  SpinButton->setTag(home::kSpentTag);
  WheelStep = Random::range(home::kWheelFirstStepMin, home::kWheelFirstStepMax);
  wheelTarget_ = BigSpinWheel->getRotation();
  checkRotation();
  schedule([this](float) { checkRotation(); }, "checkRotation", 0.1f);
}

void DailyBonus::checkRotation() {
  if (WheelStep > 0) {
    if (WheelStep > home::kWheelTickAboveStep && !isSoundWait) {
      isSoundWait = true;
      AudioEngine::getInstance().stopAllEffects();
      AudioEngine::getInstance().playEffect("bottlesound.mp3");
      scheduleOnce([this](float) { setSoundFlag(); }, "setSoundFlag", 0.2f);
    }
    // A step still running when the next one is due ends where it was going,
    // so the wheel always turns exactly n(n + 1) / 2 degrees.
    BigSpinWheel->stopActionByTag(kTurnTag);
    BigSpinWheel->setRotation(wheelTarget_);
    auto turn = RotateBy::create(0.1f, static_cast<float>(WheelStep));
    turn->setTag(kTurnTag);
    BigSpinWheel->runAction(turn);
    wheelTarget_ += static_cast<float>(WheelStep);
    --WheelStep;
    return;
  }
  scheduleOnce([this](float) { calculateReward(); }, "calculateReward", 0.5f);
  scheduleOnce([this](float) { stopWheel(); }, "stopWheel", 1.0f);
  unschedule("checkRotation");
}

void DailyBonus::calculateReward() {
  const int e = home::WheelSegmentOfAngle(home::WheelStopAngle(BigSpinWheel->getRotation()));
  WheelSegment = home::WheelPrizeNumber(e);
  BigSpinWheel->runAction(RotateTo::create(0.1f, home::WheelSegmentCentre(e)));
}

void DailyBonus::stopWheel() {
  WinCoin = rewardCoin[WheelSegment - 1];
  scheduleOnce([this](float) { SpinTableCreate(); }, "SpinTableCreate", 0.5f);
}

void DailyBonus::setSoundFlag() { isSoundWait = false; }

void DailyBonus::SpinTableCreate() {
  // The day's spin is spent from here on, claimed or not.
  isSpinEnable = false;
  AudioEngine::getInstance().playEffect("wheel_win.mp3");
  store::setBool("isSpinEnable", false);

  isBonusPop = true;
  BonusPenal = Layer::create();
  BonusPenal->setPosition(GameLayerPositionX, GameLayerPositionY);
  fillRewardPanel();
  openPopup(BonusPenal.get(), 250);
  setToucheOff(0.2f);
}

void DailyBonus::fillRewardPanel() {
  const float S = ScreenScale();
  auto add = [this](RefArg<Node> n, float x, float y) {
    n->setPosition(x, y);
    BonusPenal->addChild(n);
  };

  auto light = Sprite::create("BigSpinLigthAnimation_1.png");
  light->runAction(RepeatForever::create(RotateTo::create(10.0f, 720.0f)));
  add(light, 568, 320);
  auto frame = Sprite::create("Daily_Bonus_Popup.png");
  frame->setScale(S);
  add(frame, 568, 320);
  auto title = Sprite::create("DailyBonusAnimation_1.png");
  title->runAction(home::PausedFrameLoop("DailyBonusAnimation_%d.png", 20));
  add(title, 557, 523);

  const Color4B red(255, 0, 0, 255), white(255, 255, 255, 255), gold(255, 189, 61, 255),
      green(0, 172, 48, 255);
  auto calendar = Sprite::create("CalenderBtn.png");
  auto day = home::BoldLabel(Text("%.2d", TodayDayOfMonth()), 15, red);
  day->setPosition(20, 20);
  calendar->addChild(day.get());
  add(calendar, 220, 360);
  auto star = Sprite::create("StarBtn.png");
  auto level = home::BoldLabel(Text("%.2d", GameLevel), 15, red);
  level->setPosition(24, 26);
  star->addChild(level.get());
  add(star, 220, 280);

  ClaimBtn = Sprite::create("GreenButtonAnimation_1.png");
  ClaimBtn->setScale(0.8f * S);
  ClaimBtn->runAction(home::PausedFrameLoop("GreenButtonAnimation_%d.png", 22));
  auto claimText = Sprite::create("ClaimButtonText1.png");
  claimText->setPosition(153, 45);
  claimText->setScale(1.2f * S);
  ClaimBtn->addChild(claimText.get());
  add(ClaimBtn, 568, 95);

  auto text = [&](const std::string& s, float size, const Color4B& color, float x, float y) {
    auto l = home::BoldLabel(s, size, color);
    l->setHorizontalAlignment(TextHAlignment::Left);
    add(l, x, y);
    return l;
  };
  text("Today Win Bouns", 42, white, 390, 360);
  text("Level Bouns", 42, white, 350, 280);
  text("x        =", 42, white, 730, 280);
  text("Total Bouns :", 42, gold, 355, 205);

  const int percent = home::LevelBonusPercent(GameLevel);
  const int bonus = home::LevelBonusCoins(WinCoin, percent);
  TotalBonusCoin = slot::clampCoins(static_cast<int64_t>(WinCoin) + bonus);
  text("10%", 42, green, 731, 278)->setString(Text("%d", percent) + "%");
  for (float y : {360.0f, 280.0f, 205.0f}) {
    auto coin = Sprite::create("CoinIcon.png");
    coin->setScale(0.3f * S);
    add(coin, 815, y);
  }
  text("5000000", 40, gold, 900, 360)->setString(Text("%d", WinCoin));
  text("5000000", 40, gold, 900, 280)->setString(Text("%d", bonus));
  text("5000000", 40, gold, 900, 205)->setString(Text("%d", TotalBonusCoin));
}

void DailyBonus::claim() {
  playTapSound();
  setToucheOff(0.5f);
  isBonusPop = false;
  // The coins are credited in memory; the next save stores them.
  TotalCoin = slot::clampCoins(static_cast<int64_t>(TotalCoin) + TotalBonusCoin);
  ClaimBtn->runAction(home::PressSquash([this] { DownPenalChange(); }, 0.8f * ScreenScale()));
  closePopup(BonusPenal.get(), 0.2f, 0.6f);
}
