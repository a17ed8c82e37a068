/*
 * Runs and settlements both lower left_ before calling back, so a callback that calls settle() or
 * start() cannot have the same step paid twice.
 */
#include "slot/CountUp.h"

#include <utility>

void CoinCountUp::start(engine::Node* owner, std::string key, int64_t step, int ticks, float interval,
                        Tick tick) {
  settle();
  if (!owner || ticks < 1) return;
  owner_ = owner;
  key_ = std::move(key);
  step_ = step;
  left_ = ticks;
  tick_ = std::move(tick);
  owner_->schedule([this](float) { runTick(); }, key_, interval, static_cast<unsigned>(ticks - 1));
}

void CoinCountUp::runTick() {
  if (left_ < 1) return;
  --left_;
  if (left_ == 0) owner_->unschedule(key_);
  // The callback may start another count-up under this key: copy it first.
  Tick tick = tick_;
  tick(step_);
}

void CoinCountUp::settle() {
  if (left_ < 1) return;
  // With step 50 and 4 of 10 ticks run, left_ is 6 and rest is 300.
  const int64_t rest = step_ * left_;
  left_ = 0;
  owner_->unschedule(key_);
  Tick tick = std::move(tick_);
  tick_ = nullptr;
  tick(rest);
}
