#pragma once
// The ad break, pushed over the play screen after every
// TotalNumberofSpinAfterAd spins (isAdBreakDue). It resets the spin counter
// when it opens, shows the splash artwork for 2 s, then a notice with two
// buttons:
//   go on          the notice closes; 0.6 s later an interstitial is asked
//                  for and the play screen gets back (LoadingViewVistBool).
//   reward video   the notice closes and a reward video is asked for; each
//                  frame checkIsAdLoad looks at the outcome. Earned: ad breaks
//                  pause for an hour (the countdown "nextRewardAdShowSeconds",
//                  "nextRewardAdShowTime" and isRewordShowEnable false), the
//                  banner goes, and the play screen gets back. Not earned (or
//                  no network had one): the notice opens again, so the player
//                  can try again or go on.
// The back key does nothing here; the play screen below waits for the hand-back.
#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"

class Loading_Screen : public ScreenLayer {
 public:
  static constexpr float kNoticeDelay = 2.0f;
  static constexpr float kBarSeconds = 3.0f;
  static constexpr float kGoOnDelay = 0.6f;
  // After a video without reward: the closed notice has finished leaving.
  static constexpr float kNoticeAgainDelay = 0.7f;

  static engine::RefPtr<engine::Scene> createScene();

  // The ad-break condition on the game's pacing globals (ads::AdBreakDue);
  // `endOfFreeSpins`: asked at the end of free spins.
  static bool isAdBreakDue(bool endOfFreeSpins = false);

  // Builds and opens the notice.
  void AdsPopupCreate();
  // The per-frame check of the reward video's outcome.
  void checkIsAdLoad(float dt);

  // The notice's buttons (null before the notice first opens).
  engine::Sprite* rewardButton() const { return rewardButton_.get(); }
  engine::Sprite* goOnButton() const { return goOnButton_.get(); }

 protected:
  bool initContent() override;
  bool handlesBackKey() const override { return false; }
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;

 private:
  engine::RefPtr<engine::Sprite> addButton(const char* caption, float captionScale, float x, float y);
  // Back to the screen below: LoadingViewVistBool, then the pop.
  void handBack();

  engine::RefPtr<engine::Layer> notice_;
  engine::RefPtr<engine::Sprite> rewardButton_;
  engine::RefPtr<engine::Sprite> goOnButton_;
};
