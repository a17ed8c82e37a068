// The play screen's layout on a window of the design's shape and on a wider
// one, and the help panel: the first visit, its pages, dots, captions and
// swipes.
#include <algorithm>
#include <cstdio>

#include "PlayAreaTestSupport.h"
#include "app/resources/ResourceCatalog.h"
#include "slot/rules/Presentation.h"

namespace {

using playtest::PlayFixture;

// The play screen's own elements in the order they are added, with their
// picture (a frame animation by the start of its frame names), design point
// and z-order.
struct Element {
  const char* name;
  const char* image;
  // Given in design coordinates; the test passes them through DesignPoint, so one table serves
  // both window shapes.
  float x, y;
  int z;
};
// The row order is part of the check. Names such as TopSeparator repeat, so elements are matched
// by their place in the drawing order and not by name; a new element needs its row where the
// screen adds it among those of equal z.
const Element kElements[] = {
    {"Background", "Spin_BackGround.png", 568, 320, 0},
    {"TopBar", "MainPenal.png", 568, 605, 2},
    {"BackBtn", "PlayBackBtn.png", 66, 600, 2},
    {"TopSeparator", "MainPenalSingleLine.png", 135, 600, 2},
    {"TopSeparator", "MainPenalSingleLine.png", 445, 600, 2},
    {"TopSeparator", "MainPenalSingleLine.png", 775, 600, 2},
    {"TopSeparator", "MainPenalSingleLine.png", 1045, 600, 2},
    {"ProgressBack", "Progress_BackSprite.png", 305, 600, 2},
    {"CoinPanel", "DollerPenal.png", 620, 600, 2},
    {"BoosterBtn", "PlayBoosterBtn_", 910, 600, 2},
    {"SettingBtn", "SettingBtn.png", 1095, 600, 2},
    {"ControlBar", "PlayDownPanle.png", 568, 50, 0},
    {"BetPanel", "BetpanleBack.png", 135, 50, 2},
    {"ControlSeparator", "MainPenalSingleLine.png", 265, 50, 2},
    {"ControlSeparator", "MainPenalSingleLine.png", 375, 50, 2},
    {"ControlSeparator", "MainPenalSingleLine.png", 740, 50, 2},
    {"ControlSeparator", "MainPenalSingleLine.png", 848, 50, 2},
    {"HelpBtn", "PlayInformationBtn.png", 320, 45, 2},
    {"TurboBtn", "Play_Booster_Round.png", 425, 45, 2},
    {"SpinBtn", "Spin_Round_Btn_1.png", 568, 65, 2},
    {"AutoBtn", "Play_Auto_Round.png", 690, 45, 2},
    {"MaxBetBtn", "PlayMaxBetBtn.png", 795, 50, 2},
    {"WinPanel", "Win_Prize_Penal.png", 1000, 50, 2},
    {"CenterBack", "CenterPanleBack.png", 568, 320, 0},
    {"MachineFrame", "CenterPanleUp.png", 568, 320, 0},
    {"DoubleBtn", "Double_Up_BtnAnimation_", 1045, 145, 500},
};

// Children placed in their parent's units.
struct Child {
  const char* parent;
  const char* name;
  const char* image;  // "" for a label or a bar
  // The two axes are tested separately: a negative x means half the parent's width and a negative
  // y half its height.
  float x, y;         // < 0: centred in the parent
};
// A row's parent may itself be a child, as with LevelStar inside ProgressBack, which carries the
// level number. Every name here has to be unique on the screen, because the nodes are looked up by
// name.
const Child kChildren[] = {
    {"ProgressBack", "LevelProgressBar", "", -1, -1},
    {"ProgressBack", "LevelPercentLabel", "", -1, -1},
    {"ProgressBack", "LevelStar", "Progress_Star_Animation_", 3, 23},
    {"LevelStar", "LevelNumberLabel", "", 30, 30},
    {"CoinPanel", "CoinAnimation", "Doller_Animation_", 5, 30},
    {"CoinPanel", "TotalCoinLabel", "", 124, 25},
    {"BetPanel", "BetMinusBtn", "BetpanleMinus.png", 23, 45},
    {"BetPanel", "BetPlusBtn", "BetpanlePlush.png", 190, 45},
    {"BetPanel", "BetLabel", "", 105, 30},
    {"SpinBtn", "BoosterUseIcon", "PlayUseBoosterImages_1.png", 70, 15},
    {"SpinBtn", "SpinRoundBtn", "Spin_Round_Btn_3.png", -1, -1},
    {"SpinBtn", "SpinRing", "Spin_Round_Btn_2.png", -1, -1},
    {"SpinRoundBtn", "SpinCountLabel", "", 74, 45},
    {"SpinRoundBtn", "SpinModeLabel", "", 74, 84},
    {"WinPanel", "WinLabel", "", 135, 30},
};

// Only a Sprite has a resource name to give. Any other node yields an empty string, which cannot
// match a row that names a picture.
std::string picture(const engine::Node* n) {
  if (auto* s = dynamic_cast<const engine::Sprite*>(n)) return s->getResourceName();
  return "";
}

// Searches depth first, starting with the root itself, and returns the first node of that name, or
// null when there is none. It cannot tell apart nodes that share a name.
const engine::Node* find(const engine::Node* root, const std::string& name) {
  if (root->getName() == name) return root;
  for (const auto& c : root->getChildren())
    if (const engine::Node* n = find(c.get(), name)) return n;
  return nullptr;
}

class Layout : public PlayFixture {};

TEST_F(Layout, EveryElementStandsAtItsDesignPointWithItsPictureAndOrder) {
  for (auto window : {engine::Size(1136, 640), engine::Size(2340, 1080)}) {
    SCOPED_TRACE(window.width);
    // The window is fitted before the screen is opened, because the elements are placed from the
    // view size when the screen is built.
    playtest::FitWindow(window.width, window.height);
    auto s = open();
    const engine::Node* screen = s.p;
    const float viewW = ViewResolutionSize.width;

    // The named elements in drawing order: z-order first, then the order they were added.
    std::vector<const Element*> expected;
    for (const Element& e : kElements) expected.push_back(&e);
    // The sort must be stable so that rows of equal z keep their table order. TopBar is the second
    // row but is expected fifth, after the four elements with z 0; DoubleBtn with z 500 comes
    // last.
    std::stable_sort(expected.begin(), expected.end(), [](const Element* a, const Element* b) { return a->z < b->z; });
    std::vector<const engine::Node*> drawn;
    for (const auto& c : screen->getChildren())
      if (!c->getName().empty()) drawn.push_back(c.get());
    // Equal counts make the indexing into expected below valid, and they also catch a named
    // element that was added to the screen without a row in the table.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Element& e = *expected[i];
      const engine::Node* n = drawn[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(n->getName(), e.name);
      EXPECT_EQ(n->getLocalZOrder(), e.z);
      // rfind with position 0 looks only at the start of the string, so this is a prefix test: any
      // frame whose name begins with "PlayBoosterBtn_" passes, whichever one the animation is
      // showing.
      EXPECT_EQ(picture(n).rfind(e.image, 0), 0u) << picture(n);
      const engine::Vec2 at = DesignPoint(e.x, e.y);
      EXPECT_NEAR(n->getPositionX(), at.x, 0.01);
      EXPECT_NEAR(n->getPositionY(), at.y, 0.01);
    }
    for (const Child& c : kChildren) {
      SCOPED_TRACE(c.name);
      const engine::Node* n = find(screen, c.name);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->getParent()->getName(), c.parent);
      EXPECT_EQ(picture(n).rfind(c.image, 0), 0u) << picture(n);
      // Children are compared with the plain numbers of their row and not with DesignPoint, since
      // their positions are relative to the parent and do not depend on the window.
      const engine::Size p = n->getParent()->getContentSize();
      EXPECT_NEAR(n->getPositionX(), c.x < 0 ? p.width / 2 : c.x, 0.01);
      EXPECT_NEAR(n->getPositionY(), c.y < 0 ? p.height / 2 : c.y, 0.01);
    }

    // The machine keeps its size in the middle; the backdrop and the bars reach both edges.
    for (const char* name : {"CenterBack", "MachineFrame"}) {
      const engine::Node* n = find(screen, name);
      // On the wider window the extra width must not stretch these two, while the three bars below
      // are measured by their edges because they do have to cover it.
      EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f) << name;
      EXPECT_NEAR(n->getPositionX(), viewW / 2, 0.01) << name;
    }
    for (const char* name : {"Background", "TopBar", "ControlBar"}) {
      const engine::Rect box = find(screen, name)->getBoundingBox();
      EXPECT_NEAR(box.getMinX(), 0, 0.5) << name;
      EXPECT_NEAR(box.getMaxX(), viewW, 0.5) << name;
    }
    EXPECT_FALSE(s.doubleBtn()->isVisible());

    // The payline badges: both columns from the top, each number in its line's colour.
    const int left[9] = {4, 2, 8, 6, 1, 7, 9, 3, 5};
    const int right[9] = {4, 2, 9, 6, 1, 7, 8, 3, 5};
    // The steps are not even: the badges stand in three groups of three, 45 apart within a group
    // and 55 or 56 between groups, so the heights are listed and not computed.
    const float ys[9] = {455, 410, 365, 309, 264, 219, 164, 119, 74};
    for (int column = 0; column < 2; ++column) {
      for (int k = 0; k < 9; ++k) {
        const int line = column == 0 ? left[k] : right[k];
        const std::string name = std::string(column == 0 ? "LeftBadge" : "RightBadge") + std::to_string(line);
        const engine::Node* badge = find(screen, name);
        ASSERT_NE(badge, nullptr) << name;
        EXPECT_EQ(badge->getParent()->getName(), "MachineFrame");
        EXPECT_EQ(picture(badge), "PlayNumberPanle.png");
        // Badge positions are in the machine frame's units; the negative x puts the left column to
        // the left of the frame's own origin.
        EXPECT_FLOAT_EQ(badge->getPositionX(), column == 0 ? -43.f : 892.f) << name;
        EXPECT_FLOAT_EQ(badge->getPositionY(), ys[k]) << name;
        // The number has to be the badge's first child; at() throws if the badge has no children
        // at all.
        auto* number = dynamic_cast<const engine::Label*>(badge->getChildren().at(0).get());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(line));
        const resources::Rgb c = resources::lineColour(line);
        EXPECT_EQ(number->getTextColor(), engine::Color4B(c.r, c.g, c.b, 255)) << name;
      }
    }
    closeScreen();
    // Puts the display globals back so that the wide window does not carry over into a test that
    // runs later.
    ResetDisplayGlobals();
  }
}

class Help : public PlayFixture {
 protected:
  // The middle of the help page frame, where the shown page's picture is.
  static engine::Vec2 middle() { return engine::Vec2(GameLayerPositionX + 572, GameLayerPositionY + 327); }
  // Drags the pages by dx and waits for their 0.3 s slide.
  static void swipe(float dx) {
    playtest::Drag(middle(), middle() + engine::Vec2(dx, 0));
    // Slightly longer than the slide, so the pages have come to rest when the caller checks them.
    advance(0.35);
  }
  // Checks the whole resting state for one shown page: every page at the place HelpPageX gives it,
  // only that page's caption visible, the marker exactly on its dot, and a page index of -1.
  static void expectRestingOn(PlayAreaProbe s, int page) {
    for (int i = 0; i < slot::kHelpPages; ++i) {
      EXPECT_FLOAT_EQ(s.helpPage(i)->getPositionX(), slot::HelpPageX(i, page)) << "page " << i;
      EXPECT_EQ(s.helpCaption(i)->isVisible(), i == page) << "caption " << i;
    }
    EXPECT_EQ(s.helpMarker()->getPosition(), s.helpDot(page)->getPosition());
    EXPECT_EQ(s.helpPageIndex(), -1);
  }
};

TEST_F(Help, TheFirstVisitOpensThePanelOnceWithItsFivePages) {
  // False stands for a player who has not seen the panel yet. Opening the screen must turn it to
  // true, and that stored value keeps the panel shut on the second visit below.
  store::setBool("isPlayareaFirstTime", false);
  auto s = open();
  ASSERT_TRUE(s.helpOpen());
  EXPECT_TRUE(isPoppupOpen);
  EXPECT_TRUE(store::getBool("isPlayareaFirstTime"));
  advance(0.3);
  expectRestingOn(s, 0);
  for (int i = 0; i < slot::kHelpPages; ++i) {
    const engine::Node* picture = s.helpPage(i)->getChildByTag(1000);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(s.helpDot(i)->getOpacity(), 100);
    char name[48];
    std::snprintf(name, sizeof name, "HelpScreenAnimation_%d_", i);
    // The picture is a frame animation, so only the start of its name, which carries the page
    // number, is compared; page 2 must begin with "HelpScreenAnimation_2_".
    EXPECT_EQ(static_cast<const engine::Sprite*>(picture)->getResourceName().rfind(name, 0), 0u);
  }
  EXPECT_EQ(s.helpMarker()->getOpacity(), 255);
  tap(s.helpClose());
  EXPECT_FALSE(s.helpOpen());
  // The panel counts as closed at once, but its layer leaves the screen a little later, so the
  // parent is checked only after this wait.
  advance(0.7);
  EXPECT_EQ(s.helpLayer()->getParent(), nullptr) << "a closed panel goes";
  closeScreen();
  auto again = open();
  EXPECT_FALSE(again.helpOpen());
  EXPECT_FALSE(isPoppupOpen);
}

TEST_F(Help, LongSwipesTurnThePageShortOnesSpringBackAndTheEndsHold) {
  for (auto window : {engine::Size(1136, 640), engine::Size(2340, 1080)}) {
    SCOPED_TRACE(window.width);
    playtest::FitWindow(window.width, window.height);
    // Opening the screen sets the flag to true, so it has to be cleared again for each window or
    // the second pass would have no panel to swipe.
    store::setBool("isPlayareaFirstTime", false);
    auto s = open();
    advance(0.3);
    // Each drag starts on the shown page's picture.
    struct Case {
      // A negative distance drags to the left, towards the next page.
      float dx;
      int page;  // at rest afterwards
    } cases[] = {{+400, 0}, {-349, 0}, {-351, 1}, {-500, 2}, {+200, 2}, {+360, 1}, {-700, 2},
                 {-400, 3}, {-400, 4}, {-400, 4}, {-900, 4}, {+351, 3}};
    // The cases form one chain: each drag starts from the page the one before ended on. 349
    // springs back and 351 turns, so the limit lies between them; -700 from page 1 still turns a
    // single page, to 2; +400 on page 0 and -900 on page 4 stay where they are.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.dx);
      swipe(c.dx);
      expectRestingOn(s, c.page);
    }
    // A touch outside every picture drags nothing.
    playtest::Drag(engine::Vec2(GameLayerPositionX + 100, GameLayerPositionY + 600),
                   engine::Vec2(GameLayerPositionX + 900, GameLayerPositionY + 600));
    advance(0.35);
    // The chain ended on page 3. The drag covered 800 to the right, far more than a turn needs, so
    // staying on 3 shows that the starting point decides and not the distance.
    expectRestingOn(s, 3);
    closeScreen();
    ResetDisplayGlobals();
  }
}

}  // namespace
