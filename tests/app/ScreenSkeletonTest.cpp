/*
 * Drives the shared screen base class through a small probe screen to check the back key, popups,
 * the touch lock and hit testing. The fixture puts the probe into a running scene and sends keys
 * and taps through the director, and the probe's overrides count what reaches them. Time moves
 * only when the director is stepped in frames of 1/60 s, so each result depends on how input and
 * waiting alternate. The final test calls the hit test directly and needs no director.
 */
#include "AppTestSupport.h"
#include "app/ScreenLayer.h"
#include "engine/core/Director.h"

namespace {

using engine::Director;
using engine::KeyCode;
using engine::Touch;
using engine::Vec2;

// A screen with one button, one popup and counters for what happened.
class ProbeScreen : public ScreenLayer {
 public:
  int leaves = 0, popupCloses = 0, taps = 0;
  engine::RefPtr<engine::Node> button;
  engine::RefPtr<engine::Node> panel;

  void openThePopup() {
    // The member keeps the panel reachable for closeOpenPopup() and for the scale checks made
    // after closing.
    panel = engine::Node::create();
    panel->setContentSize(engine::Size(100, 100));
    openPopup(panel.get());
  }

 protected:
  bool initContent() override {
    button = engine::Node::create();
    button->setContentSize(engine::Size(100, 60));
    // With the anchor in the middle, the button covers x 518 to 618 and y 290 to 350.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(Vec2(568, 320));
    addChild(button.get());
    return true;
  }
  void onTouchesBegan(const std::vector<Touch>& touches) override {
    // A hit counts and locks touches at once, while a miss does neither.
    if (isHit(button.get(), touches.back())) {
      ++taps;
      setToucheOff(0.2f);
    }
  }
  void leaveScreen() override { ++leaves; }
  void closeOpenPopup() override {
    ++popupCloses;
    closePopup(panel.get(), 0.2f, 0.3f);
  }
};

class ScreenSkeleton : public apptest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    Director::getInstance()->reset();
    auto scene = engine::Scene::create();
    screen_.reset(new ProbeScreen());
    ASSERT_TRUE(screen_->init());
    scene->addChild(screen_.get());
    Director::getInstance()->runWithScene(scene.get());
    // This frame counts towards the first second, so a test starts with the screen about 0.017 s
    // old.
    advance(1.0f / 60);
  }
  void TearDown() override {
    // The fixture's own reference goes first, then the director's scene, so both are released
    // before the base fixture is torn down.
    screen_ = nullptr;
    Director::getInstance()->reset();
    AppFixture::TearDown();
  }
  void advance(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60);
  }
  void back() {
    Director::getInstance()->dispatchKey(KeyCode::Back, true);
    Director::getInstance()->dispatchKey(KeyCode::Back, false);
  }
  engine::RefPtr<ProbeScreen> screen_;
};

TEST_F(ScreenSkeleton, BackKeyArmsAfterOneSecondAndReArmsAfterEachUse) {
  back();
  EXPECT_EQ(screen_->leaves, 0) << "the back key is not armed in the first second";
  advance(1.0f);
  back();
  EXPECT_EQ(screen_->leaves, 1);
  advance(0.5f);
  back();
  EXPECT_EQ(screen_->leaves, 1) << "a second back key within one second is ignored";
  // The last accepted press is now 1.05 s old but the ignored one only 0.55 s, so this also shows
  // that an ignored press does not restart the wait.
  advance(0.55f);
  back();
  EXPECT_EQ(screen_->leaves, 2);
}

TEST_F(ScreenSkeleton, BackKeyClosesAnOpenPopupBeforeLeaving) {
  advance(1.0f);
  screen_->openThePopup();
  EXPECT_TRUE(isPoppupOpen);
  ASSERT_NE(screen_->colorLayer(), nullptr);
  EXPECT_EQ(screen_->colorLayer()->getLocalZOrder(), 250);
  EXPECT_EQ(screen_->colorLayer()->getOpacity(), 200);
  advance(0.2f);
  EXPECT_NEAR(screen_->panel->getScaleX(), 1.0f, 1e-4);

  back();
  EXPECT_EQ(screen_->popupCloses, 1);
  EXPECT_EQ(screen_->leaves, 0);
  // The flag drops as soon as closing starts, while the panel still needs its animation to shrink
  // to zero.
  EXPECT_FALSE(isPoppupOpen);
  advance(0.35f);
  EXPECT_NEAR(screen_->panel->getScaleX(), 0.0f, 1e-4);
  EXPECT_EQ(screen_->colorLayer()->getParent(), nullptr) << "colour layer removes itself";

  // Closing the popup used up the back key, so it has to arm again before a press can leave the
  // screen.
  advance(1.0f);
  back();
  EXPECT_EQ(screen_->leaves, 1);
}

TEST_F(ScreenSkeleton, TapDuringTouchLockIsLostNotQueued) {
  const Vec2 onButton(568, 320);
  Director::getInstance()->tap(onButton);
  EXPECT_EQ(screen_->taps, 1);
  advance(0.1f);
  Director::getInstance()->tap(onButton);
  EXPECT_EQ(screen_->taps, 1) << "locked for 0.2 s";
  // Together with the 0.1 s before, 0.25 s have passed since the first tap, so the 0.2 s lock is
  // over.
  advance(0.15f);
  EXPECT_EQ(screen_->taps, 1) << "the lost tap is not replayed";
  Director::getInstance()->tap(onButton);
  EXPECT_EQ(screen_->taps, 2);
  Director::getInstance()->tap(Vec2(10, 10));
  EXPECT_EQ(screen_->taps, 2) << "a miss is not a hit";
}

TEST_F(ScreenSkeleton, SetToucheIgnoresAZeroInterval) {
  // The long lock cannot run out during the test, so only the direct setTouche() calls can enable
  // the listener.
  screen_->setToucheOff(5.0f);
  screen_->setTouche(0.0f);
  EXPECT_FALSE(screen_->touchListener()->isEnabled());
  screen_->setTouche(0.016f);
  EXPECT_TRUE(screen_->touchListener()->isEnabled());
}

TEST(ScreenSkeletonHit, HitTestsThroughScaledAndRotatedParents) {
  auto parent = engine::Node::create();
  parent->setPosition(Vec2(500, 300));
  parent->setScale(2.0f);
  parent->setRotation(90);
  auto button = engine::Node::create();
  button->setContentSize(engine::Size(20, 10));
  button->setAnchorPoint(Vec2(0.5f, 0.5f));
  button->setPosition(Vec2(0, 0));
  parent->addChild(button.get());
  // The 20 x 10 button doubled and turned upright: 20 wide, 40 tall in the world.
  EXPECT_TRUE(ScreenLayer::isHit(button.get(), Touch(0, Vec2(505, 315))));
  // The world box is x 490 to 510 and y 280 to 320. Without the rotation it would be x 480 to 520
  // and y 290 to 310, which would take this point and refuse the one above, so the pair proves
  // that rotation is applied.
  EXPECT_FALSE(ScreenLayer::isHit(button.get(), Touch(0, Vec2(515, 300))));
  button->setVisible(false);
  // The point is the button's centre, so only its being hidden can refuse it.
  EXPECT_FALSE(ScreenLayer::isHit(button.get(), Touch(0, Vec2(500, 300))));
}

}  // namespace
