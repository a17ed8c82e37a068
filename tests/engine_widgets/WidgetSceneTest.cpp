// Labels, a half-filled bar, a list view and a particle burst drawn by the
// offscreen renderer into a PNG (kept in the build folder for a look).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "WidgetTestSupport.h"
#include "engine/render/Viewport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// Writes an image whose pixels come from color(x, y), with y 0 as the top row. It returns void
// because gtest's ASSERT macros need that.
template <class F>
void writePng(const std::string& path, int w, int h, F color) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color4B c = color(x, y);
      // Rows are stepped by pitch, which may be larger than w * 4. RGBA32 means r, g, b, a in byte
      // order on any machine.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// Adds a viewport to the base fixture. Its design size equals its pixel size, so a design point
// (x, y) is found at pixel (x, 640 - y) in the checks.
class WidgetSceneTest : public wtest::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    Viewport::install(std::make_unique<Viewport>(1136, 640));
    Viewport::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
  }
  void TearDown() override {
    // The base goes first, so the scene is released while the viewport it ran with is still
    // installed.
    WidgetFixture::TearDown();
    Viewport::install(nullptr);
  }
};

// Builds the image files, the particle description and the scene, runs 0.6 s, renders once and
// samples pixels. The files must be written first, because the nodes load them by name from the
// fixture's folder.
TEST_F(WidgetSceneTest, SceneWithLabelsBarListAndParticles) {
  writePng(dir_ + "/Progress_BackSprite.png", 420, 44, [](int, int) { return Color4B(40, 30, 60, 255); });
  // Red rises from 60 to 209 along the bar while green stays at 220, so the green check below
  // holds at any column.
  writePng(dir_ + "/Progress_UpSprite.png", 400, 30, [](int x, int) {
    return Color4B(uint8_t(60 + x * 150 / 400), 220, 60, 255);
  });
  writePng(dir_ + "/Spark.png", 32, 32, [](int x, int y) {
    const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
    // Alpha falls evenly from the centre to 0 at radius 16. The corners lie about 21.9 out, and
    // without the max their negative value would not fit a uint8_t.
    return Color4B(255, 255, 255, uint8_t(255 * std::max(0.0f, 1.0f - d)));
  });
  write("SN_win1.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><integer>300</integer><key>emissionRate</key><real>400</real>"
        "<key>particleLifespan</key><real>1.2</real><key>particleLifespanVariance</key><real>0.3</real>"
        "<key>angle</key><real>70</real><key>angleVariance</key><real>20</real>"
        "<key>speed</key><real>420</real><key>speedVariance</key><real>100</real>"
        "<key>gravityy</key><real>-400</real>"
        "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.84</real>"
        "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>"
        "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.4</real>"
        "<key>finishColorAlpha</key><real>0</real>"
        "<key>startParticleSize</key><real>26</real><key>finishParticleSize</key><real>8</real>"
        "<key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>Spark.png</string></dict></plist>");

  scene_->addChild(LayerColor::create(Color4B(20, 12, 40, 255)).get());

  auto back = Sprite::create("Progress_BackSprite.png");
  back->setAnchorPoint({0.5f, 0.5f});
  back->setPosition(305, 600);
  scene_->addChild(back.get());
  auto bar = ProgressTimer::create(Sprite::create("Progress_UpSprite.png").get());
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  // Children are placed in the back sprite's own coordinates: (210, 22) is the middle of its 420 x
  // 44.
  bar->setPosition(210, 22);
  back->addChild(bar.get());
  auto pct = Label::createWithTTF("50%", "Gloria.ttf", 30);
  pct->setPosition(210, 22);
  back->addChild(pct.get());

  auto coins = Label::createWithTTF("12345678", "Gloria.ttf", 80);
  coins->setTextColor(Color4B(255, 234, 74, 255));
  coins->enableOutline(Color4B(134, 0, 0, 255), 3);
  coins->setPosition(800, 560);
  scene_->addChild(coins.get());
  auto bold = Label::createWithTTF("00:00:00", "Gloria.ttf", 25);
  bold->enableBold();
  bold->setPosition(800, 490);
  scene_->addChild(bold.get());
  auto wrapped = Label::createWithTTF("Not enough coins for This Spin", "Gloria.ttf", 40, Size(330, 0),
                                      TextHAlignment::Center);
  wrapped->setPosition(800, 400);
  scene_->addChild(wrapped.get());

  // A list of tinted rows, scrolled so the first row is cut by the clip.
  auto list = ListView::create();
  list->setContentSize(Size(300, 220));
  list->setPosition(60, 260);
  list->setItemsMargin(10);
  for (int i = 0; i < 6; ++i) {
    auto row = LayerColor::create(Color4B(uint8_t(80 + 30 * i), 60, uint8_t(200 - 25 * i), 255), 280, 60);
    auto text = Label::createWithTTF("Row " + std::to_string(i + 1), "Gloria.ttf", 32);
    text->setPosition(140, 30);
    row->addChild(text.get());
    list->pushBackCustomItem(row.get());
  }
  // The content is 6 * 60 + 5 * 10 = 410 high in a view of 220, so it starts at -190. Adding 30
  // moves the rows up and leaves the upper half of the first one outside the view.
  list->jumpToOffset(list->getContentOffset() + Vec2(0, 30));
  scene_->addChild(list.get());

  auto burst = ParticleSystemQuad::create("SN_win1.plist");
  burst->setPosition(560, 80);
  scene_->addChild(burst.get());
  advance(0.6);
  // 0.6 s at 400 per second makes about 240 particles, below the cap of 300, and the shortest life
  // is 1.2 - 0.3 = 0.9 s. The limit of 150 leaves ample room.
  EXPECT_GT(burst->getParticleCount(), 150);

  OffscreenRenderer off(1136, 640);
  ASSERT_TRUE(off.ok());
  off.render(scene_.get());
  const std::string out = std::string(MG_BINARY_DIR) + "/widgets_scene.png";
  ASSERT_TRUE(off.savePNG(out));

  // Bar: filled on the left half, the back colour on the right half (y down).
  const Color4B filled = off.pixel(305 - 100, 640 - 600 + 8);
  const Color4B empty = off.pixel(305 + 150, 640 - 600 + 8);
  EXPECT_GT(filled.g, 150);
  // The back sprite's green is 30 and the bar's is 220, so each limit lies clearly between the
  // two.
  EXPECT_LT(empty.g, 60);
  // The list clips: nothing of its rows above its top edge (y 480 up).
  const Color4B aboveList = off.pixel(200, 640 - 490);
  // The sample is 10 above the list's top edge, where the shifted first row (80, 60, 200) would
  // show without the clip. The background's sum is 20 + 12 + 40 = 72, against a limit of 180.
  EXPECT_LT(aboveList.r + aboveList.g + aboveList.b, 3 * 60);
  // The outline colour appears around the coin figures.
  int outline = 0;
  for (int y = 40; y < 130; ++y)
    for (int x = 600; x < 1000; ++x) {
      const Color4B p = off.pixel(x, y);
      // The ranges surround the outline colour (134, 0, 0) to admit slightly blended edges; the
      // background fails on red. Each matching pixel adds 1.
      outline += p.r > 110 && p.r < 160 && p.g < 20 && p.b < 40;
    }
  EXPECT_GT(outline, 200);
}

}  // namespace
