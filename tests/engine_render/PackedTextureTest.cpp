// Packed textures: tiles that unpack any part of an image exactly, PNG files
// read band by band to the texels SDL_image gives, sheet frames that draw from
// parts of a packed sheet exactly as from the whole texture, and texels that
// are dropped when idle and unpacked again by the next draw.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/PackedImage.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::Frame2;
using rendertest::RenderFixture;
using rendertest::SheetPlist;

namespace {

// A texel of a pattern that differs from its neighbours in every channel.
Color4B PatternTexel(int x, int y) {
  return Color4B(uint8_t(x * 7 + y), uint8_t(y * 3 + 11), uint8_t(x ^ y), uint8_t(255 - (x + 2 * y) % 200));
}

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color4B c = PatternTexel(x, y);
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return px;
}

TEST(PackedImage, UnpacksAnyRectangleAndRepeatsTheEdgeOutside) {
  struct Case {
    int w, h;      // image
    int x, y, rw, rh;  // rectangle unpacked
  } cases[] = {
      {1, 1, 0, 0, 1, 1},         {1, 1, -1, -1, 3, 3},
      {300, 260, 0, 0, 300, 260},  // tiles cut short at the right and bottom
      {300, 260, 250, 250, 20, 9},  // across four tiles
      {300, 260, -1, -1, 302, 262},  // a texel around the whole image
      {513, 70, 511, -3, 5, 5},     // over the top right corner
      {256, 256, -5, -5, 3, 3},     // wholly outside: the corner texel
      {256, 256, 300, 10, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y) + " " + std::to_string(c.rw) + "x" + std::to_string(c.rh));
    const PackedImage image = PackedImage::pack(Pattern(c.w, c.h).data(), c.w, c.h);
    ASSERT_EQ(image.width(), c.w);
    std::vector<uint8_t> out(size_t(c.rw) * c.rh * 4, 0xEE);
    ASSERT_TRUE(image.unpack(c.x, c.y, c.rw, c.rh, out.data(), size_t(c.rw) * 4));
    int wrong = 0;
    for (int r = 0; r < c.rh; ++r)
      for (int k = 0; k < c.rw; ++k) {
        const Color4B want = PatternTexel(std::clamp(c.x + k, 0, c.w - 1), std::clamp(c.y + r, 0, c.h - 1));
        const uint8_t* p = &out[(size_t(r) * c.rw + k) * 4];
        wrong += !(p[0] == want.r && p[1] == want.g && p[2] == want.b && p[3] == want.a);
      }
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_LT(PackedImage::pack(std::vector<uint8_t>(512 * 512 * 4, 0).data(), 512, 512).packedBytes(), 4096u);
}

// A PNG of the given kind, its texels from PatternTexel (grey kinds use red).
void WritePngKind(const std::string& path, int w, int h, int type, int depth, bool interlaced, bool transparentColour) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    png_byte alpha[256];
    for (int i = 0; i < 256; ++i) {
      palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i * 3)};
      alpha[i] = png_byte(i * 5);
    }
    png_set_PLTE(png, info, palette, 256);
    png_set_tRNS(png, info, alpha, 256, nullptr);
  }
  if (transparentColour) {
    png_color_16 key{};
    const Color4B c = PatternTexel(1, 1);
    key.red = c.r, key.green = c.g, key.blue = c.b;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = type == PNG_COLOR_TYPE_RGBA ? 4 : type == PNG_COLOR_TYPE_RGB ? 3
                       : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  const int bytes = depth / 8;
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(size_t(w) * channels * bytes));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color4B c = PatternTexel(x, y);
      const png_byte v[4] = {c.r, c.g, c.b, c.a};
      const png_byte grey[2] = {c.r, c.a};
      for (int k = 0; k < channels; ++k)
        for (int b = 0; b < bytes; ++b)
          rows[y][(size_t(x) * channels + k) * bytes + b] = channels <= 2 ? grey[k] : v[k];
    }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

class PackedFiles : public RenderFixture {};

// The kinds read band by band (8-bit RGBA and RGB) and the kinds left to
// SDL_image come out as the texels Texture::decodeFile gives.
TEST_F(PackedFiles, EveryKindOfPngReadsAsTheDecoderReadsIt) {
  Texture::initDecoders();
  const struct {
    const char* name;
    int type, depth;
    bool interlaced, transparentColour;
  } kinds[] = {
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
      {"rgba8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
      {"rgb8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string file = path("kind.png");
    WritePngKind(file, 300, 270, k.type, k.depth, k.interlaced, k.transparentColour);
    DecodedImage decoded;
    ASSERT_TRUE(Texture::decodeFile(file, decoded)) << decoded.error;
    PackedImage packed;
    std::string error;
    ASSERT_TRUE(PackedImage::packFile(file, packed, error)) << error;
    ASSERT_EQ(packed.width(), decoded.width);
    ASSERT_EQ(packed.height(), decoded.height);
    std::vector<uint8_t> out(decoded.rgba.size());
    ASSERT_TRUE(packed.unpack(0, 0, packed.width(), packed.height(), out.data(), size_t(packed.width()) * 4));
    EXPECT_TRUE(out == decoded.rgba);
  }
}

TEST_F(PackedFiles, BrokenFilesAreRefusedWithTheirReason) {
  WritePngKind(path("whole.png"), 300, 300, PNG_COLOR_TYPE_RGBA, 8, false, false);
  std::string bytes;
  {
    std::FILE* f = std::fopen(path("whole.png").c_str(), "rb");
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  rendertest::WriteText(path("cut.png"), bytes.substr(0, bytes.size() / 2));
  // A header announcing 9000 x 300 texels, and nothing after it.
  std::string huge = bytes.substr(0, 33);
  huge[16] = 0, huge[17] = 0, huge[18] = 0x23, huge[19] = 0x28;
  rendertest::WriteText(path("huge.png"), huge);
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {{"cut.png", "cannot decode"}, {"huge.png", "larger than 8192"}, {"none.png", "cannot decode"}};
  for (const auto& c : cases) {
    PackedImage image;
    std::string error;
    EXPECT_FALSE(PackedImage::packFile(path(c.file), image, error)) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    EXPECT_TRUE(image.empty());
  }
}

class PackedSheet : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    rendertest::WritePng(path("sheet.png"), 64, 48, [](int x, int y) { return PatternTexel(x * 3, y * 5); });
    rendertest::WriteText(
        path("s.plist"),
        SheetPlist(Frame2("corner.png", "{{0,0},{20,14}}") +
                       Frame2("trim.png", "{{21,3},{16,9}}", false, "{2.5,-3}", "{41,30}") +
                       Frame2("turned.png", "{{40,0},{24,13}}", true) +
                       Frame2("edge.png", "{{30,30},{34,18}}"),
                   "sheet.png"));
  }
  // Every frame at two scales, upright and flipped, a quarter pixel off the grid
  // (a pixel centre exactly between two texels takes either, as rounding goes).
  std::vector<Color4B> Shot() {
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist"), 4);
    RefPtr<Node> root = Node::create();
    int i = 0;
    for (const char* name : {"corner.png", "trim.png", "turned.png", "edge.png"})
      for (float scale : {1.0f, 2.5f})
        for (bool flip : {false, true}) {
          RefPtr<Sprite> s = Sprite::createWithSpriteFrameName(name);
          s->setPosition(Vec2(60.25f + 130 * (i % 8), 80.25f + 150 * (i / 8)));
          s->setScale(scale);
          s->setFlippedX(flip);
          root->addChild(s.get());
          ++i;
        }
    OffscreenRenderer off(1136, 640);
    off.render(root.get());
    std::vector<Color4B> px;
    for (int y = 0; y < off.height(); ++y)
      for (int x = 0; x < off.width(); ++x) px.push_back(off.pixel(x, y));
    return px;
  }
};

TEST_F(PackedSheet, FramesDrawAsFromTheWholeTexture) {
  const std::vector<Color4B> packed = Shot();
  ASSERT_TRUE(SpriteFrameCache::getInstance()->findSpriteFrame("edge.png")->getTexture()->isPacked());
  // Again with the texture already loaded whole: the frames draw from it.
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  TextureCache::getInstance().removeAllTextures();
  ASSERT_NE(TextureCache::getInstance().addImage("sheet.png"), nullptr);
  const std::vector<Color4B> whole = Shot();
  ASSERT_FALSE(SpriteFrameCache::getInstance()->findSpriteFrame("edge.png")->getTexture()->isPacked());
  ASSERT_EQ(packed.size(), whole.size());
  int differ = 0, drawn = 0;
  for (size_t i = 0; i < packed.size(); ++i) {
    differ += !(packed[i] == whole[i]);
    drawn += whole[i].a != 0;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(drawn, 10000);
}

TEST_F(PackedSheet, IdleTexelsAreDroppedAndTheNextDrawUnpacksThemAgain) {
  ASSERT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist"), 4);
  const size_t before = Texture::unpackedBytes();
  RefPtr<Node> root = Node::create();
  RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("trim.png");
  s->setPosition(Vec2(100, 100));
  root->addChild(s.get());
  OffscreenRenderer off(1136, 640);
  off.render(root.get());
  // Only the frame's part is unpacked: 16 x 9 texels and one around them.
  EXPECT_EQ(Texture::unpackedBytes() - before, size_t(18 * 11 * 4));
  const Color4B seen = off.pixel(100, 543);
  RefPtr<Node> empty = Node::create();
  for (uint64_t i = 1; i < Texture::kIdlePasses; ++i) off.render(empty.get());
  EXPECT_EQ(Texture::unpackedBytes() - before, size_t(18 * 11 * 4));  // idle, not yet long enough
  off.render(empty.get());
  EXPECT_EQ(Texture::unpackedBytes(), before);
  off.render(root.get());
  EXPECT_EQ(off.pixel(100, 543), seen);
  EXPECT_EQ(Texture::unpackedBytes() - before, size_t(18 * 11 * 4));
}

}  // namespace
