// A seeded session through the real screen: manual, automatic and fast spins,
// free spins, bonus games, double-ups, boosters, bet changes, level-ups and ad
// breaks. The lucky-card game and the double-up game are the real screens,
// played through with taps: their prizes and amounts are followed with their
// own rules (the cards' total times the stake; each bet's card), and what they
// hand back must be what those rules give. Before every spin the coin balance
// must equal what the test expects from the rules alone: the balance before
// the last spin, minus its bet when it was paid, plus its line win (booster
// included), its bonus result, its double-up gains and losses and its level-up
// reward. The coin label shows the balance on every frame; at rest the win
// label shows the last credit and a win panel opened by the spin shows its
// line win. At the end the store holds what the game holds.
//
// MG_CONSERVATION_SPINS=N plays N spins (default: a CI-sized session);
// MG_CONSERVATION_SEED=N plays another session; MG_CONSERVATION_TRACE=N prints
// the screen's state, taps and credits around spin N.
#include <cstdlib>
#include <random>

#include "PlayAreaTestSupport.h"
#include "bonus/BounsGameScreen.h"
#include "bonus/DoubleScreen.h"
#include "bonus/rules/DoubleUp.h"
#include "slot/rules/Levels.h"
#include "slot/rules/Payout.h"
#include "tests/support/StoreFile.h"

namespace {

using playtest::GridOf;
using playtest::PlayFixture;

int SessionSpins() {
  const char* v = std::getenv("MG_CONSERVATION_SPINS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 600;
}


// The screen layer of the running scene when it is a T.
template <class T>
T* Running() {
  engine::Scene* top = engine::Director::getInstance()->getRunningScene();
  if (!top || top->getChildren().empty()) return nullptr;
  return dynamic_cast<T*>(top->getChildren().front().get());
}

class Conservation : public PlayFixture {
 protected:
  // MG_CONSERVATION_SEED=N seeds the game's generator differently.
  uint32_t seed() const override {
    const char* v = std::getenv("MG_CONSERVATION_SEED");
    return v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) : 4242u;
  }
};

TEST_F(Conservation, EveryCoinOfEverySpinIsAccountedFor) {
  const int target = SessionSpins();
  std::mt19937 driver(99);  // the test's own choices, apart from the game's generator
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(1, 100)(driver) <= percent; };
  auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(driver); };

  int started = 0, autoLeft = 0;
  // MG_CONSERVATION_TRACE=N prints what happens around spin N.
  const char* traceAt = std::getenv("MG_CONSERVATION_TRACE");
  const int traceSpin = traceAt ? std::atoi(traceAt) : -100;
  auto traced = [&] { return started >= traceSpin - 5 && started <= traceSpin; };
  isOneDayComplate = 2;  // interstitial breaks every TotalNumberofSpinAfterAd spins
  int64_t expected = 0;  // the balance the rules say
  int64_t pending = 0;   // credits of the spin in progress, known so far
  int multiplier = 1;    // booster of the spin in progress
  int64_t winShown = 0;  // what the win label should end on
  int adBreaks = 0, bonusGames = 0, doubleUps = 0, levelUps = 0, freeSpins = 0, autoRuns = 0;
  int doubleBets = 0, doubleLosses = 0, gemRestores = 0, panels = 0;

  // The real games (the fixture scripts them for the other tests).
  PlayArea::resetPushedScreens();
  PlayArea::pushedScreens().adBreak = playtest::ScriptedAdBreak(adBreaks);
  TotalGems = 10;

  // One visit to a pushed game: what it was entered with and what its rules say so far.
  struct Visit {
    const void* screen = nullptr;
    double since = 0;     // seconds since the screen or its last step appeared
    int stake = 0;        // DoubleWInPrize on entry
    int amount = 0;       // the double-up amount by the rules
    int bets = 0, lastBet = 0;
    bool decided = true;  // the last bet's card has been seen
    bool paid = false;    // the lucky-card prize is in the ledger
    bool lostPopup = false;  // the double-up's lost popup has been seen (its buttons scale in)
  } visit;
  bool inDoubleUp = false;

  auto s = open();
  expected = TotalCoin;
  const std::string storeFile = scratch_.path() + "/store.sqlite";
  int spinsCounted = MissonComplateData[1];
  std::string last;
  int levelBefore = GameLevel;
  double idle = 0;
  const double frame = 1.0 / 60;

  // Called after every frame and every tap: a spin that has just started is
  // checked against the ledger and opens the next entry.
  int lastCoins = TotalCoin;
  // The win panel of the spin in progress (a new one when its line win opens one).
  const engine::Node* panelAtStart = nullptr;
  bool panelChecked = true;
  int64_t panelWin = 0;
  std::string lastState;
  auto observe = [&] {
    if (traced()) {
      const std::string st = s.state();
      if (st != lastState) std::printf("  t=%.3f %s\n", engine::Director::getInstance()->getTotalTime(), st.c_str());
      lastState = st;
    }
    if (traced() && TotalCoin != lastCoins) {
      std::printf("  t=%.3f coins %d -> %d win %d shown", engine::Director::getInstance()->getTotalTime(), lastCoins,
                  TotalCoin, s.totalWin());
      for (int r = 1; r <= 5; ++r)
        for (int k = 0; k < 3; ++k) std::printf(" %d", s.shown()[r][k]);
      std::printf("\n");
      lastCoins = TotalCoin;
    }
    ASSERT_EQ(s.coinLabel()->getString(), std::to_string(TotalCoin)) << "spin " << started;
    // Every spin start counts quest counter 1 (the game's own spin count): a
    // spin may start in the frame that ends the one before.
    if (MissonComplateData[1] != spinsCounted) {
      ASSERT_EQ(MissonComplateData[1], spinsCounted + 1) << "two spins started together";
      spinsCounted = MissonComplateData[1];
      const bool free = s.spinRound()->getTag() == 10;
      const int bet = BetPrize[s.betIndex()];
      expected += pending - (free ? 0 : bet);
      ASSERT_EQ(TotalCoin, expected) << "at the start of spin " << started + 1 << " (" << (free ? "free" : "paid")
                                     << ", bet " << bet << "); the last spin: " << last;
      // The stake and every earlier credit are in the store already: a crash
      // from here on loses nothing but this spin.
      ASSERT_EQ(mgtest::StoredValue(storeFile, "TotalCoin"), std::to_string(TotalCoin))
          << "stored at the start of spin " << started + 1;
      multiplier = slot::BoosterMultiplier(UseBoosterInt);
      panelAtStart = s.winPanel();
      panelChecked = false;
      const int64_t lines = playtest::LinePrize(s.config(), s.next(), s.betIndex()) * multiplier;
      last = "grid";
      for (int r = 1; r <= 5; ++r)
        for (int k = 0; k < 3; ++k) last += " " + std::to_string(s.next()[r][k]);
      last += ", lines " + std::to_string(lines) + ", bet level " + std::to_string(s.betIndex());
      pending = lines;
      winShown = lines;
      panelWin = lines;
      if (GameLevel != levelBefore) {
        ++levelUps;
        pending += int64_t(slot::kLevelUpCoins) * slot::LevelUpRewardFor(GameLevel).coinStep;
      }
      levelBefore = GameLevel;
      if (traced())
        std::printf("spin %d %s coins %d booster %d %s\n", started + 1, free ? "free" : "paid", TotalCoin,
                    UseBoosterInt, last.c_str());
      freeSpins += free;
      ++started;
      idle = 0;
    }
  };
  auto tapNow = [&](const engine::Node* n) {
    if (traced())
      std::printf("  t=%.3f tap %s\n", engine::Director::getInstance()->getTotalTime(), n->getName().c_str());
    tap(n);
    observe();
  };

  // Plays the lucky-card or double-up screen when it is on top, and books the
  // double-up's result once it has handed back.
  auto playPushedGame = [&] {
    BounsGameScreen* lucky = Running<BounsGameScreen>();
    DoubleScreen* dbl = Running<DoubleScreen>();
    if (const void* screen = lucky ? static_cast<const void*>(lucky) : dbl) {
      if (visit.screen != screen) {
        visit = Visit{};
        visit.screen = screen;
        visit.stake = visit.amount = DoubleWInPrize;
        if (dbl) {
          inDoubleUp = true;
          if (TotalGems < 5 && chance(50)) TotalGems = 10;  // the player buys gems
        }
      }
      visit.since += frame;
    } else if (inDoubleUp) {
      // Back from the double-up game: it handed back what its bets came to.
      inDoubleUp = false;
      ASSERT_EQ(DoubleWInPrize, visit.amount) << "double-up entered with " << visit.stake << " after " << visit.bets
                                              << " bets";
      pending += int64_t(visit.amount) - visit.stake;
      winShown = visit.amount;
      ++doubleUps;
    }
    if (lucky) {
      // Turn cards in a random order until the second joker; the prize is
      // the cards' total times the stake, boosted as the spin was.
      if (lucky->isWinPopupOpen() && !visit.paid) {
        ASSERT_EQ(DoubleWInPrize, lucky->game().prize(visit.stake)) << "total " << lucky->game().total();
        pending += int64_t(DoubleWInPrize) * multiplier;
        winShown += int64_t(DoubleWInPrize) * multiplier;
        visit.paid = true;
        visit.since = 0;
        ++bonusGames;
      }
      if (lucky->touchListener()->isEnabled() && visit.since > 0.3) {
        if (lucky->isFirstPopupOpen()) {
          tapNow(lucky->firstOkButton());
        } else if (lucky->isWinPopupOpen()) {
          tapNow(lucky->winOkButton());
        } else if (lucky->card(1) && !lucky->game().over()) {
          std::vector<int> faceDown;
          for (int k = 1; k <= 15; ++k)
            if (!lucky->game().turned(k)) faceDown.push_back(k);
          const int k = faceDown[static_cast<size_t>(pick(0, static_cast<int>(faceDown.size()) - 1))];
          engine::Director::getInstance()->tap(lucky->slotPoint(lucky->game().slot(k)));
          observe();
        }
      }
    } else if (dbl) {
      // Bet up to three times; take a win, or leave a loss with or without
      // the 5-gem restore of the amount the game was entered with.
      if (dbl->betPending() && !visit.decided) {
        visit.amount = bonus::AmountAfterBet(visit.lastBet, visit.amount, dbl->drawnSuit());
        visit.decided = true;
        doubleLosses += visit.amount == 0;
      }
      if (dbl->isLostPopupOpen() != visit.lostPopup) {
        visit.lostPopup = dbl->isLostPopupOpen();
        visit.since = 0;
      }
      if (dbl->touchListener()->isEnabled() && !dbl->betPending() && visit.since > (visit.lostPopup ? 0.3 : 1.0)) {
        if (dbl->isLostPopupOpen()) {
          if (TotalGems >= bonus::kRestoreGems && chance(50)) {
            tapNow(dbl->tryAgainButton());
            visit.amount = visit.stake;
            ++gemRestores;
          } else {
            tapNow(dbl->lostCloseButton());
          }
          visit.since = 0;
        } else if (visit.amount > 0) {
          if (visit.bets >= 3 || (visit.bets > 0 && chance(40))) {
            tapNow(dbl->takeWinButton()->isVisible() ? dbl->takeWinButton() : dbl->backButton());
          } else {
            visit.lastBet = pick(1, bonus::kDoubleBets);
            visit.decided = false;
            ++visit.bets;
            ++doubleBets;
            tapNow(dbl->selectButton(visit.lastBet));
          }
          visit.since = 0;
        }
      }
    }
  };
  auto pushedGameOnTop = [] { return Running<BounsGameScreen>() || Running<DoubleScreen>(); };

  const slot::Grid kBonusGrid = GridOf({{1, 2, 10}, {4, 10, 5}, {10, 7, 8}, {1, 2, 3}, {4, 5, 6}});
  const slot::Grid kNines = GridOf({{9, 9, 2}, {9, 9, 4}, {5, 9, 9}, {7, 9, 8}, {1, 9, 2}});
  while (started < target && !HasFatalFailure()) {
    ASSERT_LT(idle, 120.0) << "no spin for two minutes of play after spin " << started << "; "
                           << s.state();
    const bool atRest = onPlayScreen() && !isPoppupOpen && !s.spinInFlight() && s.touchesOn() &&
                        s.spin()->getOpacity() == 255 && s.autoBtn()->getTag() == 0 &&
                        s.spinRound()->getTag() == 0;
    playPushedGame();
    if (HasFatalFailure()) break;
    if (pushedGameOnTop()) {
      // the pushed game is played above
    } else if (s.levelUpOpen()) {
      if (s.levelCoinsInFlight() == 0 && s.touchesOn()) tapNow(s.levelUpOk());
    } else if (s.outOfCoinsOpen()) {
      if (s.touchesOn()) {
        TotalCoin += 200000;  // the player buys coins
        expected += 200000;
        s.showCoins();
        tapNow(s.outOfCoinsClose());
      }
    } else if (s.boosterPanelOpen()) {
      if (s.touchesOn()) {
        const int kind = pick(0, 4);
        if (kind == 0 || BoosterTotal[kind] == 0) {
          tapNow(s.boosterClose());
        } else {
          tapNow(s.boosterUse(kind));
        }
      }
    } else if (s.autoBtn()->getTag() == 10 && s.spinInFlight() && autoLeft > 0 && s.touchesOn() &&
               s.spinRound()->getTag() == 0) {
      if (--autoLeft == 0) tapNow(s.spin());  // stops after the running spin
    } else if (atRest && s.countUpsDone()) {
      EXPECT_EQ(s.winLabel()->getString(), std::to_string(winShown)) << "after spin " << started;
      if (!panelChecked && s.winPanel() != panelAtStart) {
        // The normal-win panel or the big-win popup ended on the line win it counted.
        EXPECT_EQ(s.winPopLabel()->getString(), std::to_string(panelWin)) << "after spin " << started;
        ++panels;
      }
      panelChecked = true;
      if (s.doubleBtn()->isVisible() && s.totalWin() > 0 && chance(15)) {
        tapNow(s.doubleBtn());
      } else if (chance(4)) {
        for (int k = 1; k <= 4; ++k)
          if (BoosterTotal[k] == 0) BoosterTotal[k] = 3;  // bought again
        tapNow(s.boosterBtn());
      } else if (chance(10)) {
        const int b = pick(0, 2);
        tapNow(b == 0 ? s.betPlus() : b == 1 ? s.betMinus() : s.maxBet());
      } else {
        const int roll = pick(1, 100);
        if (roll <= 4) {
          slot::Grid g = GridOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}});
          for (int r = 1, n = pick(3, 5); r <= n; ++r) g[r][pick(0, 2)] = slot::kFreeSpin;
          s.forceNext(g);
        } else if (roll <= 8) {
          s.forceNext(kBonusGrid);
        } else if (roll <= 10) {
          s.forceNext(kNines);
        }
        if (chance(8)) {
          autoLeft = pick(2, 12);
          ++autoRuns;
          tapNow(chance(50) ? s.autoBtn() : s.turbo());
        } else {
          tapNow(s.spin());
        }
      }
    }
    step();
    idle += frame;
    observe();
  }
  // Let the last spin settle, then save: the store holds the game's totals.
  ASSERT_GE(until([&] {
              observe();
              playPushedGame();
              if (HasFatalFailure() || pushedGameOnTop()) return HasFatalFailure();
              if (s.levelUpOpen() && s.levelCoinsInFlight() == 0 && s.touchesOn()) tapNow(s.levelUpOk());
              if (s.autoBtn()->getTag() == 10 && s.touchesOn() && s.spinRound()->getTag() == 0) tapNow(s.spin());
              return !s.spinInFlight() && s.countUpsDone() && s.spin()->getOpacity() == 255 && !isPoppupOpen &&
                     s.spinRound()->getTag() == 0 && s.levelCoinsInFlight() == 0;
            }, 600), 0);
  EXPECT_EQ(TotalCoin, expected + pending);
  AppDelegate::UserDefaultSave();
  engine::UserDefault::getInstance().flush();
  const std::string& file = storeFile;
  EXPECT_EQ(mgtest::StoredValue(file, "TotalCoin"), std::to_string(TotalCoin));
  EXPECT_EQ(mgtest::StoredValue(file, "GameLevel"), std::to_string(GameLevel));
  EXPECT_EQ(mgtest::StoredValue(file, "GameLevelPrgTotal"), std::to_string(GameLevelPrgTotal));
  EXPECT_EQ(mgtest::StoredValue(file, "GameLevelPrgcaclulation"), std::to_string(GameLevelPrgcaclulation));
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(mgtest::StoredValue(file, store::key("BoosterTotal_%d", k)), std::to_string(BoosterTotal[k]));
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(mgtest::StoredValue(file, store::key("Quest_Complate_Score%d", i)),
              std::to_string(MissonComplateData[i]));
  EXPECT_EQ(mgtest::StoredValue(file, "TotalGems"), std::to_string(TotalGems));
  for (size_t i = 0; i < BetPrize.size(); ++i)
    EXPECT_EQ(mgtest::StoredValue(file, store::key("BetPrize_%d", int(i))), std::to_string(BetPrize[i]));
  // The session reached every path it is meant to check.
  EXPECT_GT(freeSpins, 0);
  EXPECT_GT(bonusGames, 0);
  EXPECT_GT(doubleUps, 0);
  EXPECT_GT(doubleBets, doubleUps);
  EXPECT_GT(doubleLosses, 0);
  EXPECT_GT(gemRestores, 0);
  EXPECT_GT(doubleLosses, gemRestores) << "a loss left without the restore";
  EXPECT_GT(panels, 0);
  EXPECT_GT(levelUps, 0);
  EXPECT_GT(adBreaks, 0);
  EXPECT_GT(autoRuns, 0);
  RecordProperty("spins", started);
  RecordProperty("free_spins", freeSpins);
  RecordProperty("bonus_games", bonusGames);
  RecordProperty("double_ups", doubleUps);
  RecordProperty("double_up_bets", doubleBets);
  RecordProperty("gem_restores", gemRestores);
  RecordProperty("level_ups", levelUps);
}

}  // namespace
