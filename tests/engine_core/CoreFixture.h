#pragma once
#include <gtest/gtest.h>

#include "engine/core/Director.h"

// A clean director with one running scene for every test.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d = engine::Director::getInstance();
    d->reset();
    scene = engine::Scene::create();
    d->runWithScene(scene);
  }
  void TearDown() override {
    scene = nullptr;
    d->reset();
  }
  // Steps `step` seconds at a time until at least `seconds` have passed.
  void run(double seconds, float step) {
    const double end = d->getTotalTime() + seconds;
    while (d->getTotalTime() + 1e-9 < end) d->mainLoop(step);
  }
  engine::Director* d = nullptr;
  engine::RefPtr<engine::Scene> scene;
};
