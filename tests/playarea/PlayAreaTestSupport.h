#pragma once
// The play screen on the fixed-step director: a fresh store per test, the
// game's resources and sprite sheets, a recording audio backend, and a probe
// that reads the screen's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/GameScenes.h"
#include "app/GameState.h"
#include "app/SpriteSheets.h"
#include "app/Store.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "slot/BetTable.h"
#include "slot/PlayArea.h"
#include "slot/rules/Paylines.h"
#include "tests/support/ScratchDir.h"

// Reads and sets the screen's state (a friend of PlayArea).
struct PlayAreaProbe {
  PlayArea* p;

  int& betIndex() { return p->BetPrizeInt; }
  int& freeSpins() { return p->FreeSpinTotal; }
  int totalWin() const { return p->TotalWinPrize; }
  int bonusWin() const { return p->BonusWinPrize; }
  float reelSpeed() const { return p->ReelSpeed; }
  int reelLoopCount(int reel) const { return p->ReelLoopCount[reel]; }
  int reelPhase(int reel) const { return p->reelPhase_[reel]; }
  bool spinInFlight() const { return p->spinInFlight_; }
  bool levelUpOpen() const { return p->isLevelUpPop; }
  bool winPopOpen() const { return p->isWinPop; }
  bool boosterPanelOpen() const { return p->isBoosterPenal; }
  bool outOfCoinsOpen() const { return p->isOutofCoinPop; }
  int freeSymbolCount() const { return p->FreeSymbolCount; }
  int bonusSymbolCount() const { return p->BonusSymbolCount; }
  const slot::Grid& shown() const { return p->SpinNumber; }
  const slot::Grid& next() const { return p->NextSpinNumber; }
  int64_t levelCoinsInFlight() const { return p->levelCoinsInFlight_; }
  const std::vector<int>& winLines() const { return p->WinLineList; }
  int lineWin(int line) const { return p->LineWinPrize[line]; }
  int lineTotal() const { return p->LineTotal; }
  const slot::LevelConfig& config() const { return p->config_; }
  void forceNext(const slot::Grid& g) { p->forceNextOutcome(g); }
  // Prices a made-up line win as the evaluation does (no spin behind it).
  void priceLineWin(int coins) {
    p->LineWinPrize.fill(0);
    p->LineWinPrize[1] = coins;
    p->LineScoreCalculate();
  }
 // A line of the screen's state for a failure message.
  std::string state() const {
    std::string out = "scenes " + std::to_string(engine::Director::getInstance()->getSceneCount()) +
                      " popup " + std::to_string(isPoppupOpen) + " levelUp " + std::to_string(p->isLevelUpPop) +
                      " booster " + std::to_string(p->isBoosterPenal) + " help " + std::to_string(p->isHelpPenal) +
                      " outOfCoins " + std::to_string(p->isOutofCoinPop) + " inFlight " +
                      std::to_string(p->spinInFlight_) + " touches " + std::to_string(touchesOn()) + " spin " +
                      std::to_string(p->SpinBtn->getOpacity()) + " auto " + std::to_string(p->AutoBtn->getTag()) +
                      "/" + std::to_string(p->AutoBtn->getOpacity()) + " round " +
                      std::to_string(p->SpinRoundBtn->getTag()) + " free " + std::to_string(p->FreeSpinTotal) +
                      " winPop " + std::to_string(p->isWinPop) + " timers";
    for (const char* key : {"LineDrowSchdule", "SecondTimeLineAnimation", "FreeSpinMethod", "AutoSpinMethod",
                            "TapOnAllBtn", "AdBreak", "ChackBacktoAdsView", "BounsPopCreate", "BonusGame",
                            "OneWhiteLineAnimation", "LevelUpCreate", "WinPopEnd", "setTouche"})
      if (p->isScheduled(key)) out += std::string(" ") + key;
    return out + "; " + presentation();
  }
  std::string presentation() const {
    std::string out = "show " + std::to_string(p->LineShowInt) + " sched " + std::to_string(p->isLineSchedule);
    for (int line : p->WinLineList)
      out += " line" + std::to_string(line) + ":" +
             (p->LineSprite[line] ? std::to_string(p->LineSprite[line]->getNumberOfRunningActions()) +
                                        (p->LineSprite[line]->getParent() ? "p" : "-")
                                  : "null");
    return out;
  }
  bool countUpsDone() const {
    return !p->winCountUp_.running() && !p->popCountUp_.running() && !p->bonusCountUp_.running();
  }
  void showCoins() { p->showCoins(); }
  bool touchesOn() const { return p->touchListener()->isEnabled(); }

  engine::Sprite* spin() const { return p->SpinBtn; }
  engine::Sprite* spinRound() const { return p->SpinRoundBtn; }
  engine::Sprite* autoBtn() const { return p->AutoBtn; }
  engine::Sprite* turbo() const { return p->TurboBtn; }
  engine::Sprite* betPlus() const { return p->BetPlusBtn; }
  engine::Sprite* betMinus() const { return p->BetMinusBtn; }
  engine::Sprite* maxBet() const { return p->MaxBetBtn; }
  engine::Sprite* doubleBtn() const { return p->DoubleBtn; }
  engine::Sprite* boosterBtn() const { return p->BoosterBtn; }
  engine::Sprite* back() const { return p->BackBtn; }
  engine::Sprite* boosterUse(int kind) const { return p->BoosterUseBtn[kind]; }
  engine::Sprite* boosterClose() const { return p->BoosterCloseBtn; }
  engine::Sprite* boosterIcon() const { return p->BoosterUseIcon; }
  engine::Sprite* levelUpOk() const { return p->LevelUpOkBtn; }
  engine::Sprite* outOfCoinsClose() const { return p->OutofCoinCloseBtn; }
  engine::Sprite* helpClose() const { return p->HelpCloseBtn; }
  engine::Node* levelUpPanel() const { return p->LevelUpPenal; }
  engine::Sprite* questNotice() const { return p->QuestNotice; }
  engine::Label* coinLabel() const { return p->TotalCoinLabel; }
  engine::Label* winLabel() const { return p->WinLabel; }
  engine::Label* betLabel() const { return p->BetLabel; }
  engine::Label* counterLabel() const { return p->SpinCountLabel; }
  engine::Label* modeLabel() const { return p->SpinModeLabel; }
  engine::Label* percentLabel() const { return p->LevelPercentLabel; }
  engine::Label* levelLabel() const { return p->LevelNumberLabel; }
  engine::ProgressTimer* levelBar() const { return p->LevelProgressBar; }

  // The win presentation.
  engine::Node* winPanel() const { return p->WinPenalLayer; }
  engine::Label* winPopLabel() const { return p->WinPopLabel; }
  engine::Sprite* winTitle() const { return p->WinTitleSprite; }
  engine::Node* awardPopup() const { return p->AwardPopLayer; }
  engine::Sprite* awardTitle() const { return p->AwardTitleSprite; }
  engine::Sprite* lineSprite(int line) const { return p->LineSprite[line]; }
  engine::Sprite* centerBack() const { return p->CenterBack; }
  engine::Sprite* cell(int reel, int pos) const { return p->ReelSprite[reel][pos]; }
  int& reelLoopCount(int reel) { return p->ReelLoopCount[reel]; }
  int lineShown() const { return p->LineShowInt; }
  // The help panel.
  bool helpOpen() const { return p->isHelpPenal; }
  engine::Node* helpLayer() const { return p->HelpLayer; }
  engine::Node* helpPage(int i) const { return p->HelpPage[i]; }
  engine::Sprite* helpCaption(int i) const { return p->HelpBtnText[i]; }
  engine::Sprite* helpDot(int i) const { return p->HelpDot[i]; }
  engine::Sprite* helpMarker() const { return p->HelpDotMarker; }
  int helpPageIndex() const { return p->HelpPageIndex; }
};

namespace playtest {

// A pushed game that hands back after 0.1 s: `result` writes DoubleWInPrize,
// then the game's flag is set and the scene pops.
inline SceneFactory ScriptedGame(bool bonus, std::function<void()> result) {
  return [bonus, result] {
    auto scene = engine::Scene::create();
    scene->setName(bonus ? "ScriptedBonus" : "ScriptedDouble");
    scene->scheduleOnce(
        [bonus, result](float) {
          if (result) result();
          BounusGameBool = bonus;
          DoubleGameBool = !bonus;
          engine::Director::getInstance()->popScene();
        },
        "handBack", 0.1f);
    return scene;
  };
}

// An ad break that counts itself and hands back after 0.1 s, as the loading
// screen does.
inline SceneFactory ScriptedAdBreak(int& count) {
  return [&count] {
    ++count;
    auto scene = engine::Scene::create();
    scene->scheduleOnce(
        [](float) {
          AdsShowSpinCounter = 0;
          LoadingViewVistBool = true;
          engine::Director::getInstance()->popScene();
        },
        "handBack", 0.1f);
    return scene;
  };
}

// The coins a grid's paylines pay at a bet level, by the rules alone.
inline int64_t LinePrize(const slot::LevelConfig& cfg, const slot::Grid& g, int betLevel) {
  const int lineTotal = std::min(cfg.lineTotal(), slot::kMaxLines);
  slot::LineDataTypevector runs{{0, 0}};
  slot::LineChack(g, cfg.lines, runs);
  const slot::LinePrizes p = slot::PlayLinePrizes(cfg.pay, runs, lineTotal, betLevel);
  int64_t sum = 0;
  for (int i = 1; i <= lineTotal; ++i) sum += p.lineWinPrize[i] > 0 ? p.lineWinPrize[i] : 0;
  return sum;
}

// Fits the display globals to a window of w x h pixels, as the launch does.
inline void FitWindow(float w, float h) {
  const DisplayFit fit = ComputeDisplayFit(w, h);
  PublishDisplayFit(fit);
  engine::Director::getInstance()->setVisibleSize(ViewResolutionSize);
}

// A one-finger drag from `from` to `to` in `moves` steps, one frame apart.
inline void Drag(engine::Vec2 from, engine::Vec2 to, int moves = 6) {
  engine::Director* d = engine::Director::getInstance();
  d->dispatchTouches(engine::TouchPhase::Began, {engine::Touch(1, from)});
  engine::Vec2 last = from;
  for (int i = 1; i <= moves; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(moves);
    const engine::Vec2 at(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
    d->dispatchTouches(engine::TouchPhase::Moved, {engine::Touch(1, at, last, from)});
    last = at;
    d->mainLoop(1.0f / 60);
  }
  d->dispatchTouches(engine::TouchPhase::Ended, {engine::Touch(1, to, last, from)});
}

inline slot::Grid GridOf(std::initializer_list<std::array<int, 3>> reels) {
  slot::Grid g{};
  int r = 1;
  for (const auto& cells : reels) g[r++] = cells;
  return g;
}

// Grids the presentation tests spin onto (prizes at the first bet, 100 coins).
// Paylines never match past reel 1, no special symbols: a spin that pays nothing.
const slot::Grid kLosing = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});
// Ones along the middle row of reels 1 to 3: payline 1 pays 50.
const slot::Grid kOneLine = GridOf({{5, 1, 3}, {6, 1, 4}, {7, 1, 5}, {3, 4, 8}, {3, 4, 9}});
// The same, with twos along the top row: paylines 1 and 2, 100.
const slot::Grid kTwoLines = GridOf({{5, 1, 2}, {6, 1, 2}, {7, 1, 2}, {3, 4, 8}, {3, 4, 9}});
// Threes along the middle row (800, 8 bets: big), nines on four reels (1200,
// 12 bets: mega) and on five (6000: super).
const slot::Grid kBig = GridOf({{1, 3, 2}, {4, 3, 5}, {6, 3, 7}, {8, 3, 1}, {2, 3, 4}});
const slot::Grid kMega = GridOf({{1, 9, 2}, {3, 9, 4}, {5, 9, 6}, {7, 9, 8}, {2, 1, 3}});
const slot::Grid kSuper = GridOf({{1, 9, 2}, {3, 9, 4}, {5, 9, 6}, {7, 9, 8}, {2, 9, 3}});

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::UserDefault::setStorePath(scratch_.path() + "/store.sqlite");
    engine::Clock::setManual(1800000000000LL);
    ResetGameState();
    PlayArea::resetPushedScreens();
    // The pushed games hand back by themselves: the bonus game and the
    // double-up game return the stake unchanged, the ad break returns.
    PlayArea::pushedScreens().bonusGame = ScriptedGame(true, nullptr);
    PlayArea::pushedScreens().doubleUp = ScriptedGame(false, nullptr);
    PlayArea::pushedScreens().adBreak = ScriptedAdBreak(adBreaks_);
    engine::Director::getInstance()->reset();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    audio_ = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));
    engine::Random::seed(seed());
    AppDelegate::UserDefaultLoad();
    PrepareBetTable();
    store::setBool("isPlayareaFirstTime", true);
    LoadAllSpriteSheets();
    RegisterGameScenes();
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    ResetDisplayGlobals();
    engine::AudioEngine::getInstance().setBackend(nullptr);
    engine::UserDefault::reset();
    PlayArea::resetPushedScreens();
  }
  virtual uint32_t seed() const { return 20261222u; }

  // Opens the play screen and runs its first frame.
  PlayAreaProbe open() {
    engine::Director::getInstance()->runWithScene(PlayArea::createScene());
    step();
    return probe();
  }
  PlayAreaProbe probe() const {
    engine::Scene* scene = engine::Director::getInstance()->getSceneStack().front();
    for (const auto& c : scene->getChildren())
      if (auto* p = dynamic_cast<PlayArea*>(c.get())) return PlayAreaProbe{p};
    ADD_FAILURE() << "no play screen";
    return PlayAreaProbe{nullptr};
  }
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
  }
  static void advance(double seconds) { engine::Director::getInstance()->runFixed(seconds); }
  // Steps until `done` holds; the seconds it took, or -1 after `limit` seconds.
  static double until(const std::function<bool()>& done, double limit = 60) {
    const double frame = 1.0 / 60;
    for (double t = 0; t <= limit; t += frame) {
      if (done()) return t;
      step();
    }
    return -1;
  }
  static void tap(const engine::Node* n) {
    ASSERT_NE(n, nullptr);
    const engine::Size c = n->getContentSize();
    engine::Director::getInstance()->tap(n->convertToWorldSpace(engine::Vec2(c.width / 2, c.height / 2)));
  }
  static bool onPlayScreen() {
    return engine::Director::getInstance()->getSceneCount() == 1;
  }
  // Effects played since the last clear.
  int played(const std::string& sound) const {
    int n = 0;
    for (const auto& c : audio_->calls()) n += (c.op == "playEffect" && c.name == sound);
    return n;
  }
  // Waits for the end of a touch lock (taps during one are lost), then taps.
  static void tapWhenReady(PlayAreaProbe s, const engine::Node* n) {
    ASSERT_GE(until([&] { return s.touchesOn(); }, 2), 0) << "touches stay locked";
    tap(n);
  }
  // Taps spin and waits until the screen is at rest again (the spin priced,
  // the level-up panel closed, the buttons back): the seconds it took.
  double spinOnce(PlayAreaProbe s) {
    const int spins = AdsShowSpinCounter;
    tapWhenReady(s, s.spin());
    EXPECT_GE(until([&] { return AdsShowSpinCounter > spins; }, 1), 0) << "the spin did not start";
    return until([&] {
      if (s.levelUpOpen() && s.levelCoinsInFlight() == 0) tap(s.levelUpOk());
      return !s.spinInFlight() && s.spin()->getOpacity() == 255 && !isPoppupOpen;
    });
  }

  // Between the cases of one test: a new screen on the same store, with the
  // counters a case looks at back to 0.
  static void closeScreen() {
    engine::Director::getInstance()->reset();
    for (int i = 0; i < slot::kQuestTableSize; ++i) MissonComplateData[i] = MissonNotification[i] = 0;
    AdsShowSpinCounter = 0;
    UseBoosterInt = 0;
    isPoppupOpen = BounusGameBool = DoubleGameBool = false;
  }

  mgtest::ScratchDir scratch_{"playarea"};
  int adBreaks_ = 0;
  engine::NullAudioBackend* audio_ = nullptr;
};

}  // namespace playtest
