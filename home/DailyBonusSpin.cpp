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
#include "home/HomeNodes.h"
#include "home/rules/DailyWheel.h"
#include "slot/rules/BetLadder.h"

using namespace engine;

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
  const float S = ScreenScale();
  SpinButton->runAction(home::PressSquash(0.9f * S, S, nullptr));
  SpinButton->setTag(kSpentTag);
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
  Node* panel = BonusPenal.get();
  using home::AddSprite;
  AddSprite(panel, "BigSpinLigthAnimation_1.png", Vec2(568, 320))->runAction(home::TurnForever(10.0f));
  AddSprite(panel, "Daily_Bonus_Popup.png", Vec2(568, 320))->setScale(S);
  AddSprite(panel, "DailyBonusAnimation_1.png", Vec2(557, 523))
      ->runAction(home::LoopAfterOneSecond("DailyBonusAnimation_%d.png", 20, 0.1f));

  // Bold "Gloria.ttf" text; captions and amounts are left-aligned.
  auto text = [](Node* parent, const std::string& s, float size, const Color4B& color, const Vec2& at) {
    auto l = home::AddLabel(parent, s, size, color, at);
    l->enableBold();
    l->setHorizontalAlignment(TextHAlignment::Left);
    return l;
  };
  const Color4B gold(255, 189, 61, 255), green(0, 172, 48, 255);
  auto calendar = AddSprite(panel, "CalenderBtn.png", Vec2(220, 360));
  text(calendar.get(), Text("%.2d", TodayDayOfMonth()), 15, home::kRed, Vec2(20, 20));
  auto star = AddSprite(panel, "StarBtn.png", Vec2(220, 280));
  text(star.get(), Text("%.2d", GameLevel), 15, home::kRed, Vec2(24, 26));

  ClaimBtn = AddSprite(panel, "GreenButtonAnimation_1.png", Vec2(568, 95));
  ClaimBtn->setScale(0.8f * S);
  ClaimBtn->runAction(home::LoopAfterOneSecond("GreenButtonAnimation_%d.png", 22, 0.1f));
  AddSprite(ClaimBtn.get(), "ClaimButtonText1.png", Vec2(153, 45))->setScale(1.2f * S);

  text(panel, "Today Win Bouns", 42, home::kWhite, Vec2(390, 360));
  text(panel, "Level Bouns", 42, home::kWhite, Vec2(350, 280));
  text(panel, "x        =", 42, home::kWhite, Vec2(730, 280));
  text(panel, "Total Bouns :", 42, gold, Vec2(355, 205));

  const int percent = home::LevelBonusPercent(GameLevel);
  const int bonus = home::LevelBonusCoins(WinCoin, percent);
  TotalBonusCoin = slot::clampCoins(static_cast<int64_t>(WinCoin) + bonus);
  text(panel, "10%", 42, green, Vec2(731, 278))->setString(Text("%d", percent) + "%");
  for (float y : {360.0f, 280.0f, 205.0f}) AddSprite(panel, "CoinIcon.png", Vec2(815, y))->setScale(0.3f * S);
  text(panel, "5000000", 40, gold, Vec2(900, 360))->setString(Text("%d", WinCoin));
  text(panel, "5000000", 40, gold, Vec2(900, 280))->setString(Text("%d", bonus));
  text(panel, "5000000", 40, gold, Vec2(900, 205))->setString(Text("%d", TotalBonusCoin));
}

void DailyBonus::claim() {
  playTapSound();
  setToucheOff(0.5f);
  isBonusPop = false;
  // The coins are stored at once, as the other home credits are: the day's
  // spin is already spent in the store, so a crash before the next save would
  // otherwise lose the prize for good.
  TotalCoin = slot::CreditCoins(TotalCoin, TotalBonusCoin).balance;
  store::setInt("TotalCoin", TotalCoin);
  // The claim button is drawn at 0.8 of full size; its squash keeps to that.
  const float full = 0.8f * ScreenScale();
  ClaimBtn->runAction(home::PressSquash(0.9f * full, full, [this] { DownPenalChange(); }));
  closePopup(BonusPenal.get(), 0.2f, 0.6f);
}
