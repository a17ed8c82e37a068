// The win presentation on the fixed-step director: payline cycles and their
// stars, the symbols of each run, the long-strip stars of reels 4 and 5, the
// big-win popups, and a free spin that waits for the popup to close.
#include <fstream>
#include <sstream>

#include "PlayAreaTestSupport.h"
#include "engine/ui/ParticleSystem.h"
#include "slot/rules/Presentation.h"
#include "tests/support/ScratchDir.h"

namespace {

using playtest::kBig;
using playtest::kLosing;
using playtest::kMega;
using playtest::kOneLine;
using playtest::kSuper;
using playtest::kTwoLines;
using playtest::PlayFixture;

constexpr double kFrame = 1.0 / 60;

class Presentation : public PlayFixture {
 protected:
  static double now() { return engine::Director::getInstance()->getTotalTime(); }
  // Spins onto `g` and waits for its line prizes (the start of the presentation).
  double spinOnto(PlayAreaProbe s, const slot::Grid& g) {
    s.forceNext(g);
    tapWhenReady(s, s.spin());
    EXPECT_GE(until([&] { return !s.winLines().empty(); }, 10), 0) << "no winning payline";
    return now();
  }
  static int stars(const engine::Node* line) {
    int n = 0;
    for (const auto& c : line->getChildren()) n += c->getName() == "LineStar";
    return n;
  }
  // What the presentation shows: "all" (every payline whole), "line N" (one
  // payline alone, drawn over its run) or "none".
  static std::string phase(PlayAreaProbe s) {
    std::string shown;
    int visible = 0, whole = 0;
    for (int line : s.winLines()) {
      engine::Sprite* sprite = s.lineSprite(line);
      if (!sprite->isVisible()) continue;
      ++visible;
      const bool full = sprite->getResourceName().find("_0.png") != std::string::npos;
      whole += full;
      if (!full) shown = "line " + std::to_string(line);
    }
    if (visible == 0) return "none";
    if (visible == whole && visible == static_cast<int>(s.winLines().size())) return "all";
    return visible == 1 ? shown : "mixed";
  }
};

TEST_F(Presentation, ACycleShowsEveryPaylineForTwoSecondsThenEachAloneAndRepeatsUntilTheNextSpin) {
  ASSERT_EQ(playtest::LinePrize(slot::LevelConfig::loadResource(), kOneLine, 0), 50);
  ASSERT_EQ(playtest::LinePrize(slot::LevelConfig::loadResource(), kTwoLines, 0), 100);
  struct Case {
    slot::Grid grid;
    std::vector<int> lines;
  } cases[] = {{kOneLine, {1}}, {kTwoLines, {1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    auto s = open();
    const double t0 = spinOnto(s, c.grid);
    ASSERT_EQ(s.winLines(), c.lines);
    // The phases of two cycles, when they begin.
    std::vector<std::pair<std::string, double>> expected;
    const double cycle = slot::PresentationCycleSeconds(static_cast<int>(c.lines.size()));
    for (int k = 0; k < 2; ++k) {
      expected.push_back({"all", k * cycle});
      for (size_t i = 0; i < c.lines.size(); ++i)
        expected.push_back({"line " + std::to_string(c.lines[i]), k * cycle + 2.0 + 2.3 * i});
    }
    std::vector<std::pair<std::string, double>> seen{{phase(s), 0.0}};
    EXPECT_EQ(stars(s.lineSprite(c.lines[0])), slot::kLineStarsPerLine);
    while (now() - t0 < 2 * cycle - 0.1) {
      step();
      if (phase(s) != seen.back().first) seen.push_back({phase(s), now() - t0});
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, expected[i].first) << i;
      EXPECT_NEAR(seen[i].second, expected[i].second, kFrame + 1e-6) << seen[i].first;
    }
    // The next spin ends the presentation: nothing shows again by itself.
    ASSERT_GE(until([&] { return s.spin()->getOpacity() == 255 && s.touchesOn(); }, 5), 0);
    s.forceNext(kLosing);
    tap(s.spin());
    step();
    EXPECT_TRUE(s.winLines().empty());
    EXPECT_EQ(s.lineSprite(c.lines[0])->isVisible(), false);
    for (double t = 0; t < 2 * cycle; t += kFrame) {
      step();
      ASSERT_FALSE(s.lineSprite(c.lines[0])->isVisible()) << t;
    }
    closeScreen();
  }
}

TEST_F(Presentation, StarsRunOverPaylinesOneToNineAndTheRunsSymbolsPulse) {
  // A machine with a tenth payline along the middle row, like payline 1.
  mgtest::ScratchDir dir{"playarea-lines"};
  {
    std::ifstream in(engine::FileUtils::getInstance().fullPathForFilename("LevelInfo.plist"));
    std::stringstream text;
    text << in.rdbuf();
    std::string plist = text.str();
    const std::string anchor = "<key>LineValue</key>";
    const size_t at = plist.find("<dict>", plist.find(anchor));
    ASSERT_NE(at, std::string::npos);
    std::string line10 = "<key>10</key><dict>";
    for (int r = 1; r <= 5; ++r) line10 += "<key>" + std::to_string(r) + "</key><integer>1</integer>";
    plist.insert(at + 6, line10 + "</dict>");
    std::ofstream(dir.path() + "/LevelInfo.plist") << plist;
  }
  engine::FileUtils::getInstance().addSearchPath(dir.path(), true);
  auto s = open();
  ASSERT_EQ(s.lineTotal(), 10);
  const double t0 = spinOnto(s, kOneLine);
  ASSERT_EQ(s.winLines(), (std::vector<int>{1, 10}));
  // Payline 10 is drawn like payline 1, without stars.
  EXPECT_EQ(s.lineSprite(10)->getResourceName(), "WhiteLineAnim_1_0.png");
  EXPECT_EQ(stars(s.lineSprite(1)), slot::kLineStarsPerLine);
  EXPECT_EQ(stars(s.lineSprite(10)), 0);
  // Hidden for 0.5 s, then shown along the path; gone before the one-by-one phase.
  for (const auto& c : s.lineSprite(1)->getChildren()) EXPECT_FALSE(c->isVisible());
  until([&] { return now() - t0 >= slot::kLineStarDelay + kFrame; });
  for (const auto& c : s.lineSprite(1)->getChildren()) EXPECT_TRUE(c->isVisible());
  until([&] { return now() - t0 >= 2.0 - kFrame; });
  EXPECT_EQ(stars(s.lineSprite(1)), 0);
  // Payline 1 alone: its three ones pulse down to 0.8 by the first half second,
  // the rest of the grid keeps its size.
  until([&] { return now() - t0 >= 2.5; });
  for (int reel = 1; reel <= 3; ++reel) EXPECT_NEAR(s.cell(reel, 1)->getScaleX(), 0.8f, 0.02f) << reel;
  EXPECT_FLOAT_EQ(s.cell(4, 1)->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(s.cell(1, 0)->getScaleX(), 1.0f);
  // Payline 10 takes its turn like the others.
  until([&] { return s.lineShown() == 2; });
  EXPECT_NEAR(now() - t0, 2.0 + 2.3, kFrame + 1e-6);
  EXPECT_TRUE(s.lineSprite(10)->isVisible());
  EXPECT_EQ(s.lineSprite(10)->getResourceName(), "WhiteLineAnim_1_3.png");
  closeScreen();
}

TEST_F(Presentation, LongStripsOfReelsFourAndFiveGetStarsUntilTheirReelStops) {
  struct Case {
    int loop4, loop5;
    bool stars4, stars5;
  } cases[] = {{55, 80, false, false}, {56, 80, true, false}, {55, 81, false, true}, {65, 95, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop4 * 100 + c.loop5);
    auto s = open();
    s.forceNext(kLosing);
    s.reelLoopCount(4) = c.loop4;
    s.reelLoopCount(5) = c.loop5;
    auto count = [&](int reel) {
      int n = 0;
      for (int k = 0; k < slot::kLongStripStars; ++k)
        n += s.centerBack()->getChildByTag(slot::LongStripStarTag(reel) + k) != nullptr;
      return n;
    };
    tap(s.spin());
    ASSERT_GE(until([&] { return s.reelPhase(1) == 3; }, 5), 0);
    EXPECT_EQ(count(4), c.stars4 ? slot::kLongStripStars : 0);
    EXPECT_EQ(count(5), c.stars5 ? slot::kLongStripStars : 0);
    // They run while their reel moves and go when it stops.
    ASSERT_GE(until([&] {
                if (s.reelPhase(4) != 3) EXPECT_EQ(count(4), c.stars4 ? slot::kLongStripStars : 0);
                return s.reelPhase(4) == 3;
              }, 10), 0);
    EXPECT_EQ(count(4), 0);
    ASSERT_GE(until([&] { return s.reelPhase(5) == 3 || !s.spinInFlight(); }, 10), 0);
    EXPECT_EQ(count(5), 0);
    closeScreen();
  }
}

TEST_F(Presentation, TheBigWinPopupShowsItsTierCountsToTheWinAndClosesAfterItsCountUp) {
  const slot::LevelConfig cfg = slot::LevelConfig::loadResource();
  struct Case {
    const slot::Grid* grid;
    int win;
    const char* title;
    double countUp;
  } cases[] = {{&kBig, 800, "WInPopText_1.png", 3}, {&kMega, 1200, "WInPopText_2.png", 4},
               {&kSuper, 6000, "WInPopText_3.png", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_EQ(playtest::LinePrize(cfg, *c.grid, 0), c.win);
    auto s = open();
    const double t0 = spinOnto(s, *c.grid);
    step();
    ASSERT_TRUE(s.winPopOpen());
    EXPECT_EQ(s.winTitle()->getResourceName(), c.title);
    // Two bursts of coins from the lower corners of the visible area.
    std::vector<engine::Vec2> bursts;
    for (const auto& n : s.winPanel()->getChildren())
      if (dynamic_cast<engine::ParticleSystem*>(n.get())) bursts.push_back(n->getPosition());
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0], engine::Vec2(-GameLayerPositionX, -GameLayerPositionY));
    EXPECT_EQ(bursts[1], engine::Vec2(s.winPanel()->getContentSize().width - GameLayerPositionX, -GameLayerPositionY));
    ASSERT_NE(s.p->colorLayer(), nullptr);
    // The amount ends on the win at the end of the count-up; the popup closes 1.5 s later.
    until([&] { return now() - t0 >= c.countUp + kFrame; });
    EXPECT_EQ(s.winPopLabel()->getString(), std::to_string(c.win));
    EXPECT_EQ(s.winLabel()->getString(), std::to_string(c.win));
    EXPECT_TRUE(s.winPopOpen());
    const double closed = until([&] { return !s.winPopOpen(); }, 3);
    EXPECT_NEAR(now() - t0, c.countUp + 1.5, kFrame + 1e-6) << closed;
    EXPECT_EQ(s.p->colorLayer()->getParent(), nullptr);
    advance(0.3);
    EXPECT_EQ(s.winPanel()->getParent(), nullptr) << "a closed popup goes";
    closeScreen();
  }
}

TEST_F(Presentation, DuringFreeSpinsTheNextSpinWaitsForTheBigWinPopupToClose) {
  auto s = open();
  slot::Grid award = kLosing;
  for (int r = 1; r <= 3; ++r) award[r][0] = slot::kFreeSpin;
  s.forceNext(award);
  tap(s.spin());
  ASSERT_GE(until([&] { return s.spinRound()->getTag() == 10; }, 10), 0);
  // The first free spin lands on a mega win of one payline: a cycle is 4.3 s
  // and the popup stays 5.5 s, so the first cycle ends under the popup and a
  // second one runs; the next free spin starts at the end of that one.
  s.forceNext(kMega);
  const int spins = AdsShowSpinCounter;
  ASSERT_GE(until([&] { return AdsShowSpinCounter > spins; }, 5), 0);
  ASSERT_GE(until([&] { return !s.winLines().empty(); }, 10), 0);
  const double t0 = now();
  step();
  ASSERT_TRUE(s.winPopOpen());
  ASSERT_GE(until([&] { return AdsShowSpinCounter > spins + 1; }, 15), 0);
  EXPECT_NEAR(now() - t0, 2 * slot::PresentationCycleSeconds(1), kFrame + 1e-6);
  closeScreen();
}

}  // namespace
