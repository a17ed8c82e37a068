// One run through every state of the play screen with the game's own
// resources: the engine logs no missing picture, frame, sheet, sound, font
// file or particle description on the way (the studio's "Gloria.ttf" is the
// one file allowed to be absent: its fallback is logged once).
//
// MG_LOOK_DIR=folder also saves each state there as a 1136 x 640 picture, to
// look at: MG_LOOK_DIR=/tmp/look build/test/tests/test_playarea --gtest_filter='EveryState.*'
#include <cstdlib>
#include <memory>

#include "PlayAreaTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

using playtest::GridOf;
using playtest::kBig;
using playtest::kLosing;
using playtest::kMega;
using playtest::kSuper;
using playtest::kTwoLines;
using playtest::PlayFixture;

const slot::Grid kFreeSpins = GridOf({{11, 2, 3}, {4, 11, 6}, {7, 8, 11}, {1, 2, 3}, {4, 5, 6}});
const slot::Grid kBonus = GridOf({{1, 2, 10}, {4, 10, 5}, {10, 7, 8}, {1, 2, 3}, {4, 5, 6}});

class EveryState : public PlayFixture {
 protected:
  // The capture starts before the fixture loads the sheets.
  void SetUp() override {
    logs_ = std::make_unique<mgtest::LogCapture>();
    PlayFixture::SetUp();
  }
  void TearDown() override {
    PlayFixture::TearDown();
    logs_.reset();
  }
  void shot(const std::string& name) {
    const char* dir = std::getenv("MG_LOOK_DIR");
    if (!dir || !*dir) return;
    engine::OffscreenRenderer r(1136, 640);
    r.render(engine::Director::getInstance()->getRunningScene());
    EXPECT_TRUE(r.savePNG(std::string(dir) + "/playarea-" + name + ".png"));
  }
  // Log lines about a resource that could not be found or read.
  std::string missing() const {
    std::string out;
    for (const std::string& l : logs_->lines()) {
      if (l.find("font Gloria.ttf not found; using") != std::string::npos) continue;
      for (const char* word : {"missing", "not found", "cannot", "unreadable", "broken", "emits nothing"})
        if (l.find(word) != std::string::npos) {
          out += l + "\n";
          break;
        }
    }
    return out;
  }
  static double now() { return engine::Director::getInstance()->getTotalTime(); }
  // Spins onto `g` and waits for the evaluation to find its result.
  void spinOnto(PlayAreaProbe s, const slot::Grid& g, const std::function<bool()>& evaluated) {
    s.forceNext(g);
    tapWhenReady(s, s.spin());
    ASSERT_GE(until(evaluated, 15), 0) << s.state();
  }
  void rest(PlayAreaProbe s) {
    ASSERT_GE(until([&] {
                if (s.levelUpOpen() && s.levelCoinsInFlight() == 0 && s.touchesOn()) tap(s.levelUpOk());
                return !s.spinInFlight() && s.spin()->getOpacity() == 255 && !isPoppupOpen &&
                       s.spinRound()->getTag() == 0 && !s.winPopOpen() && s.touchesOn();
              }, 120), 0)
        << s.state();
  }
  std::unique_ptr<mgtest::LogCapture> logs_;
};

TEST_F(EveryState, EveryStateFindsAllOfItsResources) {
  store::setBool("isPlayareaFirstTime", false);
  auto s = open();
  const engine::Vec2 page(572, 327);

  // The help panel and its five pages.
  ASSERT_TRUE(s.helpOpen());
  advance(1.0);
  shot("help-0");
  for (int i = 1; i <= 4; ++i) {
    playtest::Drag(page, page + engine::Vec2(-400, 0));
    advance(1.5);
    shot("help-" + std::to_string(i));
  }
  tap(s.helpClose());
  advance(1.0);
  shot("rest");

  // The booster panel with x2 engaged.
  tap(s.boosterBtn());
  advance(0.5);
  tap(s.boosterUse(1));
  advance(0.6);
  shot("booster-engaged");
  ASSERT_EQ(UseBoosterInt, 1);
  tap(s.boosterUse(1));  // cancelled again: the wins below keep their tiers
  advance(0.6);
  tap(s.boosterClose());
  advance(1.0);
  ASSERT_EQ(UseBoosterInt, 0);

  // Reels 4 and 5 on long strips: their stars circle them while they move.
  for (int k = 0; k < 30 && !(s.reelLoopCount(4) >= 56 && s.reelLoopCount(5) >= 81); ++k) {
    spinOnto(s, kLosing, [&] { return !s.spinInFlight(); });
    rest(s);
  }
  ASSERT_GE(s.reelLoopCount(4), 56);
  ASSERT_GE(s.reelLoopCount(5), 81);
  s.forceNext(kLosing);
  tap(s.spin());
  ASSERT_GE(until([&] { return s.reelPhase(1) == 3; }, 5), 0);
  advance(0.4);
  shot("spinning-long-strip-stars");
  rest(s);

  // Two paylines with their stars and the normal-win panel; then one alone.
  spinOnto(s, kTwoLines, [&] { return !s.winLines().empty(); });
  const double t0 = now();
  advance(0.9);
  shot("paylines-with-stars-and-win-panel");
  until([&] { return now() - t0 >= 2.6; });
  shot("one-payline-alone");
  rest(s);
  shot("rest-after-win-double-up");

  // The big, mega and super popups with their particles.
  for (const auto& [grid, name] : {std::pair<const slot::Grid*, const char*>{&kBig, "big-win"},
                                   {&kMega, "mega-win"},
                                   {&kSuper, "super-win"}}) {
    spinOnto(s, *grid, [&] { return s.winPopOpen(); });
    advance(1.2);
    shot(name);
    rest(s);
  }

  // The free-spin highlight and award, then free spins running.
  spinOnto(s, kFreeSpins, [&] { return s.spinRound()->getTag() == 10; });
  advance(0.5);
  shot("free-spin-award");
  advance(3.0);
  shot("free-spins-running");
  rest(s);

  // The bonus highlight and award (the game itself is scripted here).
  spinOnto(s, kBonus, [&] { return s.awardPopup() && s.awardPopup()->getParent(); });
  advance(0.5);
  shot("bonus-award");
  rest(s);

  // A level-up and a quest notice.
  GameLevelPrgcaclulation = GameLevelPrgTotal - 1;
  MissonComplateData[0] = 1000000;
  spinOnto(s, kLosing, [&] { return s.levelUpOpen(); });
  advance(1.0);
  shot("level-up");
  rest(s);
  ASSERT_GE(until([&] { return s.questNotice() && s.questNotice()->getParent(); }, 5), 0);
  advance(1.0);
  shot("quest-notice");

  // Out of coins.
  TotalCoin = 0;
  s.showCoins();
  advance(4.0);
  tapWhenReady(s, s.spin());
  ASSERT_GE(until([&] { return s.outOfCoinsOpen(); }, 2), 0);
  advance(0.5);
  shot("out-of-coins");
  tap(s.outOfCoinsClose());
  advance(1.0);

  EXPECT_EQ(missing(), "");
}

}  // namespace
