/*
 * Checks text labels by what they expose: content size, line count, bitmap, number of renderings
 * and log lines. Labels are created with a font name that is normally absent from the test's
 * resources, so most of the tests run on a fallback face and compare sizes with each other instead
 * of with fixed numbers. Two tests put a file of that name in place first, one usable and one
 * corrupt. Drawing is observed by visiting a label with a recording context, and pixels are read
 * straight from the label's texture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "WidgetTestSupport.h"
#include "engine/ui/Label.h"

using engine::Color4B;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

class LabelTest : public wtest::WidgetFixture {};

// Opaque-pixel column range of a label's bitmap.
std::pair<int, int> inkColumns(const Label& l) {
  const engine::Texture* t = l.getTexture();
  int lo = t->getPixelsWide(), hi = -1;
  for (int y = 0; y < t->getPixelsHigh(); ++y)
    for (int x = 0; x < t->getPixelsWide(); ++x)
      if (t->rgba()[(size_t(y) * t->getPixelsWide() + x) * 4 + 3] > 128) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST_F(LabelTest, SizeFollowsTextWrapAndDimensions) {
  auto one = Label::createWithTTF("12345", "Gloria.ttf", 38);
  // The height of one line, kept as the yardstick for the two-line label further down.
  const Size line = one->getContentSize();
  ASSERT_GT(line.width, 38);
  EXPECT_GE(line.height, 38);
  EXPECT_LT(line.height, 38 * 2);
  ASSERT_NE(one->getTexture(), nullptr);
  EXPECT_EQ(one->getTexture()->getContentSize(), line);

  const std::string longText = "Not enough coins for This Spin, try the free coins";
  auto wide = Label::createWithTTF(longText, "Gloria.ttf", 38);
  // A width of 200 with height 0 wraps at 200 and lets the height follow the text. The label then
  // reports the full wrap width, even where its lines are shorter.
  auto wrapped = Label::createWithTTF(longText, "Gloria.ttf", 38, Size(200, 0));
  EXPECT_EQ(wide->getLineCount(), 1u);
  EXPECT_GT(wrapped->getLineCount(), 2u);
  EXPECT_EQ(wrapped->getContentSize().width, 200);
  EXPECT_GT(wrapped->getContentSize().height, 2 * wide->getContentSize().height);

  // With both dimensions given, the box decides the size of the label and of its bitmap, however
  // short the text is.
  auto boxed = Label::createWithTTF("box", "Gloria.ttf", 38, Size(300, 100));
  EXPECT_EQ(boxed->getContentSize(), Size(300, 100));
  EXPECT_EQ(boxed->getTexture()->getContentSize(), Size(300, 100));

  auto twoLines = Label::createWithTTF("1\n2", "Gloria.ttf", 38);
  EXPECT_EQ(twoLines->getLineCount(), 2u);
  EXPECT_GT(twoLines->getContentSize().height, 1.5f * line.height);

  // A single word wider than the wrap width breaks between characters.
  auto word = Label::createWithTTF("WWWWWWWWWWWWWWWW", "Gloria.ttf", 38, Size(100, 0));
  EXPECT_GT(word->getLineCount(), 2u);
  // The line count alone would not show an overhang, so the ink itself is checked against the wrap
  // width.
  EXPECT_LE(inkColumns(*word).second, 100);
}

// An empty label without dimensions has neither size nor texture, and must return to that state
// after having held text. Given dimensions still count, as the last check shows.
TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing) {
  auto l = Label::createWithTTF("", "Gloria.ttf", 38);
  EXPECT_EQ(l->getContentSize(), Size(0, 0));
  EXPECT_EQ(l->getTexture(), nullptr);
  wtest::RecordingContext rc;
  l->visit(rc, engine::Affine(), 255);
  EXPECT_TRUE(rc.ops.empty());
  l->setString("7");
  EXPECT_GT(l->getContentSize().width, 0);
  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size(0, 0));
  EXPECT_EQ(Label::createWithTTF("", "Gloria.ttf", 38, Size(80, 40))->getContentSize(), Size(80, 40));
}

TEST_F(LabelTest, OutlineGrowsByTwiceItsWidthOnEachAxis) {
  // The size without an outline is the base for all widths: with w = 3 the label must be 6 units
  // wider and 6 higher, 3 on each side.
  const Size plain = Label::createWithTTF("1234567", "Gloria.ttf", 50)->getContentSize();
  for (int w : {1, 2, 3, 6}) {
    auto l = Label::createWithTTF("1234567", "Gloria.ttf", 50);
    l->enableOutline(Color4B(134, 0, 0, 255), w);
    EXPECT_EQ(l->getContentSize(), Size(plain.width + 2 * w, plain.height + 2 * w)) << "width " << w;
  }
  auto l = Label::createWithTTF("1234567", "Gloria.ttf", 50);
  l->enableOutline(Color4B(134, 0, 0, 255), 2);
  // Removing the outline has to take back the added margin as well.
  l->disableOutline();
  EXPECT_EQ(l->getContentSize(), plain);
}

// Red outline and white fill make the two layers tell apart by colour. The large font size gives
// strokes wide enough to leave pure pixels of both kinds.
TEST_F(LabelTest, OutlineAndFillColoursAreComposited) {
  auto l = Label::createWithTTF("88", "Gloria.ttf", 80);
  l->setTextColor(Color4B(255, 255, 255, 255));
  l->enableOutline(Color4B(255, 0, 0, 255), 3);
  const engine::Texture* t = l->getTexture();
  ASSERT_NE(t, nullptr);
  int red = 0, white = 0;
  for (int i = 0; i < t->getPixelsWide() * t->getPixelsHigh(); ++i) {
    const uint8_t* p = t->rgba() + size_t(i) * 4;
    // Skips the see-through and smoothed border pixels, so that only solid ones are classed;
    // blends of red and white then match neither test.
    if (p[3] < 250) continue;
    if (p[0] > 230 && p[1] < 30 && p[2] < 30) ++red;
    if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
}

TEST_F(LabelTest, BoldIsWider) {
  // A regular face: the engine emboldens it (a bold face, as the default
  // fallback is, stays as it is).
  Label::setFallbackFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  auto regular = Label::createWithTTF("00:00:00", "Gloria.ttf", 25);
  auto bold = Label::createWithTTF("00:00:00", "Gloria.ttf", 25);
  bold->enableBold();
  // Only the order of the widths is checked, as the exact gain depends on the face.
  EXPECT_GT(bold->getContentSize().width, regular->getContentSize().width);
}

TEST_F(LabelTest, HorizontalAlignmentInsideTheBox) {
  struct Case {
    TextHAlignment align;
    // Bounds for the first and last ink column in a box 400 wide. Right-aligned text must start in
    // the right half and end within the last 10 columns; centred text must lie on both sides of
    // column 200.
    int minLo, maxLo, minHi, maxHi;
  } cases[] = {
      {TextHAlignment::Left, 0, 6, 0, 200},
      {TextHAlignment::Right, 200, 400, 390, 400},
      {TextHAlignment::Center, 100, 200, 200, 300},
  };
  for (const Case& c : cases) {
    auto l = Label::createWithTTF("x5", "Gloria.ttf", 45, Size(400, 80), c.align, TextVAlignment::Center);
    auto cols = inkColumns(*l);
    EXPECT_GE(cols.first, c.minLo);
    EXPECT_LE(cols.first, c.maxLo);
    EXPECT_GE(cols.second, c.minHi);
    EXPECT_LE(cols.second, c.maxHi);
  }
}

TEST_F(LabelTest, RendersOnlyWhenTextOrStyleChanges) {
  auto l = Label::createWithTTF("10", "Gloria.ttf", 38);
  // Taken after creation. The calls that follow set values equal to the current ones, an outline
  // of width 0 or the node tint, so none of them may rebuild the bitmap, and neither may drawing
  // it three times.
  const unsigned n = l->getRenderCount();
  l->setString("10");
  l->setTextColor(Color4B(255, 255, 255, 255));
  l->enableOutline(Color4B(0, 0, 0, 255), 0);
  l->setColor(engine::Color3B(249, 4, 8));  // node tint: drawn, not re-rendered
  wtest::RecordingContext rc;
  for (int i = 0; i < 3; ++i) l->visit(rc, engine::Affine(), 255);
  EXPECT_EQ(l->getRenderCount(), n);
  // Read before the text changes, because the recorded draw calls belong to the label while it
  // said 10.
  const engine::Size drawn = l->getContentSize();
  l->setString("11");
  EXPECT_EQ(l->getRenderCount(), n + 1);

  ASSERT_EQ(rc.textures.size(), 3u);
  const auto& call = rc.textures[0];
  EXPECT_EQ(call.local.size, drawn);
  EXPECT_EQ(call.color, Color4B(249, 4, 8, 255));
}

// Neither a second label in another size nor a new text may repeat the message. The record is kept
// per font name, so Other.ttf gets a line of its own.
TEST_F(LabelTest, MissingFontFallsBackAndLogsOncePerName) {
  wtest::LogCatcher logs;
  auto a = Label::createWithTTF("1", "Gloria.ttf", 38);
  auto b = Label::createWithTTF("2", "Gloria.ttf", 60);
  a->setString("3");
  EXPECT_EQ(logs.count("font Gloria.ttf not found; using"), 1);
  EXPECT_EQ(a->getResolvedFontPath(), Label::defaultFallbackFonts().front());
  EXPECT_NE(a->getTexture(), nullptr);
  Label::createWithTTF("4", "Other.ttf", 38);
  EXPECT_EQ(logs.count("font Other.ttf not found"), 1);
  EXPECT_EQ(logs.count("font Gloria.ttf not found"), 1);
}

TEST_F(LabelTest, FontFileInTheResourcesIsUsed) {
  {
    // The inner scope closes both streams before the label is made, so the copied font is
    // completely on disk when it is opened.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ofstream out(dir_ + "/Gloria.ttf", std::ios::binary);
    out << in.rdbuf();
  }
  wtest::LogCatcher logs;
  auto l = Label::createWithTTF("1", "Gloria.ttf", 38);
  EXPECT_EQ(logs.count("not found"), 0);
  EXPECT_NE(l->getResolvedFontPath().find(dir_), std::string::npos);
}

TEST_F(LabelTest, CorruptFontFileFallsBack) {
  write("Gloria.ttf", "this is not a font");
  wtest::LogCatcher logs;
  auto l = Label::createWithTTF("10", "Gloria.ttf", 38);
  EXPECT_EQ(l->getResolvedFontPath(), Label::defaultFallbackFonts().front());
  EXPECT_NE(l->getTexture(), nullptr);
  // A file that exists but cannot be opened as a font gives two lines: this one for the failure
  // and the usual one for the fallback.
  EXPECT_EQ(logs.count("cannot open font"), 1);
  EXPECT_EQ(logs.count("font Gloria.ttf not found; using"), 1);
}

TEST_F(LabelTest, NoFontAtAllEstimatesSizeAndDrawsNothing) {
  // With no usable face left, sizes are estimated from the text. Longer text still comes out wider
  // and wrapping still works, so layouts hold although nothing is drawn.
  Label::setFallbackFonts({"/nonexistent/font.ttf"});
  wtest::LogCatcher logs;
  auto l = Label::createWithTTF("12345", "Gloria.ttf", 40);
  auto m = Label::createWithTTF("1", "Gloria.ttf", 40);
  EXPECT_GT(l->getContentSize().width, m->getContentSize().width);
  EXPECT_GT(l->getContentSize().height, 0);
  EXPECT_EQ(l->getTexture(), nullptr);
  EXPECT_EQ(logs.count("no fallback font"), 1);
  wtest::RecordingContext rc;
  l->visit(rc, engine::Affine(), 255);
  EXPECT_TRUE(rc.ops.empty());
  auto wrapped = Label::createWithTTF("aaa bbb ccc ddd eee fff", "Gloria.ttf", 40, Size(100, 0));
  EXPECT_GT(wrapped->getLineCount(), 1u);
}

TEST_F(LabelTest, HostileValuesStayDefined) {
  // Contains bytes that are never valid in UTF-8 and ends within a three-byte character, together
  // with a negative font size.
  auto l = Label::createWithTTF("\xff\xfe bad utf8 \xe2\x82", "Gloria.ttf", -5);
  EXPECT_GE(l->getContentSize().width, 0);
  l->setTTFFont("Gloria.ttf", std::numeric_limits<float>::quiet_NaN());
  l->enableOutline(Color4B(0, 0, 0, 255), 100000);
  l->setDimensions(-10, -10);
  EXPECT_GE(l->getContentSize().height, 0);
  wtest::LogCatcher logs;
  // At 38 units a digit is far wider than 8192 / 3000, about 2.7 pixels, so 3000 of them on one
  // line must hit the limit.
  auto huge = Label::createWithTTF(std::string(3000, '8'), "Gloria.ttf", 38);
  EXPECT_LE(huge->getContentSize().width, 8192);
  EXPECT_EQ(logs.count("cut to at most"), 1);
}

}  // namespace
