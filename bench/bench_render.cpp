// Frame cost of the offscreen software renderer: 2,000 textured, rotated,
// tinted sprites at 1136 x 640 (the busiest screen draws far fewer), the cost
// of saving a screenshot, and the splash screen's first frame from a cold cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/render/Viewport.h"
#include "engine/core/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

RefPtr<Texture> makeCoinTexture(int size) {
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const bool in = dx * dx + dy * dy < r * r;
      p[0] = uint8_t(200 + x % 56);
      p[1] = uint8_t(150 + y % 100);
      p[2] = 40;
      p[3] = in ? 255 : 0;
    }
  return Texture::createFromRGBA(px.data(), size, size, "bench-coin");
}

RefPtr<Scene> makeScene(Texture* tex, int count, bool rotate) {
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(40, 10, 30, 255)), 0);
  for (int i = 0; i < count; ++i) {
    RefPtr<Sprite> s = Sprite::createWithTexture(tex);
    s->setPosition(float((i * 37) % 1136), float((i * 53) % 640));
    if (rotate) s->setRotation(float((i * 13) % 360));
    s->setScale(0.75f + float(i % 5) * 0.1f);
    s->setColor(Color3B(uint8_t(128 + i % 128), 255, uint8_t(255 - i % 128)));
    s->setOpacity(uint8_t(160 + i % 96));
    scene->addChild(s, i % 3);
  }
  return scene;
}

void setupView() {
  Viewport::install(std::make_unique<Viewport>(1136, 640));
  Viewport::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedWidth);
}

// Arguments: sprite count, sprite size in pixels, rotated (1) or upright (0),
// threads (0: the renderer's default). fps is frames per wall-clock second.
void BM_SoftwareFrame(benchmark::State& state) {
  setupView();
  RefPtr<Texture> tex = makeCoinTexture(int(state.range(1)));
  RefPtr<Scene> scene = makeScene(tex, int(state.range(0)), state.range(2) != 0);
  OffscreenRenderer off(1136, 640);
  if (state.range(3) > 0) off.context()->setThreads(int(state.range(3)));
  state.counters["threads"] = off.context()->threads();
  for (auto _ : state) off.render(scene);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({2000, 64, 1, 0})
    ->Args({2000, 64, 1, 1})
    ->Args({2000, 64, 1, 2})
    ->Args({2000, 64, 1, 4})
    ->Args({2000, 64, 1, 8})
    ->Args({2000, 64, 0, 0})
    ->Args({2000, 32, 1, 0})
    ->Args({2000, 32, 1, 1})
    ->Args({200, 64, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// How well the 2,000-sprite frame shares out: blocks of 24 frames on one
// thread and on `threads` threads take turns, so both see the same state of a
// shared machine. The first frame of a block is not counted (nor is much of a
// warm-up: on this VM threads that slept run slowly for the first few frames,
// so short blocks understate the steady rate). speedup is the
// one-thread time over the many-thread time, efficiency that over the thread
// count (1 would be linear); ms_1 and ms_n are the frame times.
void BM_SoftwareScaling(benchmark::State& state) {
  setupView();
  RefPtr<Texture> tex = makeCoinTexture(64);
  RefPtr<Scene> scene = makeScene(tex, 2000, true);
  const int threads = int(state.range(0));
  OffscreenRenderer one(1136, 640), many(1136, 640);
  one.context()->setThreads(1);
  many.context()->setThreads(threads);
  using Clock = std::chrono::steady_clock;
  double oneSecs = 0, manySecs = 0;
  constexpr int kBlock = 24;
  for (auto _ : state) {
    for (OffscreenRenderer* off : {&one, &many}) {
      off->render(scene);
      const auto start = Clock::now();
      for (int i = 1; i < kBlock; ++i) off->render(scene);
      (off == &one ? oneSecs : manySecs) += std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  const double frames = double(state.iterations()) * (kBlock - 1);
  state.counters["ms_1"] = oneSecs / frames * 1e3;
  state.counters["ms_n"] = manySecs / frames * 1e3;
  state.counters["speedup"] = oneSecs / manySecs;
  state.counters["efficiency"] = oneSecs / manySecs / threads;
}
BENCHMARK(BM_SoftwareScaling)->Arg(2)->Arg(4)->Arg(8)->MinTime(1.5)->Unit(benchmark::kMillisecond);

// The splash screen's images from the resource pack, as its first frame shows them.
struct SplashItem {
  const char* file;
  float x, y;
};
constexpr SplashItem kSplashItems[] = {
    {"SP_Bg.png", 568, 320},          {"SP_Coin.png", 564, 503},
    {"SP_Star.png", 560, 435},        {"SP_LightRoundAnimation.png", 566, 357},
    {"SP_Title_Animation_1.png", 567, 368}, {"Loading_1.png", 570, 60},
    {"Progress_bar_back.png", 573, 130},    {"Progress_bar_Front.png", 573, 130},
    {"Ad_Size.png", 320, 0}};

RefPtr<Scene> makeSplashScene() {
  RefPtr<Scene> scene = Scene::create();
  for (const auto& it : kSplashItems) {
    RefPtr<Sprite> s = Sprite::create(it.file);
    s->setPosition(it.x, it.y);
    scene->addChild(s);
  }
  return scene;
}

// A screenshot as the runner takes one: draw the frame, write the PNG.
// Argument 0: 200 coin sprites on a plain colour; 1: the splash screen's
// images (photographic gradients, as the game's screens have).
void BM_ScreenshotSave(benchmark::State& state) {
  setupView();
  RefPtr<Texture> tex = makeCoinTexture(64);
  RefPtr<Scene> scene = state.range(0) == 0 ? makeScene(tex, 200, true) : makeSplashScene();
  OffscreenRenderer off(1136, 640);
  for (auto _ : state) {
    off.render(scene);
    off.savePNG("/tmp/mg-bench-render/shot.png");
  }
}
BENCHMARK(BM_ScreenshotSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the first frame of the splash screen costs: decoding its images from
// the resource pack (cold texture cache) and drawing them once at 1136 x 640.
void BM_SplashFirstFrame(benchmark::State& state) {
  setupView();
  for (auto _ : state) {
    TextureCache::getInstance().removeAllTextures();
    RefPtr<Scene> scene = makeSplashScene();
    OffscreenRenderer off(1136, 640);
    off.render(scene);
    benchmark::DoNotOptimize(off.pixel(568, 320));
  }
}
BENCHMARK(BM_SplashFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
