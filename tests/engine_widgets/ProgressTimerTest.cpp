/*
 * Checks which part of an image a percentage bar shows, both as the rectangle it draws and as the
 * piece of texture it takes. The tests set a midpoint, a change rate and a percentage, then visit
 * the bar with a recording context and inspect the texture calls, or ask the bar for its visible
 * rectangle and UV directly. The last test puts the bar in the fixture's running scene and lets
 * timed actions change the percentage. Local y grows upwards while texture v grows downwards, so
 * the two expected rectangles are mirrored on that axis.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/Action.h"
#include "engine/ui/ProgressTimer.h"

using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

namespace {

class ProgressTimerTest : public wtest::WidgetFixture {
 protected:
  engine::RefPtr<engine::Texture> image(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    return engine::Texture::createFromRGBA(px.data(), w, h, "bar");
  }
};

void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.origin.x, x, 1e-4) << what;
  EXPECT_NEAR(r.origin.y, y, 1e-4) << what;
  EXPECT_NEAR(r.size.width, w, 1e-4) << what;
  EXPECT_NEAR(r.size.height, h, 1e-4) << what;
}

// On an axis with rate 1 and size s the drawn length is s * pct / 100, and it starts at mid * (s -
// length). From the right at 25 %: 200 * 0.25 = 50 wide, starting at 1 * (200 - 50) = 150. An axis
// with rate 0 keeps its full extent.
TEST_F(ProgressTimerTest, PercentageSelectsTheDrawnPart) {
  struct Case {
    const char* name;
    Vec2 mid, rate;
    float pct;
    Rect local, uv;  // expected, image 200 x 40
  } cases[] = {
      {"left half", {0, 0.5f}, {1, 0}, 50, {0, 0, 100, 40}, {0, 0, 0.5f, 1}},
      {"left quarter", {0, 0.5f}, {1, 0}, 25, {0, 0, 50, 40}, {0, 0, 0.25f, 1}},
      {"from right", {1, 0.5f}, {1, 0}, 25, {150, 0, 50, 40}, {0.75f, 0, 0.25f, 1}},
      {"from centre", {0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 40}, {0.25f, 0, 0.5f, 1}},
      {"bottom up", {0.5f, 0}, {0, 1}, 25, {0, 0, 200, 10}, {0, 0.75f, 1, 0.25f}},
      {"top down", {0.5f, 1}, {0, 1}, 50, {0, 20, 200, 20}, {0, 0, 1, 0.5f}},
      {"full", {0, 0.5f}, {1, 0}, 100, {0, 0, 200, 40}, {0, 0, 1, 1}},
      {"clamped above", {0, 0.5f}, {1, 0}, 250, {0, 0, 200, 40}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    auto bar = ProgressTimer::create(image(200, 40).get());
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(c.mid);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.pct);
    wtest::RecordingContext rc;
    bar->visit(rc, engine::Affine(), 255);
    // Stops the test on a wrong count, because the lines below index element 0.
    ASSERT_EQ(rc.textures.size(), 1u) << c.name;
    expectRect(rc.textures[0].local, c.local.origin.x, c.local.origin.y, c.local.size.width, c.local.size.height, c.name);
    expectRect(rc.textures[0].uv, c.uv.origin.x, c.uv.origin.y, c.uv.size.width, c.uv.size.height, c.name);
  }
}

TEST_F(ProgressTimerTest, EmptyBarDrawsNothingAndBadValuesClamp) {
  auto bar = ProgressTimer::create(image(200, 40).get());
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(0);
  wtest::RecordingContext rc;
  bar->visit(rc, engine::Affine(), 255);
  // At 0 % the draw call is left out altogether, not issued with zero width.
  EXPECT_TRUE(rc.textures.empty());
  bar->setPercentage(-20);
  EXPECT_EQ(bar->getPercentage(), 0);
  bar->setPercentage(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(bar->getPercentage(), 0);
  EXPECT_EQ(bar->getContentSize(), engine::Size(200, 40));
  // create() also takes sprites and sprite frames, so a bare nullptr would be ambiguous; the cast
  // picks the texture overload.
  EXPECT_EQ(ProgressTimer::create(static_cast<engine::Texture*>(nullptr))->getContentSize(), engine::Size(0, 0));
  auto missing = ProgressTimer::createWithFile("NoSuchBar.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
}

TEST_F(ProgressTimerTest, SheetFramesPlainRotatedAndTrimmed) {
  // A 100 x 20 frame at (10, 30) in a 256 x 256 sheet; 50 % from the left.
  auto sheet = image(256, 256);
  auto plain = engine::SpriteFrame::create(sheet.get(), Rect(10, 30, 100, 20));
  auto bar = ProgressTimer::create(engine::Sprite::createWithSpriteFrame(plain.get()).get());
  ASSERT_NE(bar->getSprite(), nullptr);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  expectRect(bar->getVisibleUV(), 10 / 256.f, 30 / 256.f, 50 / 256.f, 20 / 256.f, "plain");
  // The same frame stored turned clockwise (20 wide, 100 high in the sheet):
  // the left half of the image is the upper half of the stored block.
  auto turned = engine::SpriteFrame::create(sheet.get(), Rect(10, 30, 100, 20), true);
  auto rot = ProgressTimer::create(turned.get());
  // The size is that of the upright image, not of the 20 x 100 block in the sheet.
  EXPECT_EQ(rot->getContentSize(), engine::Size(100, 20));
  rot->setMidpoint({0, 0.5f});
  rot->setBarChangeRate({1, 0});
  rot->setPercentage(50);
  // The cut runs along the sheet's y here: 50 % of the 100 rows gives 50, and the width stays 20.
  expectRect(rot->getVisibleUV(), 10 / 256.f, 30 / 256.f, 20 / 256.f, 50 / 256.f, "rotated");
  wtest::RecordingContext rc;
  rot->visit(rc, engine::Affine(), 255);
  ASSERT_EQ(rc.textures.size(), 1u);
  EXPECT_TRUE(rc.textures[0].rotated);
  // Trimmed: an 80 x 20 image centred in a 100 x 20 original; at 50 % the
  // crop (0..50) covers image columns 10..50.
  auto trimmed = engine::SpriteFrame::create(sheet.get(), Rect(0, 0, 80, 20), false, {0, 0}, {100, 20});
  auto tb = ProgressTimer::create(trimmed.get());
  tb->setMidpoint({0, 0.5f});
  tb->setBarChangeRate({1, 0});
  tb->setPercentage(50);
  // The trimmed margin is (100 - 80) / 2 = 10 on each side, so the crop 0..50 leaves 50 - 10 = 40
  // columns to draw.
  expectRect(tb->getVisibleRect(), 10, 0, 40, 20, "trimmed local");
  expectRect(tb->getVisibleUV(), 0, 0, 40 / 256.f, 20 / 256.f, "trimmed uv");
  // 5 % crops to columns 0..5, which lie wholly inside the empty margin of 10.
  tb->setPercentage(5);
  // The context still holds the rotated bar's call, which would make the check below fail.
  rc.textures.clear();
  tb->visit(rc, engine::Affine(), 255);
  EXPECT_TRUE(rc.textures.empty());
}

TEST_F(ProgressTimerTest, ProgressActionsDriveThePercentage) {
  auto bar = ProgressTimer::create(image(200, 40).get());
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(20);
  scene_->addChild(bar.get());
  bar->runAction(engine::ProgressTo::create(1.0f, 80));
  // One single frame of half a second: ProgressTo starts from the current 20, so 20 + 60 * 0.5 =
  // 50.
  director()->mainLoop(0.5f);
  EXPECT_NEAR(bar->getPercentage(), 50, 0.5);
  director()->mainLoop(0.5f);
  EXPECT_NEAR(bar->getPercentage(), 80, 1e-3);
  advance(1.0);
  EXPECT_NEAR(bar->getPercentage(), 80, 1e-3);

  bar->runAction(engine::ProgressFromTo::create(0.2f, 100, 0));
  advance(0.1);
  // A frame of 1/60 s moves the value by 100 / 12, about 8.3, so a tolerance of 9 allows for being
  // one frame off.
  EXPECT_NEAR(bar->getPercentage(), 50, 9);
  advance(0.2);
  EXPECT_EQ(bar->getPercentage(), 0);
}

}  // namespace
