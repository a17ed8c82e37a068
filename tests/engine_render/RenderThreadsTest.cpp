// The software renderer draws the same picture on any number of threads, its
// workers kept from frame to frame, however a frame is cut up.
#include <cstring>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

// Draws straight on the context: `quads` small squares in a spread of
// colours (alpha and additive), then a gradient triangle, inside a clip.
class BusyNode : public Node {
 public:
  int quads = 0;
  void draw(RenderContext& ctx, const Affine& world) override {
    ctx.pushClip(world, Rect(20, 10, 1000, 600));
    for (int i = 0; i < quads; ++i) {
      const float x = float((i * 37) % 1100), y = float((i * 53) % 620);
      const Color4B c(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(60 + i % 190));
      if (i % 5 == 0) {
        Vertex2D v[3];
        v[0].pos = {x, y};
        v[1].pos = {x + 9, y};
        v[2].pos = {x, y + 9};
        for (auto& q : v) q.color = c;
        const int idx[3] = {0, 1, 2};
        ctx.drawTriangles(world, nullptr, v, 3, idx, 3, BlendMode::Additive);
      } else {
        ctx.fillRect(world, Rect(x, y, 6 + float(i % 9), 5 + float(i % 7)), c);
      }
    }
    Vertex2D g[3];
    g[0] = {{100, 100}, {0, 0}, Color4B(255, 0, 0, 200)};
    g[1] = {{900, 150}, {0, 0}, Color4B(0, 255, 0, 120)};
    g[2] = {{400, 600}, {0, 0}, Color4B(0, 0, 255, 255)};
    const int idx[3] = {0, 1, 2};
    ctx.drawTriangles(world, nullptr, g, 3, idx, 3);
    ctx.popClip();
  }
};

class RenderThreadsTest : public RenderFixture {
 protected:
  RefPtr<Scene> makeScene(int quads) {
    rendertest::WritePng(path("tile.png"), 24, 16, [](int x, int y) {
      return Color4B(uint8_t(x * 10), uint8_t(y * 15), 90, uint8_t(x * y % 256));
    });
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 30, 40, 255)), 0);
    for (int i = 0; i < 600; ++i) {
      RefPtr<Sprite> s = Sprite::create("tile.png");
      s->setPosition(float((i * 41) % 1136), float((i * 67) % 640));
      s->setRotation(float(i * 11 % 360));
      s->setScale(1.0f + float(i % 4));
      s->setColor(Color3B(255, uint8_t(100 + i % 150), 200));
      s->setOpacity(uint8_t(90 + i % 160));
      scene->addChild(s, 1);
    }
    RefPtr<BusyNode> busy(new BusyNode());
    busy->quads = quads;
    scene->addChild(busy, 2);
    return scene;
  }
  static std::vector<uint8_t> frame(OffscreenRenderer& off) {
    const uint8_t* p = off.context()->pixels();
    return std::vector<uint8_t>(p, p + size_t(off.width()) * size_t(off.height()) * 4);
  }
};

TEST_F(RenderThreadsTest, EveryThreadCountDrawsTheSamePicture) {
  // 70,000 shapes also overflow the queue, which is then drawn in two parts.
  for (int quads : {2000, 70000}) {
    SCOPED_TRACE(quads);
    RefPtr<Scene> scene = makeScene(quads);
    OffscreenRenderer one(1136, 640);
    one.context()->setThreads(1);
    one.render(scene);
    const std::vector<uint8_t> want = frame(one);
    // One context through several frames and thread counts: its workers are
    // kept, replaced when the count changes, and the picture never changes.
    OffscreenRenderer off(1136, 640);
    for (int threads : {8, 8, 3, 2, 8}) {
      SCOPED_TRACE(threads);
      off.context()->setThreads(threads);
      off.render(scene);
      EXPECT_TRUE(frame(off) == want);
    }
  }
}

TEST_F(RenderThreadsTest, FrameLeftOpenIsFinishedNotLost) {
  RefPtr<Scene> scene = makeScene(3000);
  OffscreenRenderer ref(1136, 640);
  ref.context()->setThreads(1);
  ref.render(scene);
  // A frame that is never ended is drawn by the next beginFrame or by the
  // context's end, with its workers still at it.
  auto* open = new SoftwareRenderContext(1136, 640);
  open->setThreads(8);
  open->beginFrame();
  scene->visit(*open, Affine::identity(), 255);
  delete open;
  SoftwareRenderContext ctx(1136, 640);
  ctx.setThreads(4);
  ctx.beginFrame();
  scene->visit(ctx, Affine::identity(), 255);
  ctx.beginFrame();  // finishes the open frame, then starts a new one
  scene->visit(ctx, Affine::identity(), 255);
  ctx.endFrame();
  EXPECT_EQ(std::memcmp(ctx.pixels(), ref.context()->pixels(), size_t(1136) * 640 * 4), 0);
}

}  // namespace
