// The offscreen renderer: what the sprites, colour layers, triangles and
// clips of a scene put into the saved PNG.
#include <SDL_image.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "RenderTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

// Reads a pixel of a PNG file back (origin top-left).
Color4B PngPixel(const std::string& file, int x, int y) {
  SDL_Surface* s = IMG_Load(file.c_str());
  // Marks a file that did not load; the colour is far from those the tests expect from PngPixel,
  // so their checks fail.
  if (!s) return Color4B(1, 2, 3, 4);
  // The loader picks the surface format from the file; converting fixes the byte order that p[0]
  // to p[3] depend on.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
  // Copied out before the surface is freed, since p points into its pixels.
  Color4B out(p[0], p[1], p[2], p[3]);
  SDL_FreeSurface(c);
  return out;
}

::testing::AssertionResult Near(Color4B got, Color4B want, int tol = 3) {
  // Each channel is judged on its own and alpha is not compared. The default tolerance of 3 leaves
  // room for rounding in blending and scaling.
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  // The casts make the channels print as numbers; a uint8_t would be streamed as a character.
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << ") want (" << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b) << ")";
}

// Clips its children to its content rectangle.
class ClipNode : public Node {
 public:
  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override {
    // Returns before the push, so pushClip and popClip stay paired.
    if (!isVisible()) return;
    const Affine world = parentWorld * getNodeToParentTransform();
    ctx.pushClip(world, Rect(0, 0, getContentSize().width, getContentSize().height));
    // Takes parentWorld, not world: Node::visit applies this node's own transform itself, and
    // passing world would apply it twice.
    Node::visit(ctx, parentWorld, parentOpacity);
    ctx.popClip();
  }
};

// Draws a right triangle with legs of 100 and its right angle at the node's origin, so a local
// point is inside while x + y is below 100. It has no texture; the vertex colour alone fills it.
class TriangleNode : public Node {
 public:
  BlendMode blend = BlendMode::Alpha;
  Color4B color{255, 0, 0, 255};
  void draw(RenderContext& ctx, const Affine& world) override {
    Vertex2D v[3];
    v[0].pos = {0, 0}; v[1].pos = {100, 0}; v[2].pos = {0, 100};
    for (auto& q : v) q.color = color;
    const int idx[3] = {0, 1, 2};
    ctx.drawTriangles(world, nullptr, v, 3, idx, 3, blend);
  }
};

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, RotatedScaledTintedSpriteOverColourLayer) {
  // 20 x 10: left half white, right half green.
  rendertest::WritePng(path("half.png"), 20, 10, [](int x, int) {
    return x < 10 ? Color4B(255, 255, 255, 255) : Color4B(0, 255, 0, 255);
  });
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)), 0);
  RefPtr<Sprite> s = Sprite::create("half.png");
  ASSERT_EQ(s->getContentSize(), Size(20, 10));
  s->setPosition(300, 300);
  // The 20 x 10 image becomes 40 x 30, and after the quarter turn covers x 285..315 and y
  // 280..320.
  s->setScale(2.0f, 3.0f);
  s->setRotation(90);  // clockwise: the image's left half ends up on top
  // The tint multiplies each channel: white turns into (255, 128, 0) and green into (0, 128, 0).
  s->setColor(Color3B(255, 128, 0));
  scene->addChild(s, 1);
  // Half-transparent white square over the blue.
  RefPtr<Sprite> ghost = Sprite::create("half.png");
  ghost->setPosition(600, 100);
  // 80 x 40 around (600, 100), so x 560..640 and y 80..120; pixel row 540 runs through its middle.
  ghost->setScale(4.0f);
  ghost->setOpacity(128);
  scene->addChild(ghost, 1);

  OffscreenRenderer off(1136, 640);
  ASSERT_TRUE(off.ok());
  off.render(scene);
  // Neither shots nor shots/deep exists yet, so savePNG has to create both.
  const std::string out = path("shots/deep/frame.png");
  ASSERT_TRUE(off.savePNG(out));
  // World y 310 / 290 are pixel rows 330 / 350.
  EXPECT_TRUE(Near(PngPixel(out, 300, 330), Color4B(255, 128, 0, 255)));
  EXPECT_TRUE(Near(PngPixel(out, 300, 350), Color4B(0, 128, 0, 255)));
  EXPECT_TRUE(Near(PngPixel(out, 300, 400), Color4B(0, 0, 255, 255)));  // below the sprite
  EXPECT_TRUE(Near(PngPixel(out, 320, 330), Color4B(0, 0, 255, 255)));  // right of it (30 wide)
  // Shows that scaling comes before the turn. The other way round the sprite would be 20 wide,
  // ending at x 310, and this pixel would be blue.
  EXPECT_TRUE(Near(PngPixel(out, 310, 330), Color4B(255, 128, 0, 255)));
  // Opacity 128 white over blue, left half of the ghost (x 560..600).
  EXPECT_TRUE(Near(PngPixel(out, 580, 540), Color4B(128, 128, 255, 255), 4));
  // Tolerance 0, as the file must hold the same colour as the frame in memory.
  EXPECT_TRUE(Near(off.pixel(580, 540), PngPixel(out, 580, 540), 0));
}

TEST_F(ScreenshotTest, SheetFramesTurnedAndTrimmedLandWhereTheyBelong) {
  // 20 x 40 texture holding a 40 x 20 image turned clockwise: the image's left
  // half (red) is the stored top half, its right half (green) the bottom.
  rendertest::WritePng(path("turned.png"), 20, 40, [](int, int y) {
    return y < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
  });
  // Both frames name the same texture. The trimmed one takes the top left 10 x 10 texels, which
  // are red.
  rendertest::WriteText(
      path("t.plist"),
      rendertest::SheetPlist(rendertest::Frame2("turned.png#1", "{{0,0},{40,20}}", true) +
                                 // A 10 x 10 trimmed image inside a 30 x 30 original, 5 right, 5 up.
                                 rendertest::Frame2("trim.png#1", "{{0,0},{10,10}}", false,
                                                    "{5,5}", "{30,30}"),
                             "turned.png"));
  ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("t.plist"), 2);
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), 0);
  RefPtr<Sprite> turned = Sprite::createWithSpriteFrameName("turned.png#1");
  turned->setPosition(300, 300);  // covers x 280..320, y 290..310
  scene->addChild(turned, 1);
  RefPtr<Sprite> trim = Sprite::createWithSpriteFrameName("trim.png#1");
  trim->setAnchorPoint({0, 0});
  // The original's centre is at (15, 15) from its corner, and the offset moves the image's centre
  // to (20, 20). With 5 on each side the image spans 15..25 on both axes.
  trim->setPosition(600, 100);  // image at x 615..625, y 115..125 (design)
  scene->addChild(trim, 1);
  // The size is the untrimmed original's, not the 10 x 10 that is drawn, so anchor and position
  // refer to the original.
  EXPECT_EQ(trim->getContentSize(), Size(30, 30));
  OffscreenRenderer off(1136, 640);
  off.render(scene);
  EXPECT_TRUE(Near(off.pixel(285, 340), Color4B(255, 0, 0, 255)));  // left: red
  EXPECT_TRUE(Near(off.pixel(315, 340), Color4B(0, 255, 0, 255)));  // right: green
  EXPECT_TRUE(Near(off.pixel(620, 640 - 120), Color4B(255, 0, 0, 255)));
  // Inside the 30 x 30 original but left of the image: the trimmed border must draw nothing. The
  // next check does the same below the image.
  EXPECT_TRUE(Near(off.pixel(610, 640 - 120), Color4B(0, 0, 0, 255)));
  EXPECT_TRUE(Near(off.pixel(620, 640 - 110), Color4B(0, 0, 0, 255)));
}

TEST_F(ScreenshotTest, DesignAreaScalesToTheOutputSize) {
  // A 2272 x 1280 window shows the 1136 x 640 design at twice the size.
  Viewport::install(std::make_unique<Viewport>(2272, 1280));
  // The new viewport replaces the fixture's, so the design size has to be set again on it.
  // TearDown removes whichever is installed.
  Viewport::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), 0);
  RefPtr<LayerColor> box = LayerColor::create(Color4B(200, 50, 10, 255), 100, 50);
  box->setPosition(10, 20);  // design (10..110, 20..70) -> pixels x 20..220, rows 1140..1240
  scene->addChild(box, 1);
  OffscreenRenderer off(2272, 1280);
  off.render(scene);
  // The four samples lie 5 pixels either side of the box's edges at x 20 and 220 and rows 1140 and
  // 1240, so a wrong scale or a flipped y axis shows up.
  EXPECT_TRUE(Near(off.pixel(25, 1235), Color4B(200, 50, 10, 255)));
  EXPECT_TRUE(Near(off.pixel(215, 1145), Color4B(200, 50, 10, 255)));
  EXPECT_TRUE(Near(off.pixel(225, 1145), Color4B(0, 0, 0, 255)));
  EXPECT_TRUE(Near(off.pixel(25, 1135), Color4B(0, 0, 0, 255)));
}

TEST_F(ScreenshotTest, ClipsNestAsIntersections) {
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), 0);
  RefPtr<ClipNode> outer(new ClipNode());
  outer->setContentSize({200, 200});
  outer->setPosition(100, 100);  // world 100..300
  RefPtr<ClipNode> inner(new ClipNode());
  inner->setContentSize({200, 200});
  // Positions are relative to the parent: 100 + 150 = 250.
  inner->setPosition(150, 150);  // world 250..450, so the intersection is 250..300
  inner->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 1000, 1000).get());
  // The layer now covers world -250..750 on both axes, more than either clip, so the clips alone
  // decide where white appears.
  inner->getChildren()[0]->setPosition(-500, -500);
  outer->addChild(inner);
  RefPtr<LayerColor> afterClip = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
  // A clip left on the stack would cut this box away, as it lies outside both clip rectangles.
  afterClip->setPosition(500, 500);  // drawn after both clips are popped
  scene->addChild(outer, 1);
  scene->addChild(afterClip, 2);
  OffscreenRenderer off(1136, 640);
  off.render(scene);
  // World (275, 275) -> pixel (275, 365): inside both clips.
  EXPECT_TRUE(Near(off.pixel(275, 365), Color4B(255, 255, 255, 255)));
  // White here would mean the inner clip was ignored; white at 310 below would mean the inner clip
  // replaced the outer one instead of being intersected with it.
  EXPECT_TRUE(Near(off.pixel(240, 365), Color4B(0, 0, 0, 255)));  // only in the outer
  EXPECT_TRUE(Near(off.pixel(310, 365), Color4B(0, 0, 0, 255)));  // only in the inner
  EXPECT_TRUE(Near(off.pixel(510, 130), Color4B(0, 255, 0, 255)));
}

TEST_F(ScreenshotTest, EmptyClipDrawsNothing) {
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), 0);
  RefPtr<ClipNode> outer(new ClipNode());
  outer->setContentSize({100, 100});
  RefPtr<ClipNode> inner(new ClipNode());
  inner->setContentSize({100, 100});
  // The clips span x 0..100 and 500..600, so their intersection has no width.
  inner->setPosition(500, 0);  // no overlap with the outer clip
  inner->addChild(LayerColor::create(Color4B(255, 255, 255, 255)).get());
  outer->addChild(inner);
  scene->addChild(outer, 1);
  OffscreenRenderer off(1136, 640);
  off.render(scene);
  // This point is at y 40, inside the inner clip and under the white layer. It turns white if an
  // empty intersection is treated as no clip, or if the outer clip is dropped.
  EXPECT_TRUE(Near(off.pixel(550, 600), Color4B(0, 0, 0, 255)));
  EXPECT_TRUE(Near(off.pixel(50, 600), Color4B(0, 0, 0, 255)));
}

TEST_F(ScreenshotTest, TrianglesAlphaAndAdditive) {
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(100, 0, 0, 255)), 0);
  RefPtr<TriangleNode> solid(new TriangleNode());
  solid->color = Color4B(0, 0, 200, 255);
  solid->setPosition(0, 0);
  RefPtr<TriangleNode> add(new TriangleNode());
  add->blend = BlendMode::Additive;
  // Over the layer's (100, 0, 0) the sum is (200, 100, 0). Alpha blending at full opacity would
  // give (100, 100, 0), so the red channel tells the two modes apart.
  add->color = Color4B(100, 100, 0, 255);
  add->setPosition(300, 0);
  scene->addChild(solid, 1);
  scene->addChild(add, 1);
  OffscreenRenderer off(1136, 640);
  off.render(scene);
  EXPECT_TRUE(Near(off.pixel(10, 630), Color4B(0, 0, 200, 255)));
  // Roughly (90, 80) in the triangle's own space: the sum of 170 is past 100, yet the point is
  // within its 100 x 100 bounding box, so filling the box would fail here.
  EXPECT_TRUE(Near(off.pixel(90, 560), Color4B(100, 0, 0, 255)));  // outside the hypotenuse
  EXPECT_TRUE(Near(off.pixel(310, 630), Color4B(200, 100, 0, 255)));
}

// Nothing is compared: each case passes when render returns, whatever ends up in the picture.
TEST_F(ScreenshotTest, ExtremeTransformsDrawNothingOrClampedNeverCrash) {
  rendertest::WritePng(path("dot.png"), 4, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    float x, y, scaleX, scaleY, rotation;
  } cases[] = {
      {"huge scale", 568, 320, 1e30f, 1e30f, 0},   {"huge scale, turned", 568, 320, 1e9f, 3e8f, 45},
      {"infinite scale", 568, 320, inf, 1, 0},     {"NaN position", nan, 320, 1, 1, 0},
      {"far away", 1e20f, -1e20f, 1, 1, 10},       {"infinite rotation", 568, 320, 2, 2, inf},
      {"texture squeezed to a line", 568, 320, 1e-30f, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Scene> scene = Scene::create();
    RefPtr<ClipNode> clip(new ClipNode());
    clip->setContentSize({1136, 640});
    clip->setPosition(c.x, c.y);
    // The clip gets the same extreme scale, so pushClip is handed huge, infinite, NaN or near-zero
    // rectangles too.
    clip->setScale(c.scaleX, c.scaleY);
    scene->addChild(clip);
    RefPtr<Sprite> s = Sprite::create("dot.png");
    s->setPosition(c.x, c.y);
    s->setScale(c.scaleX, c.scaleY);
    s->setRotation(c.rotation);
    scene->addChild(s);
    RefPtr<LayerColor> l = LayerColor::create(Color4B(9, 9, 9, 128), 10, 10);
    // The layer sits inside the scaled clip, so the factors multiply: 1e30 twice overflows a float
    // to infinity, and 1e-30 twice underflows to zero.
    l->setScale(c.scaleX, c.scaleY);
    l->setRotation(c.rotation);
    clip->addChild(l);
    OffscreenRenderer off(64, 64);
    off.render(scene);
  }
}

TEST_F(ScreenshotTest, SavedPngHoldsTheFrameExactly) {
  // Every kind of pixel the renderer makes, transparent and half-transparent
  // ones included: the file must decode to the very bytes of the frame.
  rendertest::WritePng(path("noise.png"), 37, 23, [](int x, int y) {
    // Alpha is 0 along the first row and column and wraps past 255 further in, so the image holds
    // both clear and partly covered texels.
    return Color4B(uint8_t(x * 7 + y), uint8_t(y * 11), uint8_t(x ^ y), uint8_t((x * y) % 256));
  });
  RefPtr<Scene> scene = Scene::create();
  RefPtr<LayerColor> veil = LayerColor::create(Color4B(30, 200, 90, 100), 700, 400);
  veil->setPosition(50, 60);
  scene->addChild(veil, 0);
  RefPtr<LayerColor> box = LayerColor::create(Color4B(250, 120, 10, 255), 200, 100);
  box->setPosition(800, 450);
  scene->addChild(box, 0);
  for (int i = 0; i < 40; ++i) {
    RefPtr<Sprite> s = Sprite::create("noise.png");
    s->setPosition(float(i * 29 % 1136), float(i * 47 % 640));
    s->setRotation(float(i * 17));
    s->setScale(1.0f + float(i % 7));
    // Runs from 120 to 237 over the 40 sprites, which stays within a uint8_t.
    s->setOpacity(uint8_t(120 + i * 3));
    scene->addChild(s, 1);
  }
  RefPtr<TriangleNode> add(new TriangleNode());
  add->blend = BlendMode::Additive;
  add->color = Color4B(100, 100, 0, 200);
  add->setPosition(900, 300);
  scene->addChild(add, 2);
  OffscreenRenderer off(1136, 640);
  // No layer covers the whole frame, so this colour remains where nothing is drawn and supplies
  // the fully transparent pixels counted below.
  off.context()->setClearColor(Color4B(0, 0, 0, 0));
  off.render(scene);
  const std::string out = path("exact.png");
  ASSERT_TRUE(off.savePNG(out));
  SDL_Surface* loaded = IMG_Load(out.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* c = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(c, nullptr);
  // The size has to match before the rows are compared, as the loop reads 640 rows of 1136 pixels
  // from both images.
  ASSERT_EQ(c->w, 1136);
  ASSERT_EQ(c->h, 640);
  int differentRows = 0;
  // Goes row by row because a surface's pitch may be larger than 1136 * 4, while the renderer's
  // rows follow each other without gaps.
  for (int y = 0; y < 640; ++y)
    differentRows += std::memcmp(static_cast<const uint8_t*>(c->pixels) + y * c->pitch,
                                 off.context()->pixels() + size_t(y) * 1136 * 4, 1136 * 4) != 0;
  SDL_FreeSurface(c);
  EXPECT_EQ(differentRows, 0);
  // The frame does hold clear, half-covered and opaque pixels.
  int clear = 0, partial = 0, opaque = 0;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 1136; ++x) {
      const uint8_t a = off.pixel(x, y).a;
      clear += a == 0;
      partial += a > 0 && a < 255;
      opaque += a == 255;
    }
  // Without these three checks, a frame of nothing but opaque pixels could pass the comparison and
  // leave the other kinds untested.
  EXPECT_GT(clear, 0);
  EXPECT_GT(partial, 0);
  EXPECT_GT(opaque, 0);
}

TEST_F(ScreenshotTest, UnwritableTargetIsReportedNotFatal) {
  // A plain file named "file" stands where a folder is needed, so file/sub cannot be created.
  rendertest::WriteText(path("file"), "x");
  OffscreenRenderer off(64, 64);
  off.render(nullptr);
  EXPECT_FALSE(off.savePNG(path("file/sub/out.png")));
  EXPECT_GE(logged("cannot create folder"), 1);
  // A folder where the file should go: refused, and the folder stays.
  ASSERT_TRUE(makeParentDirectories(path("taken/x")));
  // makeParentDirectories made taken but not x, so the target is an existing, empty folder.
  EXPECT_FALSE(off.savePNG(path("taken")));
  // Exactly one for the whole test: the first save stops at its folder and must not log this
  // message as well.
  EXPECT_EQ(logged("cannot write"), 1);
  struct stat st;
  // An empty folder can be deleted by std::remove, so a cleanup after the failed write could take
  // it away; stat must still find it.
  EXPECT_EQ(::stat(path("taken").c_str(), &st), 0);
}

}  // namespace
