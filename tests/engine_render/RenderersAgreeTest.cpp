// The window's renderer (SDL_Renderer, here SDL's software one on a surface)
// and the offscreen rasteriser draw the same scene the same way.
#include <SDL.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SdlRenderContext.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

class RenderersAgreeTest : public rendertest::RenderFixture {};

class AddTriangle : public Node {
 public:
  void draw(RenderContext& ctx, const Affine& world) override {
    Vertex2D v[3];
    v[0].pos = {0, 0}; v[1].pos = {120, 0}; v[2].pos = {0, 120};
    for (auto& q : v) q.color = Color4B(0, 90, 90, 255);
    const int idx[3] = {0, 1, 2};
    ctx.drawTriangles(world, nullptr, v, 3, idx, 3, BlendMode::Additive);
  }
};

class Clip : public Node {
 public:
  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t o) override {
    ctx.pushClip(parentWorld * getNodeToParentTransform(),
                 Rect(0, 0, getContentSize().width, getContentSize().height));
    Node::visit(ctx, parentWorld, o);
    ctx.popClip();
  }
};

TEST_F(RenderersAgreeTest, SameSceneSamePixels) {
  rendertest::WritePng(path("quad.png"), 40, 20, [](int x, int y) {
    return Color4B(x < 20 ? 250 : x < 30 ? 130 : 10, y < 10 ? 200 : y < 15 ? 110 : 30, 120, 255);
  });
  // The frame is the texture's bottom right quarter: the window renderer
  // uploads that part alone and must map texture coordinates into it.
  rendertest::WriteText(path("s.plist"),
                        rendertest::SheetPlist(rendertest::Frame2("t.png", "{{20,10},{10,20}}", true),
                                               "quad.png"));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist");
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(20, 30, 40, 255)), 0);
  RefPtr<LayerColor> veil = LayerColor::create(Color4B(255, 255, 255, 100), 300, 200);
  veil->setPosition(700, 300);
  scene->addChild(veil, 1);
  const float angles[] = {0, 90, 180, 270, 33};
  for (int i = 0; i < 5; ++i) {
    RefPtr<Sprite> s = Sprite::create("quad.png");
    s->setPosition(100 + 200 * i, 450);
    s->setScale(3.0f, 2.0f);
    s->setRotation(angles[i]);
    s->setColor(Color3B(255, 180, 90));
    s->setOpacity(i == 4 ? 160 : 255);
    scene->addChild(s, 2);
  }
  RefPtr<Sprite> turned = Sprite::createWithSpriteFrameName("t.png");  // rotated in the sheet
  turned->setPosition(150, 150);
  turned->setScale(5);
  scene->addChild(turned, 2);
  RefPtr<Clip> clip(new Clip());
  clip->setContentSize({100, 60});
  clip->setPosition(500, 100);
  RefPtr<AddTriangle> tri(new AddTriangle());
  tri->setPosition(-20, -20);
  clip->addChild(tri);
  scene->addChild(clip, 3);

  OffscreenRenderer off(1136, 640);
  off.render(scene);

  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surf, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  ASSERT_NE(r, nullptr);
  {
    SdlRenderContext ctx(r, 1136, 640);
    ctx.beginFrame();
    scene->visit(ctx, Affine::identity(), 255);
    ctx.endFrame();
    SDL_RenderFlush(r);
  }
  int compared = 0, differing = 0;
  for (int y = 2; y < 640; y += 7) {
    for (int x = 3; x < 1136; x += 7) {
      const uint8_t* p = static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch + x * 4;
      const Color4B a = off.pixel(x, y);
      // Pixels on shape edges may be decided differently; count clear differences.
      const int d = std::abs(a.r - p[0]) + std::abs(a.g - p[1]) + std::abs(a.b - p[2]);
      ++compared;
      if (d > 12) ++differing;
    }
  }
  // Every pixel of the frame drawn from a part of its sheet (50 x 100 around
  // 150, 490). The renderers split pixels on its texel edges differently
  // (about a tenth of them, drawn from the whole texture too); a part whose
  // texture coordinates are not mapped into it differs in most.
  int framePixels = 0, frameDiffering = 0;
  for (int y = 445; y < 535; ++y) {
    for (int x = 130; x < 170; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch + x * 4;
      const Color4B a = off.pixel(x, y);
      ++framePixels;
      if (std::abs(a.r - p[0]) + std::abs(a.g - p[1]) + std::abs(a.b - p[2]) > 12) ++frameDiffering;
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surf);
  EXPECT_LT(differing, compared / 100) << differing << " of " << compared << " samples differ";
  EXPECT_LT(frameDiffering, framePixels / 6) << frameDiffering << " of " << framePixels << " frame pixels differ";
}

}  // namespace
