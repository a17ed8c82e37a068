// Sprite sheets, sprites and frame animations, including broken input.
#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::Frame2;
using rendertest::RenderFixture;
using rendertest::SheetPlist;

namespace {

// Every test in this class can name sheet.png as its texture, because it is written anew after the
// base set-up. Its two halves differ in colour, and its 64 x 32 size is the divisor behind the
// texture coordinates checked below.
class SpriteSheetTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // 64 x 32 texture: the left 32 columns red, the right 32 blue.
    rendertest::WritePng(path("sheet.png"), 64, 32, [](int x, int) {
      return x < 32 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
  }
};

// Loads three frames from one sheet: a plain one, one trimmed out of a larger picture, and one
// stored turned. The checks follow them from the cache's return value through frame geometry to a
// finished sprite.
TEST_F(SpriteSheetTest, Format2FramesWithTrimAndRotation) {
  // In trim.png the last two strings are the offset and the untrimmed size. turned.png is 32 x 16
  // upright but occupies 16 x 32 in the texture, so it ends at 48 + 16 = 64, exactly on the right
  // edge. Read as unturned it would reach 80 and fall outside.
  rendertest::WriteText(
      path("a.plist"),
      SheetPlist(Frame2("red.png", "{{0,0},{32,32}}") +
                     Frame2("trim.png", "{{32,0},{16,8}}", false, "{2,-3}", "{40,30}") +
                     Frame2("turned.png", "{{48,0},{32,16}}", true),
                 "sheet.png"));
  SpriteFrameCache* c = SpriteFrameCache::getInstance();
  // The return value counts the frames newly added by this call, so loading the same sheet again
  // gives 0 while the frames stay available.
  EXPECT_EQ(c->addSpriteFramesWithFile("a.plist"), 3);
  EXPECT_EQ(c->addSpriteFramesWithFile("a.plist"), 0);  // already loaded
  SpriteFrame* trim = c->getSpriteFrameByName("trim.png");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->getOriginalSize(), Size(40, 30));
  EXPECT_EQ(trim->getOffset(), Vec2(2, -3));
  // The draw rect is where the 16 x 8 trimmed piece lies inside the 40 x 30 untrimmed size:
  // centred first, then moved by the offset.
  const Rect d = trim->getDrawRect();
  EXPECT_FLOAT_EQ(d.getMinX(), 14.0f);  // (40 - 16) / 2 + 2
  EXPECT_FLOAT_EQ(d.getMinY(), 8.0f);   // (30 - 8) / 2 - 3
  SpriteFrame* turned = c->getSpriteFrameByName("turned.png");
  ASSERT_NE(turned, nullptr);
  EXPECT_TRUE(turned->isRotated());
  const Rect uv = turned->getUVRect();  // stored 16 wide, 32 high
  // The coordinates use the stored, turned extent: 16 / 64 = 0.25 across and 32 / 32 = 1 down.
  EXPECT_FLOAT_EQ(uv.size.width, 0.25f);
  EXPECT_FLOAT_EQ(uv.size.height, 1.0f);

  RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("turned.png");
  // The sprite reports the upright size, so turning a frame in the sheet does not affect layout.
  EXPECT_EQ(s->getContentSize(), Size(32, 16));
  // A sprite made from a frame is known by the frame name, not by the name of the texture behind
  // it.
  EXPECT_EQ(s->getResourceName(), "turned.png");
  EXPECT_STREQ(s->getTypeName(), "Sprite");
  std::vector<std::pair<std::string, std::string>> facts;
  s->describe(facts);
  ASSERT_EQ(facts.size(), 1u);
  EXPECT_EQ(facts[0].first, "frame");
}

// The same frame data under the other set of keys, chosen by the last argument of SheetPlist. The
// source size of 34 x 34 differs from the 32 x 32 sprite size, so the check on the original size
// shows which of the two keys was read.
TEST_F(SpriteSheetTest, Format3Keys) {
  rendertest::WriteText(
      path("b.plist"),
      SheetPlist("<key>f3.png</key><dict><key>textureRect</key><string>{{32,0},{32,32}}</string>"
                 "<key>spriteOffset</key><string>{1,1}</string><key>spriteSize</key><string>{32,32}"
                 "</string><key>spriteSourceSize</key><string>{34,34}</string><key>textureRotated"
                 "</key><false/></dict>",
                 "sheet.png", 3));
  EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("b.plist"), 1);
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("f3.png");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getRect().origin, Vec2(32, 0));
  EXPECT_EQ(f->getOriginalSize(), Size(34, 34));
  EXPECT_EQ(f->getOffset(), Vec2(1, 1));
}

TEST_F(SpriteSheetTest, TextureIsFoundNextToThePlist) {
  // The plist names its texture as plain inner.png, and that image is written only inside sub. The
  // load can therefore succeed only if the name is resolved against the plist's own folder.
  ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
  rendertest::WritePng(path("sub/inner.png"), 8, 8, [](int, int) { return Color4B(); });
  rendertest::WriteText(path("sub/c.plist"),
                        SheetPlist(Frame2("inner.png#0", "{{0,0},{8,8}}"), "inner.png"));
  EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sub/c.plist"), 1);
}

// Every broken input gives its log line and a defined result, never a crash.
struct BadCase {
  const char* name;
  // Writes the broken files into dir. It runs once per case, before the first act.
  std::function<void(RenderFixture&, const std::string& dir)> prepare;
  // Runs twice per case, so it must give the same kind of sprite both times, and any expectation
  // inside it must hold on a repeated load too.
  std::function<RefPtr<Sprite>()> act;
  // A fragment of the expected message; it has to appear at least once after the first act.
  const char* logLine;
  Size size;  // content size of the resulting sprite
};

TEST_F(SpriteSheetTest, BrokenInputTable) {
  // In the huge PNG, 0x7530 is 30000. The explicit length 29 is 8 signature bytes, 4 for the chunk
  // length, 4 for its type and 13 of header data; without it the string would end at the first
  // zero byte. The filler behind it is no image data, so the expected message can only come from
  // the announced size.
  const std::vector<BadCase> cases = {
      {"corrupt PNG",
       [](RenderFixture&, const std::string& d) {
         // The signature is valid, so the failure comes from the content behind it and not from an
         // unknown file type.
         rendertest::WriteText(d + "/bad.png", "\x89PNG\r\n\x1a\nnot really a png at all");
       },
       [] { return Sprite::create("bad.png"); }, "cannot decode", Size()},
      {"PNG announcing 30000 x 30000 pixels",
       [](RenderFixture&, const std::string& d) {
         // Signature, then the IHDR chunk: length 13, "IHDR", width, height, ...
         rendertest::WriteText(d + "/huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"
                                                             "\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29) +
                                                     std::string(4096, 'x'));
       },
       [] { return Sprite::create("huge.png"); }, "huge.png is 30000 x 30000 pixels", Size()},
      {"truncated sheet plist",
       [](RenderFixture&, const std::string& d) {
         // Cutting the text in half leaves a plist whose elements are never closed.
         std::string full = SheetPlist(Frame2("t.png", "{{0,0},{8,8}}"), "sheet.png");
         rendertest::WriteText(d + "/trunc.plist", full.substr(0, full.size() / 2));
       },
       [] {
         SpriteFrameCache::getInstance()->addSpriteFramesWithFile("trunc.plist");
         return Sprite::createWithSpriteFrameName("t.png");
       },
       "trunc.plist", Size()},
      {"sheet whose texture is missing",
       [](RenderFixture&, const std::string& d) {
         rendertest::WriteText(d + "/notex.plist",
                               SheetPlist(Frame2("n.png", "{{0,0},{8,8}}"), "nowhere.png"));
       },
       [] {
         // Zero is expected on both runs: a sheet without its texture adds no frames, neither at
         // first nor on a retry.
         EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("notex.plist"), 0);
         return Sprite::createWithSpriteFrameName("n.png");
       },
       "texture nowhere.png missing", Size()},
      {"missing frame name",
       [](RenderFixture&, const std::string& d) {
         rendertest::WriteText(d + "/ok.plist",
                               SheetPlist(Frame2("here.png", "{{0,0},{8,8}}"), "sheet.png"));
       },
       [] {
         // The count is not checked because it differs between the two runs: the sheet itself is
         // good, and only the frame asked for afterwards does not exist.
         SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ok.plist");
         return Sprite::createWithSpriteFrameName("absent.png");
       },
       "sprite frame not found: absent.png", Size()},
      {"sprite from a missing file", [](RenderFixture&, const std::string&) {},
       [] { return Sprite::create("gone.png"); }, "image gone.png missing", Size()},
      {"frame outside its texture and a garbled rect",
       [](RenderFixture&, const std::string& d) {
         // big.png would reach x = 40 + 64 = 104 in a texture 64 wide. Together with the garbled,
         // nan and inf rects that makes the four broken frames of the message, while fine.png must
         // survive beside them.
         rendertest::WriteText(d + "/out.plist",
                               SheetPlist(Frame2("big.png", "{{40,0},{64,64}}") +
                                              Frame2("junk.png", "{{a,b},{c}}") +
                                              Frame2("nan.png", "{{nan,0},{4,4}}") +
                                              Frame2("inf.png", "{{0,0},{inf,4}}") +
                                              Frame2("fine.png", "{{0,0},{4,4}}"),
                                          "sheet.png"));
       },
       [] {
         SpriteFrameCache::getInstance()->addSpriteFramesWithFile("out.plist");
         EXPECT_NE(SpriteFrameCache::getInstance()->findSpriteFrame("fine.png"), nullptr);
         return Sprite::createWithSpriteFrameName("big.png");
       },
       "4 broken frame description(s)", Size()},
      {"texture name climbing out of the resources",
       [](RenderFixture&, const std::string& d) {
         rendertest::WriteText(d + "/climb.plist",
                               SheetPlist(Frame2("c.png", "{{0,0},{4,4}}"), "../../etc/x.png"));
       },
       [] { return (SpriteFrameCache::getInstance()->addSpriteFramesWithFile("climb.plist"),
                    Sprite::createWithSpriteFrameName("c.png")); },
       "refused texture name", Size()},
  };
  // All cases run in one fixture, so files and cached sheets carry over from row to row. Each row
  // needs file and frame names of its own.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied per case so that a message from an earlier row cannot satisfy this one.
    logs_.clear();
    c.prepare(*this, dir_);
    RefPtr<Sprite> s = c.act();
    // A failed load still gives a sprite object, which callers can use without a null check; only
    // its size is empty.
    ASSERT_NE(s.get(), nullptr);
    EXPECT_EQ(s->getContentSize(), c.size);
    EXPECT_GE(logged(c.logLine), 1);
    // It draws (nothing) and runs an animation of missing frames without harm.
    OffscreenRenderer off(32, 32);
    off.render(s.get());
    // A second attempt logs nothing new.
    const size_t before = logs_.size();
    RefPtr<Sprite> again = c.act();
    EXPECT_EQ(logs_.size(), before);
  }
}

// Real images at the size limit load; one pixel more is refused like a
// missing image.
TEST_F(SpriteSheetTest, ImagesUpToTheSideLimitLoad) {
  // Each side is tested on its own with the other at one pixel, which keeps the images small
  // although one side is at the limit.
  const struct {
    int w, h;
    bool loads;
  } cases[] = {{Texture::kMaxSide, 1, true}, {1, Texture::kMaxSide, true},
               {Texture::kMaxSide + 1, 1, false}, {1, Texture::kMaxSide + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::string name = "edge" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    rendertest::WritePng(path(name), c.w, c.h, [](int, int) { return Color4B(1, 2, 3, 255); });
    Texture* t = TextureCache::getInstance().addImage(name);
    EXPECT_EQ(t != nullptr, c.loads);
    if (t) {
      EXPECT_EQ(t->getPixelsWide(), c.w);
    }
  }
  // One line for each of the two refused images, and none for the two that fit.
  EXPECT_EQ(logged("larger than 8192 a side"), 2);
}

TEST_F(SpriteSheetTest, FrameAnimationFromPattern) {
  std::string frames;
  // Cuts three 8 x 8 frames at x = 8, 16 and 24, numbered from 1 to match the pattern below.
  for (int i = 1; i <= 3; ++i)
    frames += Frame2("Anim_" + std::to_string(i) + ".png",
                     "{{" + std::to_string(i * 8) + ",0},{8,8}}");
  rendertest::WriteText(path("anim.plist"), SheetPlist(frames, "sheet.png"));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("anim.plist");
  // The range 1 to 4 includes both ends. The absent fourth frame is logged and left out, so the
  // animation has three frames of 0.1 s each.
  RefPtr<Animation> a = createFrameAnimation("Anim_%d.png", 1, 4, 0.1f);  // 4 is missing
  ASSERT_EQ(a->getFrames().size(), 3u);
  EXPECT_EQ(logged("sprite frame not found: Anim_4.png"), 1);

  Director* d = Director::getInstance();
  RefPtr<Scene> scene = Scene::create();
  RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("Anim_1.png");
  scene->addChild(s);
  d->runWithScene(scene);
  s->runAction(Animate::create(a));
  d->mainLoop(1.0f / 60);  // actions start with the next frame
  // 0.15 s lies in the second frame's span, from 0.1 to 0.2 s. The further 0.1 s below leads to
  // about 0.25 s, inside the third.
  d->mainLoop(0.15f);
  EXPECT_EQ(s->getResourceName(), "Anim_2.png");
  d->mainLoop(0.1f);
  EXPECT_EQ(s->getResourceName(), "Anim_3.png");
}

// A relative name and the full path of the same image must give the same pointer, so the image is
// held once however it is addressed.
TEST_F(SpriteSheetTest, TexturesAreSharedByResolvedPath) {
  Texture* a = TextureCache::getInstance().addImage("sheet.png");
  Texture* b = TextureCache::getInstance().addImage(path("sheet.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->getPixelsWide(), 64);
  EXPECT_EQ(TextureCache::getInstance().getTextureForKey("sheet.png"), a);
}

}  // namespace
