#pragma once
// A coin count-up: `ticks` steps of `step` coins, one every `interval`
// seconds, run on a node's scheduler under a key of its own. Each step calls
// `tick(amount)`. settle() pays the steps still due in one call, so nothing
// counted up is lost when a spin starts, a game is entered or the screen is
// left before the count-up has ended.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Node.h"

class CoinCountUp {
 public:
  using Tick = std::function<void(int64_t amount)>;

  // Replaces a count-up still running under the same key (settling it first).
  void start(engine::Node* owner, std::string key, int64_t step, int ticks, float interval, Tick tick);
  void settle();
  bool running() const { return left_ > 0; }
  int ticksLeft() const { return left_; }

 private:
  void runTick();

  engine::Node* owner_ = nullptr;
  std::string key_;
  int64_t step_ = 0;
  int left_ = 0;
  Tick tick_;
};
