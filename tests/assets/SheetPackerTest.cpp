// The generator's sheet packer against the engine's sheet reader: every frame
// of a packed sheet, loaded through the sprite-frame cache, keeps its logical
// size and draws pixel for pixel as its whole image does, while transparent
// borders are left out of the texture and identical frames are stored once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Viewport.h"
#include "tests/support/ScratchDir.h"
#include "tools/assetgen/SheetPacker.h"

using namespace engine;

namespace {

struct Pixel {
  uint8_t r, g, b, a;
};

// A frame as a painter would draw it: w x h, `paint` gives each texel.
struct FrameCase {
  const char* name;
  int w, h;
  std::function<Pixel(int x, int y)> paint;
};

std::vector<uint8_t> Draw(const FrameCase& c) {
  std::vector<uint8_t> px(size_t(c.w) * c.h * 4);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const Pixel p = c.paint(x, y);
      uint8_t* o = &px[(size_t(y) * c.w + x) * 4];
      o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
    }
  return px;
}

// A disc of varying colour and alpha inside a w x h frame, off centre.
Pixel Disc(int x, int y, float cx, float cy, float r) {
  const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  if (d > r * r) return {0, 0, 0, 0};
  return {uint8_t(40 + x * 7), uint8_t(200 - y * 3), uint8_t((x * y) & 255), uint8_t(120 + (x + y) % 136)};
}

class SheetPacker : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::getInstance().setSearchPaths({dir_.path()});
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    Viewport::install(std::make_unique<Viewport>(320, 200));
    Viewport::getInstance()->setDesignResolutionSize(320, 200, ResolutionPolicy::FixedWidth);
  }
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    FileUtils::getInstance().resetSearchPaths();
    Viewport::install(nullptr);
  }

  // Packs the frames, writes the texture and the plist, loads the sheet.
  assetgen::PackedSheet PackAndLoad(const std::vector<FrameCase>& cases) {
    std::vector<assetgen::TrimmedFrame> trimmed;
    for (const FrameCase& c : cases) trimmed.push_back(assetgen::trimFrame(c.name, c.w, c.h, Draw(c).data()));
    assetgen::PackedSheet sheet = assetgen::packSheet(trimmed);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(sheet.rgba.data(), sheet.width, sheet.height, 32,
                                                        sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(IMG_SavePNG(s, dir_.file("packed.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    dir_.write("packed.plist", assetgen::sheetPlist(sheet, "packed.png"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("packed.plist"), int(cases.size()));
    return sheet;
  }

  // The frame drawn from the sheet and its whole image drawn as a texture, at
  // the same place, scale and flip, give the same pixels. The place is a
  // quarter pixel off the grid: a pixel centre that falls exactly on the edge
  // between two texels takes either, as the rounding of its texture
  // coordinate goes, and that coordinate differs with the frame's place.
  void ExpectDrawsAsItsImage(const FrameCase& c, float scale, bool flip) {
    SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale) + (flip ? " flipped" : ""));
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(c.name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOriginalSize(), Size(float(c.w), float(c.h)));
    const std::vector<uint8_t> whole = Draw(c);
    RefPtr<Texture> image = Texture::createFromRGBA(whole.data(), c.w, c.h, "whole");
    auto fromSheet = Sprite::createWithSpriteFrame(frame);
    auto fromImage = Sprite::createWithTexture(image);
    EXPECT_EQ(fromSheet->getContentSize(), fromImage->getContentSize());
    std::vector<Color4B> shots[2];
    int k = 0;
    for (Sprite* s : {fromSheet.get(), fromImage.get()}) {
      RefPtr<Node> root = Node::create();
      s->setPosition(Vec2(100.25f, 90.25f));
      s->setScale(scale);
      s->setFlippedX(flip);
      root->addChild(s);
      OffscreenRenderer off(320, 200);
      off.render(root.get());
      for (int y = 0; y < off.height(); ++y)
        for (int x = 0; x < off.width(); ++x) shots[k].push_back(off.pixel(x, y));
      ++k;
    }
    int differ = 0;
    for (size_t i = 0; i < shots[0].size(); ++i) {
      const Color4B& a = shots[0][i];
      const Color4B& b = shots[1][i];
      differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
    EXPECT_EQ(differ, 0);
  }

  mgtest::ScratchDir dir_{"packer"};
};

TEST_F(SheetPacker, FramesKeepTheirSizeAndDrawAsTheirImages) {
  const std::vector<FrameCase> cases = {
      // Borders of uneven width on every side: the kept part is off centre by half texels.
      {"disc.png", 41, 30, [](int x, int y) { return Disc(x, y, 17.f, 12.f, 8.5f); }},
      {"opaque.png", 23, 17, [](int x, int y) { return Pixel{uint8_t(x * 9), uint8_t(y * 13), 77, 255}; }},
      {"empty.png", 20, 12, [](int, int) { return Pixel{0, 0, 0, 0}; }},
      {"dot.png", 1, 1, [](int, int) { return Pixel{250, 10, 10, 255}; }},
      // A texel with no alpha but a colour still counts as drawn.
      {"faint.png", 16, 16, [](int x, int y) { return x == 3 && y == 12 ? Pixel{200, 100, 50, 0} : Pixel{0, 0, 0, 0}; }},
      // The same picture twice, and once more at another place in a larger image.
      {"twin_1.png", 41, 30, [](int x, int y) { return Disc(x, y, 17.f, 12.f, 8.5f); }},
      {"moved.png", 50, 44, [](int x, int y) { return Disc(x - 20, y - 9, 17.f, 12.f, 8.5f); }},
  };
  const assetgen::PackedSheet sheet = PackAndLoad(cases);
  EXPECT_EQ(sheet.storedRects, 5);  // disc, twin and moved share one rectangle

  const auto find = [&](const char* name) {
    return *std::find_if(sheet.frames.begin(), sheet.frames.end(),
                         [&](const assetgen::PackedFrame& f) { return f.name == name; });
  };
  const assetgen::PackedFrame disc = find("disc.png"), moved = find("moved.png"), empty = find("empty.png");
  EXPECT_EQ(disc.w, 17);
  EXPECT_EQ(disc.h, 17);
  EXPECT_EQ(moved.x, disc.x);
  EXPECT_EQ(moved.y, disc.y);
  EXPECT_EQ(moved.trimX, disc.trimX + 20);
  EXPECT_EQ(find("faint.png").w, 1);
  EXPECT_EQ(empty.w * empty.h, 1);
  EXPECT_EQ(find("opaque.png").w, 23);

  for (const FrameCase& c : cases)
    for (float scale : {1.0f, 2.0f})
      for (bool flip : {false, true}) ExpectDrawsAsItsImage(c, scale, flip);
}

// Many frames of many sizes: no two stored rectangles come closer than the
// padding, none comes closer to the texture's edge, and every frame reads back.
TEST_F(SheetPacker, ManyFramesKeepTheirPaddingAndReadBack) {
  std::vector<FrameCase> cases;
  static const char* names[] = {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9",
                                "f10", "f11", "f12", "f13", "f14", "f15", "f16", "f17", "f18", "f19"};
  for (int i = 0; i < 20; ++i) {
    const int w = 5 + (i * 37) % 61, h = 3 + (i * 53) % 47;
    cases.push_back({names[i], w, h, [i](int x, int y) { return Pixel{uint8_t(i * 12), uint8_t(x), uint8_t(y), 255}; }});
  }
  const assetgen::PackedSheet sheet = PackAndLoad(cases);
  ASSERT_EQ(sheet.storedRects, 20);
  const int pad = assetgen::kPadding;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const assetgen::PackedFrame& a = sheet.frames[i];
    EXPECT_TRUE(a.x >= pad && a.y >= pad && a.x + a.w + pad <= sheet.width && a.y + a.h + pad <= sheet.height)
        << a.name;
    for (size_t j = i + 1; j < sheet.frames.size(); ++j) {
      const assetgen::PackedFrame& b = sheet.frames[j];
      const bool apart = a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x || a.y + a.h + pad <= b.y ||
                         b.y + b.h + pad <= a.y;
      EXPECT_TRUE(apart) << a.name << " and " << b.name;
    }
  }
  for (const FrameCase& c : cases) ExpectDrawsAsItsImage(c, 1.0f, false);
}

}  // namespace
