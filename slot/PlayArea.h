#pragma once
// The play screen: a five-reel, three-row slot machine with its controls.
//
// One class, split into files by concern:
//   PlayArea.cpp              scene factory, init order, per-frame update, tap routing, leaving
//   PlayAreaLayout.cpp        the top bar, the control bar, the reel window, the double-up button
//   PlayAreaSpinCycle.cpp     bets, spin and quick stop, automatic spins, reel motion, what
//                             follows an evaluation, the ad break
//   PlayAreaPayout.cpp        outcome and strips, payline measurement, line prizes, crediting
//   PlayAreaFeatures.cpp      free spins, the bonus hand-over, returns from the games, boosters
//   PlayAreaLevels.cpp        level progress, the level-up panel and its coins, quests, notices
//   PlayAreaPresentation.cpp  the win presentation: symbol animations, long-strip stars,
//                             paylines in cycles with their stars, the win panels and
//                             award popups
//   PlayAreaPopups.cpp        the help panel and its pages, the out-of-coins popup, the
//                             booster panel's look
//   PlayAreaRoundLog.cpp      the round history: each priced spin appended to slot/RoundLog
// The rules come from slot/rules (one implementation, shared with the
// simulator); the screen calls them and presents their results.
//
// Timing: everything runs on the director's frame loop, through timers keyed
// by name on this layer and actions on its nodes, so a fixed-step director
// reproduces a session exactly. Coins: every credit goes through creditCoins,
// which holds the balance in the 32-bit range (logged when it stops there).
//
// The screens pushed over the play screen (the bonus game, the double-up game,
// the ad break, the settings panel) and the screen it leaves to come from
// pushedScreens(): by default each is created by its own module; tests may
// put scripted screens in their place.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "slot/CountUp.h"
#include "slot/config/LevelConfig.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Payout.h"
#include "slot/rules/SlotTypes.h"


class PlayArea : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  struct PushedScreens {
    SceneFactory bonusGame;  // the lucky-card bonus game
    SceneFactory doubleUp;   // the double-up card game
    SceneFactory adBreak;    // the loading screen with advertisements
    SceneFactory settings;   // the settings panel
    SceneFactory leave;      // the transition screen back to the home screen
  };
  static PushedScreens& pushedScreens();
  static void resetPushedScreens();

  // Outcome, strips and evaluation.
  void SpinCreate();
  void LineChack();
  void PlayLineAnimation();
  void LineScoreCalculate();
  void WinPopCreate();

  // The spin cycle.
  void allBtnTouchOff();
  void TapOnAllBtn();
  void SpinActionRun();
  void allBtnTouchOn();
  void AutoSpinMethod();
  void FreeSpinMethod();
  void ChackBacktoAdsView();
  void OneWhiteLineAnimation();
  void update(float dt) override;

  // Features.
  void BounsPopCreate(int kind);
  void BoostTabalCreate();
  void PenalBtnChange();

  // Levels and quests.
  void SpinStarAnimation();
  void LevelUpCreate();
  void SparkAnimation();
  void QuestCounter(int kind, int value);
  void QuestChack();
  void NotifacationCreate(const std::string& text);

  // The win presentation.
  void FullAnimationAction(int reel);
  void LineAnimationCreate();
  void WhiteLineAnimtion(int symbol);
  void PlayLineStarAnimation(int payline);
  void LineDrowSchdule();
  void PlaySecondLineAnimation(int payline);
  void SecondTimeLineAnimation();

  // Panels without a game step behind them.
  void HelpTabalCreate();
  void OutofCoinPopCreate();

  // Puts `next` in place of the drawn next outcome (strips included): for
  // tests and for reproducing a reported spin.
  void forceNextOutcome(const slot::Grid& next);

  // The sprite-frame name of frame `frame` of symbol `id` (0 blurred, 1 still,
  // the frame after the last the lit one).
  static std::string SymbolFrame(int id, int frame);

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void leaveScreen() override;
  void closeOpenPopup() override;

 private:
  friend struct PlayAreaProbe;  // tests and benchmarks look inside

  // Button feedback: the press squash (three 0.1 s steps, the spin button's
  // 0.05 s), then `then` (may be empty).
  enum class Press { Normal, Spin };
  void pressButton(engine::Node* button, float baseScale, Press kind, std::function<void()> then);
  static void setEnabled(engine::Node* button, bool on);
  // The per-axis scale of the layout: x by screenSize.width / 1136, y by
  // screenSize.height / 640 (swapped for a portrait screen).
  static void setPerAxisScale(engine::Node* n);
  // The per-axis scale spread over the visible area as the design points are:
  // backdrops that span the whole width or height keep covering it.
  static void setCoverScale(engine::Node* n);
  static bool isEnabled(const engine::Node* button);
  void tapsMachine(const engine::Touch& touch);
  // No spin in flight and no panel open: a panel may open. A tap's action
  // waits for its press animation, in which time a spin may have started.
  bool atRest() const;

  // Layout (PlayAreaLayout.cpp).
  void buildTopBar();
  void buildControlBar();
  void buildReelWindow();
  void buildDoubleButton();
  void showCoins();
  void showBet();
  void setSpinPicture(const char* file);

  // Spin cycle (PlayAreaSpinCycle.cpp).
  void tapBetUp();
  void tapBetDown();
  void tapMaxBet();
  void tapSpin();
  void tapAuto(bool fast);
  void tapDoubleUp();
  void stopAutoSpins();  // spin step 1: the running spin finishes, no new one
  void endAutoSpins();   // back to the normal spin button and idle
  bool beginSpin();      // false when a spin is already in flight
  void quickStop();
  void reelStopped(int reel, bool quick);
  void continueAfterNoWin();
  bool adBreakDue(bool afterFreeSpins) const;
  void scheduleAdBreak();
  void pushAdBreak();
  void showSpinCounter(const char* mode, int count);
  void hideSpinCounter();
  std::vector<engine::Node*> machineButtons() const;

  // Outcome and crediting (PlayAreaPayout.cpp).
  void buildStrip(int reel, const std::vector<int>& symbols);
  int currentBet() const;
  // Credits (or debits) the balance; once nothing is still counting in, the
  // balance and the rest of the saved state are stored (storeIfSettled).
  void creditCoins(int64_t amount);
  void storeIfSettled();
  void settleCountUps();
  void showWin(int64_t amount);
  // Counts coins into the balance: c.remainder at once, then c.ticks steps of
  // c.step, one every c.interval seconds, each playing the tick sound. `shown`
  // (what the win label shows) grows with every credit; with `panel` the win
  // panel's amount follows it.
  void countIntoCoins(CoinCountUp& countUp, const char* key, int& shown, const slot::CountUp& c, bool panel);
  // Appends the priced spin to the round history (PlayAreaRoundLog.cpp).
  void logRound(const slot::PayoutInput& in, const slot::Payout& pay);

  // Features (PlayAreaFeatures.cpp).
  void returnFromBonusGame();
  void returnFromDoubleUp();
  void tapBoosterPanel(const engine::Touch& touch);
  void engageBooster(int kind);
  void disengageBooster();
  void closeBoosterPanel(float layerDelay);
  void showBoosterCounts();

  // Levels (PlayAreaLevels.cpp).
  void tapLevelUpPanel(const engine::Touch& touch);
  void closeLevelUpPanel(float layerDelay);
  void landLevelUpCoin(int64_t coins);

  // Presentation seams (PlayAreaPresentation.cpp).
  void createLineSprite(int payline);
  void endPresentationCycle();
  void showWinPanel(int64_t amount);
  void showWinPopup(const slot::WinPopPlan& plan);
  void showAwardPopup(int kind);
  void setWinPanelAmount(int64_t amount);
  void startSymbolAnimation(engine::Sprite* symbol);

  // Popups (PlayAreaPopups.cpp).
  void buildBoosterPanel();
  void setBoosterButtonAnimation(int kind, bool cancel);
  void moveBoosterMarker(int kind);
  // A tap on a panel's close button: the lock, the sound and the press; true when hit.
  bool tapsCloseButton(engine::Sprite* close, const engine::Touch& touch);
  void tapHelpPanel(const engine::Touch& touch);
  void tapOutOfCoinPopup(const engine::Touch& touch);
  // Closes a panel as the play screen's popups close (out after 0.2 s, the
  // backdrop after `layerDelay`) and removes it once it has scaled out.
  void closeAndRemove(engine::Node* panel, float layerDelay);
  void closeHelpPanel(float layerDelay);
  void buildHelpPage(int page, const engine::Size& frame);
  // The page whose picture holds `inHelpLayer`, -1 for none.
  int helpPageAt(const engine::Vec2& inHelpLayer) const;
  // Slides every page so that `page` rests, shows its caption and its dot.
  void restHelpPages(int page);
  void closeOutOfCoinPopup(float layerDelay);

  // --- configuration ---
  slot::LevelConfig config_;
  slot::LadderFigures ladder_;

  // --- machine state ---
  int BetPrizeInt = 0;
  int LineTotal = 0;
  slot::Grid SpinNumber = slot::kOpeningGrid;
  slot::Grid NextSpinNumber{};
  std::array<int, slot::kReels + 1> ReelLoopCount{};
  float ReelSpeed = 0.05f;
  std::array<std::vector<engine::RefPtr<engine::Sprite>>, slot::kReels + 1> ReelSprite;
  int FreeSpinTotal = 0;
  int AutoSpinCount = 0;
  int FreeSymbolCount = 0;
  int BonusSymbolCount = 0;
  std::array<int, slot::kMaxLines + 1> LineWinPrize{};
  std::vector<int> WinLineList;
  int TotalWinPrize = 0;
  int BonusWinPrize = 0;
  int WinCountStep = 0;
  int WinCountShow = 0;
  int WinPopShow = 0;
  int LineShowInt = 0;
  bool isStripShown = false;
  bool isLevelUp = false;
  bool isWinPop = false;
  bool isBonusBack = false;
  bool isBoosterPenal = false;
  bool isHelpPenal = false;
  bool isOutofCoinPop = false;
  bool isLevelUpPop = false;
  bool isLineSchedule = false;
  int HelpPageIndex = -1;

  // Reel motion: 0 at rest, 1 in the long move, 2 settling, 3 stopped.
  std::array<int, slot::kReels + 1> reelPhase_{};
  std::array<float, slot::kReels + 1> reelStopY_{};
  // From a spin's start until its result is priced: no other spin may start.
  bool spinInFlight_ = false;
  // Level-up coins still flying (credited as they land, or at once on leaving).
  int64_t levelCoinsInFlight_ = 0;
  bool leaving_ = false;

  CoinCountUp winCountUp_;    // the normal-win count-up
  CoinCountUp popCountUp_;    // the big-win popup's count-up
  CoinCountUp bonusCountUp_;  // a bonus result or a double-up gain

  // --- nodes ---
  engine::RefPtr<engine::Sprite> SpinBtn, SpinRoundBtn, AutoBtn, TurboBtn, BetPlusBtn, BetMinusBtn,
      MaxBetBtn, DoubleBtn, BoosterUseIcon, BoosterBtn, HelpBtn, SettingBtn, BackBtn;
  engine::RefPtr<engine::Sprite> ProgressBack;
  engine::RefPtr<engine::ProgressTimer> LevelProgressBar;
  engine::RefPtr<engine::Label> LevelPercentLabel, LevelNumberLabel, TotalCoinLabel, BetLabel,
      WinLabel, SpinCountLabel, SpinModeLabel;
  std::string LevelPercentText;
  engine::RefPtr<engine::Sprite> CenterBack;
  engine::RefPtr<engine::ListView> reelList_;
  engine::RefPtr<engine::Node> reelContainer_;
  std::array<engine::RefPtr<engine::Node>, slot::kReels + 1> reelStrip_;
  std::array<engine::RefPtr<engine::Sprite>, slot::kMaxLines + 1> LineSprite;
  std::array<engine::Vec2, 10> LinePos{};

  engine::RefPtr<engine::Node> LevelUpPenal;
  engine::RefPtr<engine::Sprite> LevelUpOkBtn;
  engine::RefPtr<engine::Sprite> QuestNotice;

  engine::RefPtr<engine::Node> WinPenalLayer, AwardPopLayer;
  engine::RefPtr<engine::Label> WinPopLabel;
  engine::RefPtr<engine::Sprite> WinTitleSprite, AwardTitleSprite;

  engine::RefPtr<engine::Node> BoosterPanel;
  std::array<engine::RefPtr<engine::Sprite>, 5> BoosterBox, BoosterUseBtn;
  std::array<engine::RefPtr<engine::Label>, 5> BoosterCountLabel;
  engine::RefPtr<engine::Sprite> BoosterMarker, BoosterCloseBtn;
  engine::RefPtr<engine::Label> BoosterInfoLabel;

  engine::RefPtr<engine::Node> HelpLayer;
  engine::RefPtr<engine::Sprite> HelpCloseBtn, HelpBack, HelpDotMarker;
  engine::RefPtr<engine::ScrollView> helpScroll_;
  std::array<engine::RefPtr<engine::Node>, 5> HelpPage;
  std::array<engine::RefPtr<engine::Sprite>, 5> HelpDot, HelpBtnText;
  engine::Vec2 HelpTouchStart, HelpTouchLast;
  int helpCurrentPage_ = 0;
  engine::RefPtr<engine::Node> OutofCoinLayer;
  engine::RefPtr<engine::Sprite> OutofCoinCloseBtn;
};
