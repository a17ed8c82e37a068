/*
 * Checks how scroll views and list views place, move and clip their content. The offset is the
 * container's lower left corner relative to the view's, so a vertical view shows the top of its
 * content at the most negative y and the bottom at 0. The tests move it with simulated drags, with
 * direct jumps and with timed scrolls that need director frames to progress. The list tests check
 * item positions and the inner size derived from them, including a new layout when an item changes
 * size.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/ui/ScrollView.h"

using engine::ListView;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

namespace {

class ScrollViewTest : public wtest::WidgetFixture {
 protected:
  // A 400 x 300 view at (100, 100) on the scene showing a 400 x 1000 container.
  engine::RefPtr<ScrollView> verticalView() {
    auto v = ScrollView::create(Size(400, 300));
    v->setDirection(ScrollView::Direction::Vertical);
    v->setInnerContainerSize(Size(400, 1000));
    // Without bounce a drag stops dead at the bounds, so the offsets can be compared exactly.
    v->setBounceable(false);
    v->setPosition(100, 100);
    scene_->addChild(v.get());
    return v;
  }
};

TEST_F(ScrollViewTest, StartsAtTheTopAndDragsClampToTheBounds) {
  auto v = verticalView();
  // The lower bound is view height minus container height: 300 - 1000 = -700.
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
  EXPECT_EQ(v->getMinOffset(), Vec2(0, -700));
  EXPECT_EQ(v->getMaxOffset(), Vec2(0, 0));

  struct Step {
    Vec2 from, to, expected;
  } steps[] = {
      {{300, 200}, {300, 350}, {0, -550}},   // up by 150: content follows the finger
      {{300, 200}, {500, 200}, {0, -550}},   // sideways: vertical view does not move
      {{300, 150}, {300, 390}, {0, -310}},
      {{300, 100}, {300, 390}, {0, -20}},    // begins on the view's edge
      {{300, 110}, {300, 390}, {0, 0}},      // past the bottom end: clamped
      {{300, 390}, {300, 110}, {0, -280}},
      {{300, 390}, {300, 110}, {0, -560}},
      {{300, 390}, {300, 110}, {0, -700}},   // clamped at the top
      {{50, 390}, {50, 100}, {0, -700}},     // begins outside the view: ignored
  };
  // The steps share one view, so each starts from the offset the last one left: -700 + 150 = -550,
  // then + 240 = -310, then + 290 = -20. No frame runs between a drag and its check, so the offset
  // must be right as soon as the touch ends.
  for (const auto& s : steps) {
    drag(s.from, s.to);
    EXPECT_EQ(v->getContentOffset(), s.expected) << s.from.x << "," << s.from.y << " -> " << s.to.x << "," << s.to.y;
  }
  EXPECT_FALSE(v->isDragging());
}

TEST_F(ScrollViewTest, TouchOffIgnoresDragsButCodeStillScrolls) {
  auto v = verticalView();
  v->setTouchEnabled(false);
  drag({300, 150}, {300, 350});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
  v->jumpToOffset(Vec2(0, -100));
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -100));
  // Both axes are clamped: x has no room to move because container and view are equally wide, and
  // y stops at the upper bound 0.
  v->jumpToOffset(Vec2(50, 9999));
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  v->setTouchEnabled(true);
  drag({300, 350}, {300, 150});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, HiddenViewIgnoresDrags) {
  auto v = verticalView();
  v->setVisible(false);
  drag({300, 150}, {300, 350});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, ScrollToOffsetTakesItsDurationOfDirectorTime) {
  // Five pages of 945 in a view one page wide: offsets run from 0 down to 945 - 4725 = -945 * 4.
  auto v = ScrollView::create(Size(945, 637));
  v->setDirection(ScrollView::Direction::Horizontal);
  v->setInnerContainerSize(Size(945 * 5, 637));
  v->setTouchEnabled(false);
  scene_->addChild(v.get());
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  v->scrollToOffset(Vec2(-945 * 2, 0), 0.5f);
  advance(0.25);
  EXPECT_TRUE(v->isScrolling());
  // Half the distance is -945, so the move must have covered more than half of its way in half of
  // its time; an even speed would not pass.
  EXPECT_LT(v->getContentOffset().x, -945);
  EXPECT_GT(v->getContentOffset().x, -945 * 2);
  // 0.25 + 0.3 s goes a little beyond the duration of 0.5 s, so rounding to whole frames cannot
  // leave the scroll unfinished.
  advance(0.3);
  EXPECT_FALSE(v->isScrolling());
  EXPECT_EQ(v->getContentOffset(), Vec2(-945 * 2, 0));
  v->jumpToRight();
  EXPECT_EQ(v->getContentOffset(), Vec2(-945 * 4, 0));
  v->jumpToLeft();
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, BounceOverscrollsThenSpringsBack) {
  auto v = verticalView();
  v->setBounceable(true);
  drag({300, 390}, {300, 190});  // 200 past the top end
  // Following the finger one to one would end at -900. The strict limits on both sides ask for an
  // overscroll that is damped.
  EXPECT_LT(v->getContentOffset().y, -700);
  EXPECT_GT(v->getContentOffset().y, -900);
  advance(0.3);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
  auto v = verticalView();
  auto child = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 50, 50);
  v->addChild(child.get());
  // addChild on the view hands the child to the inner container, so it moves with the content.
  EXPECT_EQ(child->getParent(), v->getInnerContainer());
  wtest::RecordingContext rc;
  director()->setRenderContext(&rc);
  director()->mainLoop(1 / 60.f);
  // The director is only lent a pointer to a local object, so it must be cleared before the test
  // returns.
  director()->setRenderContext(nullptr);
  // The child lies at the foot of the container, about 700 below the view, and its fill is still
  // issued: hiding it is left to the clip.
  const std::vector<std::string> expected = {"push 100 100 400 300", "fill", "pop"};
  EXPECT_EQ(rc.ops, expected);

  v->setClippingEnabled(false);
  rc.ops.clear();
  scene_->visit(rc, engine::Affine(), 255);
  EXPECT_EQ(rc.ops, std::vector<std::string>{"fill"});
}

// Items are stacked from the top, or from the left, with the margin only between them. Vertical
// with margin 10: 120 + 60 + 200 + 2 * 10 = 400 high, so the first centre is at 400 - 60 = 340 and
// the second at 400 - 120 - 10 - 30 = 240. Across the stack the items are centred.
TEST_F(ScrollViewTest, ListViewStacksItemsWithMargins) {
  struct Case {
    ScrollView::Direction dir;
    float margin;
    std::vector<Vec2> positions;  // of items anchored at (0.5, 0.5)
    Size inner;
  } cases[] = {
      // View 200 x 300; items 100 x 120, 160 x 60, 100 x 200.
      {ScrollView::Direction::Vertical, 10, {{100, 340}, {100, 240}, {100, 100}}, {200, 400}},
      {ScrollView::Direction::Vertical, 0, {{100, 320}, {100, 230}, {100, 100}}, {200, 380}},
      {ScrollView::Direction::Horizontal, 5, {{50, 150}, {185, 150}, {320, 150}}, {370, 300}},
  };
  for (const Case& c : cases) {
    auto list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setDirection(c.dir);
    list->setItemsMargin(c.margin);
    for (Size s : {Size(100, 120), Size(160, 60), Size(100, 200)}) {
      auto item = engine::Node::create();
      item->setContentSize(s);
      item->setAnchorPoint({0.5f, 0.5f});
      list->pushBackCustomItem(item.get());
    }
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getInnerContainerSize(), c.inner);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(list->getItem(i)->getPosition(), c.positions[i]) << i;
  }
  // An item that grows is laid out again before the next draw.
  auto list = ListView::create();
  list->setContentSize(Size(200, 300));
  auto a = engine::Node::create(), b = engine::Node::create();
  a->setContentSize(Size(200, 100));
  b->setContentSize(Size(200, 100));
  list->pushBackCustomItem(a.get());
  list->pushBackCustomItem(b.get());
  // The two items need only 200 of the 300, yet they are packed at the top, which puts the second
  // one at 300 - 200 = 100.
  EXPECT_EQ(b->getPosition(), Vec2(0, 100));
  a->setContentSize(Size(200, 250));
  wtest::RecordingContext rc;
  // Visiting the list is what brings the layout up to date: 250 + 100 = 350 now exceeds the view's
  // height.
  list->visit(rc, engine::Affine(), 255);
  EXPECT_EQ(list->getInnerContainerSize(), Size(200, 350));
  EXPECT_EQ(a->getPosition(), Vec2(0, 100));
  EXPECT_EQ(b->getPosition(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ReelListWithOneFittingItemDoesNotMove) {
  // The reel window: 801 x 450, one item of the same size, touch and bounce off.
  auto list = ListView::create();
  list->setContentSize(Size(801, 450));
  list->setDirection(ScrollView::Direction::Vertical);
  list->setTouchEnabled(false);
  list->setBounceable(false);
  list->setAnchorPoint({0.5f, 0.5f});
  list->setPosition(568, 320);
  auto reels = engine::Node::create();
  reels->setContentSize(Size(801, 450));
  list->pushBackCustomItem(reels.get());
  scene_->addChild(list.get());
  EXPECT_EQ(reels->getPosition(), Vec2(0, 0));
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
  drag({568, 320}, {568, 500});
  EXPECT_EQ(list->getContentOffset(), Vec2(0, 0));
  // With the anchor at the centre, the list's lower left corner is its position less half of 801 x
  // 450.
  EXPECT_EQ(reels->convertToWorldSpace({0, 0}), Vec2(568 - 400.5f, 320 - 225));

  list->removeItem(0);
  // The local reference keeps the node alive after the list has let go of it, so its parent can
  // still be read.
  EXPECT_EQ(reels->getParent(), nullptr);
  EXPECT_TRUE(list->getItems().empty());
  // A null item is ignored and takes up no slot.
  list->pushBackCustomItem(nullptr);
  EXPECT_TRUE(list->getItems().empty());
}

}  // namespace
