#pragma once
// The home screen, the hub of the game. Its three panels lead to the daily
// bonus wheel, the play screen and the rating link; the top bar shows coins,
// gems and the level; the settings button pushes the settings panel. It also
// carries three small games of its own: the mini spin on the board at the
// bottom, the missions popup and the free coins for a reward video.
//
// One class split by concern:
//   MainScreen.cpp            scene factory, init, touch routing, back key, update
//   MainScreenLayout.cpp      top bar, panels, decorative wheel, sparks
//   MainScreenMiniSpin.cpp    the mini spin board, its reels, pay table and speed-up popup
//   MainScreenMissions.cpp    the missions popup and the badge
//   MainScreenFreeCoins.cpp   the free-coins popup and the reward video
//
// Coins are never lost between a win and the store: the mini-spin win and the
// reward video are credited to TotalCoin and stored in one batch with the
// countdown they start; the ten flying coins and the label only show the
// count. A claimed mission's coins and flag change together in memory and
// reach the store together at the next save.
#include <vector>

#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"

class MainScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  void update(float dt) override;

  // --- layout and decoration (MainScreenLayout.cpp) ---
  void SpriteBackAnimation();
  void SparkAnimation();
  void staRtrotation();
  void checkRotation();
  void calculateReward();

  // --- mini spin (MainScreenMiniSpin.cpp) ---
  void SpinCreate();
  void SpinComplate();
  void SpinTableCreate();
  void SpinAgainTableCreate();

  // --- missions (MainScreenMissions.cpp) ---
  int GetMissionPanding();
  void MissionTableCreate();
  void MissionScrollCreate();

  // --- free coins (MainScreenFreeCoins.cpp) ---
  void FreeCoinPenalCreate();
  void showRewardAd();
  void checkIsAdLoad(float dt);

  // Nodes and state, named as the game names them (tests find them here).
  engine::RefPtr<engine::Layer> HomePanelLayer;
  engine::RefPtr<engine::Layer> HomePanel[4];   // 1 daily wheel, 2 play, 3 rate
  engine::RefPtr<engine::Sprite> PanelBack[4];
  int TouchPanelIndex = 0;
  engine::Vec2 TouchBeganPoint;                  // in HomePanelLayer space
  engine::RefPtr<engine::Sprite> BigSpinWheel;
  int WheelStep = 0;

  engine::RefPtr<engine::Label> TotalCoinLabel, TotalGemsLabel;
  engine::RefPtr<engine::ProgressTimer> LevelProgressBar;
  engine::RefPtr<engine::Label> LevelPercentLabel, LevelNumberLabel;
  engine::RefPtr<engine::Sprite> LevelStar;
  engine::RefPtr<engine::Sprite> SettingBtn;
  engine::RefPtr<engine::Sprite> FreeCoinIcon, FreeCoinIconPanel;
  engine::RefPtr<engine::Label> FreeCoinTimeLabel;
  engine::RefPtr<engine::Sprite> MissionBtn, MissionBadge;
  engine::RefPtr<engine::Label> MissionBadgeLabel;

  bool isSpinTablePop = false, isSpinAgainPop = false, isMissionPop = false, isFreeCoinPop = false;
  engine::RefPtr<engine::Layer> SpinTablePenal, SpinAgainPenal, MissionPenal, FreeCoinPenal;
  // Each popup's close button.
  engine::RefPtr<engine::Sprite> SpinTableClose, SpinAgainClose, MissionClose, FreeCoinClose;

  // Mini spin.
  engine::RefPtr<engine::Sprite> SpinBoard, SpinInfoBtn, MiniSpinBtn, ReelWindow;
  engine::RefPtr<engine::ProgressTimer> SpinProgressBar;
  engine::RefPtr<engine::Label> SpinStatusLabel;
  engine::RefPtr<engine::ListView> ReelList;
  engine::RefPtr<engine::Node> ReelItem;
  engine::RefPtr<engine::Layer> ReelLayer[4];
  int ReelSteps[4] = {0, 0, 0, 0};
  int CoinPerIcon = 0;
  engine::RefPtr<engine::Sprite> SpendGemsBtn;
  // What TotalCoinLabel shows while the ten coins of a win fly to it.
  long long ShownCoins = 0;

  // Missions.
  engine::RefPtr<engine::Sprite> MissionListBack;
  engine::RefPtr<engine::ScrollView> MissionScroll;
  // Per quest index: the row and the nodes a claim changes.
  struct QuestRowNodes {
    engine::RefPtr<engine::Sprite> row, claimButton, finishedMark;
  };
  std::vector<QuestRowNodes> QuestRow;
  int ClaimedCount = 0, ClaimableCount = 0;
  std::vector<float> RowSlotY;  // slots 1 to MaxQuestLoop (entry 0 unused)
  engine::Vec2 MissionTouchBegan;  // in MissionPenal space

  // Free coins.
  engine::RefPtr<engine::Sprite> WatchBtn;
  engine::RefPtr<engine::Label> FreeCoinMessage, WatchBtnLabel;

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  // Saves and asks the host for its exit dialog.
  void leaveScreen() override;
  // The back key closes the first open popup: pay table, speed-up, missions, free coins.
  void closeOpenPopup() override;

 private:
  // Layout (MainScreenLayout.cpp).
  void buildTopBar();
  void buildPanels();
  void buildMissionButton();
  void refreshLevelBar();
  // The target of panel 1, 2 or 3 after its tap.
  void openPanelTarget(int panel);

  // Popups: opening sets the flag and brings the layer in; closing clears the
  // flag, squashes nothing and scales the layer out.
  void openHomePopup(engine::Layer* popup, bool& flag, int z);
  void closeHomePopup(engine::Layer* popup, bool& flag);
  // The close button of the open popup: sound, 0.5 s lock, press squash, close.
  void tapCloseButton(engine::Sprite* button, engine::Layer* popup, bool& flag);
  // A new popup layer at the design box's corner, at scale 0 (removing `old`).
  engine::RefPtr<engine::Layer> newPopupLayer(engine::RefPtr<engine::Layer>& old);

  // Mini spin (MainScreenMiniSpin.cpp).
  void buildSpinBoard();
  void tapMiniSpin();
  void tapSpendGems();
  void updateMiniSpin();
  // One of the ten coins of a win arriving at the coin counter.
  void coinArrived();

  // Missions (MainScreenMissions.cpp).
  void buildMissionBadge();
  void refreshMissionBadge();
  bool claimAt(const engine::Touch& touch);

  // Free coins (MainScreenFreeCoins.cpp).
  void updateFreeCoins();
  void tapWatch();

  // Coin labels from the globals.
  void showTotals();
};
