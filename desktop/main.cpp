// The desktop runner. For now it runs a placeholder scene headless, either in
// fixed 1/60 s steps as fast as possible or paced by the real clock.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "desktop/Options.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

RefPtr<Scene> makePlaceholderScene() {
  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create({20, 60, 30, 255}), 0);
  RefPtr<Node> spinner = Node::create();
  spinner->setContentSize({100, 100});
  spinner->setAnchorPoint({0.5f, 0.5f});
  spinner->setPosition(568, 320);
  scene->addChild(spinner, 1);
  spinner->runAction(RepeatForever::create(
      Sequence::create(RotateBy::create(1.0f, 360.0f), ScaleTo::create(0.5f, 1.2f),
                       ScaleTo::create(0.5f, 1.0f))));
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  desktop::Options opt;
  std::string error;
  if (!desktop::parseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "marigold: %s\n%s", error.c_str(), desktop::usage());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", desktop::usage());
    return 0;
  }
  if (!opt.headless) std::printf("marigold: the window arrives in a later version; running headless\n");
  if (opt.hasSeed) Random::seed(opt.seed);

  Director* d = Director::getInstance();
  d->runWithScene(makePlaceholderScene());

  const double interval = d->getAnimationInterval();
  if (opt.fixedStep) {
    if (opt.seconds < 0) {
      std::fprintf(stderr, "marigold: --fixed-step without --seconds runs until interrupted\n");
      for (;;) d->mainLoop(static_cast<float>(interval));
    }
    d->runFixed(opt.seconds);
  } else {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto frame = std::chrono::duration<double>(interval);
    while (opt.seconds < 0 || d->getTotalTime() + 1e-9 < opt.seconds) {
      std::this_thread::sleep_until(last + std::chrono::duration_cast<clock::duration>(frame));
      const auto now = clock::now();
      d->mainLoop(static_cast<float>(std::chrono::duration<double>(now - last).count()));
      last = now;
    }
  }
  std::printf("marigold: ran %llu frames, %.3f s of game time\n",
              static_cast<unsigned long long>(d->getTotalFrames()), d->getTotalTime());
  d->reset();
  return 0;
}
