// Frame cost of the widgets: two particle emitters (update + vertex building,
// then also through the offscreen software renderer) and label re-rendering.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"

using namespace engine;

namespace {

// Drops filled rectangles, so a visit made with it leaves painting them out of the measured time.
struct NullContext : RenderContext {
  void fillRect(const Affine&, const Rect&, Color4B) override {}
};

ParticleConfig fountain(int maxParticles, float angle) {
  ParticleConfig c;
  c.maxParticles = maxParticles;
  c.life = 2.2f;
  c.lifeVar = 0.6f;
  // 1.6 s is the shortest life, 2.2 - 0.6. A cap of 300 gives 187.5 births a second, and even at
  // that shortest life 187.5 x 1.6 = 300 would be alive, so the cap is what limits the count.
  c.emissionRate = maxParticles / 1.6f;  // keeps the system at its cap
  c.angle = angle;
  c.angleVar = 14;
  c.speed = 620;
  c.speedVar = 140;
  c.gravity = {0, -520};
  c.startColor = {1, 0.84f, 0.25f, 1};
  c.endColor = {1, 0.5f, 0.1f, 0};
  c.startSize = 30;
  c.startSizeVar = 12;
  c.endSize = 14;
  c.startSpinVar = 180;
  c.endSpin = 360;
  c.sourcePositionVar = {30, 8};
  c.additive = true;
  return c;
}

// Two systems warmed up to steady state (nodes not in a scene: update is called directly).
struct TwoSystems {
  RefPtr<ParticleSystem> a, b;
  // The angles 65 and 115 mirror each other about the vertical (180 - 65 = 115), so the fountains
  // at x 0 and x 1136 lean towards each other.
  explicit TwoSystems(int n)
      : a(ParticleSystem::createWithConfig(fountain(n, 65))), b(ParticleSystem::createWithConfig(fountain(n, 115))) {
    a->setPosition(0, 0);
    b->setPosition(1136, 0);
    // 240 steps of 1/60 s make 4 s, longer than the longest life of 2.2 + 0.6 = 2.8 s, so the
    // first particles have died and births balance deaths before timing starts.
    for (int i = 0; i < 240; ++i) step();
  }
  // The time step is fixed, not measured, so the simulated work per iteration does not depend on
  // the machine's speed.
  void step() {
    a->update(1 / 60.0f);
    b->update(1 / 60.0f);
  }
};

void BM_ParticlesUpdateAndVertices(benchmark::State& st) {
  TwoSystems sys(int(st.range(0)));
  NullContext ctx;
  for (auto _ : st) {
    sys.step();
    sys.a->visit(ctx, Affine(), 255);
    sys.b->visit(ctx, Affine(), 255);
    benchmark::DoNotOptimize(sys.a->getVertices().data());
  }
  // Sums both emitters after the loop, so Arg(300) can report up to 600.
  st.counters["live"] = double(sys.a->getParticleCount() + sys.b->getParticleCount());
}
BENCHMARK(BM_ParticlesUpdateAndVertices)->Arg(90)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ParticlesThroughOffscreenRenderer(benchmark::State& st) {
  TwoSystems sys(int(st.range(0)));
  auto root = Node::create();
  root->addChild(sys.a.get());
  root->addChild(sys.b.get());
  OffscreenRenderer off(1136, 640);
  if (!off.ok()) {
    st.SkipWithError("no offscreen renderer");
    return;
  }
  for (auto _ : st) {
    sys.step();
    off.render(root.get());
  }
  st.counters["live"] = double(sys.a->getParticleCount() + sys.b->getParticleCount());
}
// Arg(0) runs the emitters without particles and so shows the renderer's base cost.
BENCHMARK(BM_ParticlesThroughOffscreenRenderer)->Arg(0)->Arg(90)->Arg(300)->Unit(benchmark::kMicrosecond);

// A count-up writing a new amount into a label every tick.
void BM_LabelSetString(benchmark::State& st) {
  const int outline = int(st.range(0));
  const int size = int(st.range(1));
  auto l = Label::createWithTTF("0", "Gloria.ttf", float(size));
  if (outline > 0) l->enableOutline(Color4B(134, 0, 0, 255), outline);
  // Counting up from 1000000 gives a new string on each iteration and keeps it seven digits long
  // for the first nine million, so the text length does not skew the timing.
  int n = 1000000;
  char buf[16];
  for (auto _ : st) {
    std::snprintf(buf, sizeof buf, "%d", n++);
    l->setString(buf);
    benchmark::DoNotOptimize(l->getTexture());
  }
}
BENCHMARK(BM_LabelSetString)
    ->Args({0, 38})
    ->Args({2, 38})
    ->Args({2, 80})
    ->Unit(benchmark::kMicrosecond);

void BM_LabelWrappedSentence(benchmark::State& st) {
  auto l = Label::createWithTTF("", "Gloria.ttf", 45, Size(400, 0), TextHAlignment::Center);
  int n = 0;
  for (auto _ : st) {
    // Alternating two sentences makes the text differ from the previous iteration's, so the label
    // has new text to wrap.
    l->setString(n++ % 2 ? "Not enough coins for This Spin, watch a video for free coins"
                         : "Please Try After Sometime, no ads to display right now");
    benchmark::DoNotOptimize(l->getTexture());
  }
}
BENCHMARK(BM_LabelWrappedSentence)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setLogHook(nullptr);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Label::purgeFontCache();
  return 0;
}
