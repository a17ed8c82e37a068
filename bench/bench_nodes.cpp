// Frame cost of a busy scene: N nodes, each running
// RepeatForever(Sequence(MoveBy, ScaleTo, FadeTo, CallFunc)), no drawing.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"

using namespace engine;

static void BM_FrameWithBusyNodes(benchmark::State& state) {
  Director* d = Director::getInstance();
  d->reset();
  RefPtr<Scene> scene = Scene::create();
  d->runWithScene(scene);
  long calls = 0;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    RefPtr<Node> n = Node::create();
    n->setPosition(float(i % 1136), float(i % 640));
    scene->addChild(n, i % 7);
    // Staggered lengths so the sequences do not all switch child on one frame.
    const float k = 0.5f + float(i % 10) * 0.05f;
    n->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(k, {10, 5}), ScaleTo::create(k, 1.2f), FadeTo::create(k, 100),
        CallFunc::create([&calls] { ++calls; }))));
  }
  d->runFixed(1.0);  // warm up
  for (auto _ : state) d->mainLoop(1.0f / 60);
  state.counters["nodes"] = count;
  state.counters["callbacks"] = benchmark::Counter(double(calls));
  scene = nullptr;
  d->reset();
}
BENCHMARK(BM_FrameWithBusyNodes)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same scene with timers instead of actions.
static void BM_FrameWithTimers(benchmark::State& state) {
  Director* d = Director::getInstance();
  d->reset();
  RefPtr<Scene> scene = Scene::create();
  d->runWithScene(scene);
  long calls = 0;
  for (int i = 0; i < state.range(0); ++i) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->schedule([&calls](float) { ++calls; }, "tick", 0.1f + float(i % 10) * 0.01f);
    n->scheduleOnce([&calls](float) { ++calls; }, "once", 1000.0f);
  }
  for (auto _ : state) d->mainLoop(1.0f / 60);
  benchmark::DoNotOptimize(calls);
  scene = nullptr;
  d->reset();
}
BENCHMARK(BM_FrameWithTimers)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
