#pragma once
// The daily bonus wheel, pushed over the home screen: a wheel of 16 prizes
// that may be spun once per calendar day. The spin turns the wheel with a
// step that shrinks by a degree every 0.1 s, snaps it to the centre of the
// segment it stopped in, and opens a reward popup with the prize, the level
// bonus and the total, which the claim button credits to TotalCoin.
//
// The spin is spent when the popup opens ("isSpinEnable" is stored false
// then); the coins are credited in memory on claim and reach the store with
// the next save. The launch-time load enables the wheel again on the first
// launch of a later date. The back key does nothing here; the screen's own
// back button pops it and asks the home screen to refresh its coin labels.
//
// Timing of a spin whose first step is n (all on the game's scheduler):
// steps at 0, 0.1, ..., (n - 1) x 0.1 s; the wheel stops at n x 0.1 s; the
// snap 0.5 s later, the prize 1.0 s later, the popup 1.5 s later.
#include <vector>

#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"

class DailyBonus : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  // The spin button's tag once the wheel may not be spun.
  static constexpr int kSpentTag = 10;

  // Shows the title and the wheel's state from isSpinEnable: the animated
  // title and a live spin button, or the grey wheel and "Next Spin Tomorrow".
  void DownPenalChange();
  // One 0.1 s step of the spin; at step 0 schedules the snap and the prize.
  void checkRotation();
  // Reads the segment the wheel stopped in and snaps it to its centre.
  void calculateReward();
  // Takes the segment's prize and opens the popup 0.5 s later.
  void stopWheel();
  void setSoundFlag();
  // The reward popup; spends the day's spin.
  void SpinTableCreate();

  // For tests and the state dump.
  engine::Sprite* wheel() const { return BigSpinWheel.get(); }
  engine::Sprite* spinButton() const { return SpinButton.get(); }
  engine::Sprite* backButton() const { return BackBtn.get(); }
  engine::Sprite* claimButton() const { return ClaimBtn.get(); }
  engine::Node* rewardPanel() const { return BonusPenal.get(); }
  engine::Sprite* title() const { return WheelTitle.get(); }
  bool isRewardOpen() const { return isBonusPop; }
  int segment() const { return WheelSegment; }
  int winCoin() const { return WinCoin; }
  int totalBonusCoin() const { return TotalBonusCoin; }

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  bool handlesBackKey() const override { return false; }

 private:
  void startSpin();
  void claim();
  void leave();
  // The popup's content, in the panel's own coordinates.
  void fillRewardPanel();

  engine::RefPtr<engine::Sprite> SpinBackground;
  engine::RefPtr<engine::Sprite> BigSpinWheel;
  engine::RefPtr<engine::Sprite> SpinButton;
  engine::RefPtr<engine::Sprite> WheelTitle;
  engine::RefPtr<engine::Sprite> BackBtn;
  int SegmentCount = 16;
  int WheelStep = 0;
  int WheelSegment = 0;
  int WinCoin = 0;
  int TotalBonusCoin = 0;
  bool isSoundWait = false;
  // Where the steps started so far leave the wheel: each step starts from
  // the end of the one before, whatever the frame timing.
  float wheelTarget_ = 0;

  engine::RefPtr<engine::Layer> BonusPenal;
  engine::RefPtr<engine::Sprite> ClaimBtn;
  bool isBonusPop = false;
};
