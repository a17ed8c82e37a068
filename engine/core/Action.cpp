/*
 * Changes nodes over time. ActionManager steps the actions of each active node; an interval action
 * turns elapsed time into progress, normally 0 to 1, and its update writes the result to the node.
 * Composite actions drive their children through startWithTarget, update and stop, in that order,
 * and mostly bypass the child's own step. A callback may remove the action that is running it;
 * stop then clears target_, which is why loops test target_ again after calling a child.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {
constexpr double kEps = Scheduler::kEpsilon;
constexpr double kPi = 3.14159265358979323846;

float clamp01(double t) { return static_cast<float>(std::min(1.0, std::max(0.0, t))); }
// Rounds to the nearest byte: 0 to 255 at t = 0.5 is 127.5 and gives 128. The clamp matters
// because an elastic ease can pass a t below 0 or above 1, and the cast would not hold such a
// result.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  const float v = a + (float(b) - float(a)) * t;
  return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}
// Cubic Bezier on one axis: t = 0 gives a and t = 1 gives d. At t = 0.5 the weights are 1/8, 3/8,
// 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
  const float u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

// --- base -------------------------------------------------------------------

void Action::startWithTarget(Node* target) { target_ = original_ = target; }
// A null target_ is the mark of a stopped action that the composites and the manager test;
// original_ is left as it was.
void Action::stop() { target_ = nullptr; }

// Resetting the clock here lets Repeat and RepeatForever run the same object again.
void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
  // The same test as isDone, so the step that finishes an action also delivers update(1), even
  // when rounding leaves the elapsed time a hair short. An action of zero duration finishes on its
  // first step.
  if (elapsed_ + kEps >= duration_) t = 1.0;
  update(clamp01(t));
}

bool ActionInterval::isDone() const { return elapsed_ + kEps >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

// Reached when the manager steps the action directly. Inside a Sequence or Spawn the parent calls
// update(1) instead, and done_ stays untouched.
void ActionInstant::step(float) {
  done_ = true;
  update(1.0f);
}

// --- moves ------------------------------------------------------------------

RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return RefPtr<MoveBy>(new MoveBy(d, delta)); }

void MoveBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = previous_ = t->getPosition();
}

// Only movement made by others since the last update shifts the start. With start 0, delta 10 and
// t = 0.5 the node goes to 5; if another action then puts it at 7, the start becomes 2 and this
// move ends at 12.
void MoveBy::update(float t) {
  if (!target_) return;
  // Other actions moving the node at the same time add up.
  start_ += target_->getPosition() - previous_;
  const Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

RefPtr<MoveTo> MoveTo::create(float d, const Vec2& pos) { return RefPtr<MoveTo>(new MoveTo(d, pos)); }

void MoveTo::startWithTarget(Node* t) {
  MoveBy::startWithTarget(t);
  // Must follow the base call, which reads start_ from the node. Being worked out at every start,
  // the delta suits a repetition that begins somewhere else.
  delta_ = end_ - start_;
}

RefPtr<BezierBy> BezierBy::create(float d, const BezierConfig& c) {
  return RefPtr<BezierBy>(new BezierBy(d, c));
}

void BezierBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = previous_ = t->getPosition();
}

// The curve starts at 0, so the configured points are offsets from the start position. Outside
// movement is added to the start as in MoveBy.
void BezierBy::update(float t) {
  if (!target_) return;
  const BezierConfig& c = config_;
  const float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
  const float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
  start_ += target_->getPosition() - previous_;
  const Vec2 p = start_ + Vec2(x, y);
  target_->setPosition(p);
  previous_ = p;
}

RefPtr<BezierTo> BezierTo::create(float d, const BezierConfig& c) {
  return RefPtr<BezierTo>(new BezierTo(d, c));
}

void BezierTo::startWithTarget(Node* t) {
  BezierBy::startWithTarget(t);
  // The offsets are derived from absolute_, which is never altered here, so a restart from another
  // position still aims at the same points.
  config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
  config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}

// --- scale, rotate ----------------------------------------------------------

RefPtr<ScaleTo> ScaleTo::create(float d, float s) { return RefPtr<ScaleTo>(new ScaleTo(d, s, s)); }
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
  return RefPtr<ScaleTo>(new ScaleTo(d, sx, sy));
}

void ScaleTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  startX_ = t->getScaleX();
  startY_ = t->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // Writes the exact end values at the finish instead of start plus delta, which could differ by
  // rounding.
  if (t >= 1.0f)
    target_->setScale(endX_, endY_);
  else
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

RefPtr<ScaleBy> ScaleBy::create(float d, float s) { return RefPtr<ScaleBy>(new ScaleBy(d, s, s)); }
RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
  return RefPtr<ScaleBy>(new ScaleBy(d, sx, sy));
}

void ScaleBy::startWithTarget(Node* t) {
  // The end has to be set before the base call, which computes the deltas from it. Each start
  // multiplies the current scale: from 0.5, a factor of 2 ends at 1, and a repetition goes on to
  // 2.
  endX_ = t->getScaleX() * byX_;
  endY_ = t->getScaleY() * byY_;
  ScaleTo::startWithTarget(t);
}

RefPtr<RotateTo> RotateTo::create(float d, float deg) { return RefPtr<RotateTo>(new RotateTo(d, deg)); }

void RotateTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  // Start from the current angle normalised into (-360, 360), so a repeated
  // rotate-to beyond one turn keeps turning on every repetition.
  start_ = std::fmod(t->getRotation(), 360.0f);
  // The turn is not shortened: from 350 to 10 the delta is -340. From 725 the start becomes 5, so
  // reaching 90 turns by 85.
  delta_ = end_ - start_;
}

void RotateTo::update(float t) {
  if (!target_) return;
  target_->setRotation(t >= 1.0f ? end_ : start_ + delta_ * t);
}

RefPtr<RotateBy> RotateBy::create(float d, float deg) { return RefPtr<RotateBy>(new RotateBy(d, deg)); }

void RotateBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = t->getRotation();
}

// The angle is computed from the start alone, so a rotation set by something else during the run
// is overwritten, unlike in MoveBy.
void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- colour, opacity --------------------------------------------------------

RefPtr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
  return RefPtr<TintTo>(new TintTo(d, Color3B(r, g, b)));
}

void TintTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = t->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                     lerpByte(start_.b, end_.b, t)});
}

RefPtr<FadeTo> FadeTo::create(float d, uint8_t o) { return RefPtr<FadeTo>(new FadeTo(d, o)); }

void FadeTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  start_ = t->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

RefPtr<FadeIn> FadeIn::create(float d) { return RefPtr<FadeIn>(new FadeIn(d)); }
RefPtr<FadeOut> FadeOut::create(float d) { return RefPtr<FadeOut>(new FadeOut(d)); }
RefPtr<DelayTime> DelayTime::create(float d) { return RefPtr<DelayTime>(new DelayTime(d)); }

// --- instants ---------------------------------------------------------------

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

RefPtr<RemoveSelf> RemoveSelf::create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::update(float) {
  // The action manager keeps the node alive until its step returns.
  if (target_) target_->removeFromParent();
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return RefPtr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
  if (fn_) fn_();
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
  return RefPtr<CallFuncN>(new CallFuncN(std::move(fn)));
}
void CallFuncN::update(float) {
  if (fn_ && target_) fn_(target_);
}

// --- Sequence ---------------------------------------------------------------

RefPtr<Sequence> Sequence::createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions) {
  return RefPtr<Sequence>(new Sequence(std::move(actions)));
}

// ends_[i] holds the time at which child i finishes: children of 1 and 2 seconds give 1 and 3, and
// a duration of 3. Skipped nulls enter neither list, which keeps the indices of actions_ and ends_
// aligned.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions) : ActionInterval(0) {
  for (auto& a : actions) {
    if (!a) {
      log("Sequence: null action skipped");
      continue;
    }
    actions_.push_back(a);
    duration_ += a->durationD();
    ends_.push_back(duration_);
  }
}

void Sequence::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the current child can be running; earlier ones were stopped as they finished, and later
  // ones have not started.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// One call may finish several children, in order, so a long frame skips no callback. With ends 1
// and 3, time 2 completes the first child and gives the second (2 - 1) / (3 - 1) = 0.5. Each child
// starts only when its turn comes, and so sees the node as the previous one left it.
void Sequence::update(float t) {
  const double time = t >= 1.0f ? duration_ : t * duration_;
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* a = actions_[current_].get();
    const double start = current_ ? ends_[current_ - 1] : 0.0;
    const double end = ends_[current_];
    if (!currentStarted_) {
      a->startWithTarget(target_);
      currentStarted_ = true;
    }
    if (time + kEps >= end) {
      a->update(1.0f);
      // Here the sequence's own stop has already stopped the child, so stopping it again below
      // would be a second stop.
      if (!target_) return;  // stopped from inside the child
      a->stop();
      currentStarted_ = false;
      ++current_;
      continue;
    }
    a->update(end > start ? clamp01((time - start) / (end - start)) : 0.0f);
    return;
  }
}

// --- Spawn ------------------------------------------------------------------

RefPtr<Spawn> Spawn::createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions) {
  return RefPtr<Spawn>(new Spawn(std::move(actions)));
}

// The duration is that of the longest child; null children are dropped.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions) : ActionInterval(0) {
  for (auto& a : actions) {
    if (!a) continue;
    actions_.push_back(a);
    duration_ = std::max(duration_, a->durationD());
  }
}

void Spawn::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->startWithTarget(t);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
  // Marks every child as finished, so a second stop reaches none of them.
  finished_.assign(actions_.size(), true);
  ActionInterval::stop();
}

// Children share one clock, each scaled to its own length: 0.5 seconds into the spawn, a 1-second
// child gets 0.5 and a 2-second child 0.25. A child that ends early is stopped at once and skipped
// from then on.
void Spawn::update(float t) {
  const double time = t >= 1.0f ? duration_ : t * duration_;
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* a = actions_[i].get();
    const double d = a->durationD();
    if (time + kEps >= d) {
      a->update(1.0f);
      if (!target_) return;
      a->stop();
      finished_[i] = true;
    } else {
      a->update(clamp01(time / d));
    }
  }
}

// --- Repeat -----------------------------------------------------------------

RefPtr<Repeat> Repeat::create(RefArg<FiniteTimeAction> a, unsigned times) {
  return RefPtr<Repeat>(new Repeat(a, times));
}

// A null inner action forces times_ to 0, which leaves the duration at 0 and makes update do
// nothing.
Repeat::Repeat(FiniteTimeAction* a, unsigned times) : ActionInterval(0), inner_(a), times_(times) {
  if (!inner_) {
    log("Repeat: null action");
    times_ = 0;
  }
  if (inner_) duration_ = inner_->durationD() * times_;
}

void Repeat::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  done_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(t);
}

void Repeat::stop() {
  // done_ below times_ means a repetition is in progress; the next line then makes a repeated stop
  // harmless.
  if (inner_ && done_ < times_) inner_->stop();
  done_ = times_;
  ActionInterval::stop();
}

// Completes every repetition that ends by the current time, then passes on the remainder. With a
// 2-second inner action run 3 times, time 5 completes two repetitions and gives the third (5 - 4)
// / 2 = 0.5.
void Repeat::update(float t) {
  if (!inner_ || times_ == 0) return;
  const double d = inner_->durationD();
  const double time = t >= 1.0f ? duration_ : t * duration_;
  // Each repetition restarts the inner action from the node's current state.
  while (target_ && done_ < times_ && (d <= 0 || time + kEps >= d * (done_ + 1))) {
    // An inner action of zero length has no time to spread over: it runs once while t is below 1,
    // and the rest run when t reaches 1.
    if (d <= 0 && t < 1.0f && done_ > 0) break;
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    ++done_;
    // No restart after the last repetition, so the inner action is left stopped.
    if (done_ < times_) inner_->startWithTarget(target_);
  }
  if (target_ && done_ < times_ && d > 0) inner_->update(clamp01((time - d * done_) / d));
}

// --- RepeatForever ----------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(RefArg<ActionInterval> a) {
  if (!a) log("RepeatForever: null action");
  return RefPtr<RepeatForever>(new RepeatForever(a));
}

void RepeatForever::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::stop() {
  // The inner action may have been stopped already, which its null target shows.
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

// Uses the inner action's own step and clock, unlike Repeat. If a 1-second action is stepped by
// 1.2, it finishes, restarts and is stepped by the remaining 0.2. The guard bounds the repetitions
// in one frame when the action is very short.
void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  inner_->step(dt);
  // Carry the time past the end into the next repetition.
  for (int guard = 0; target_ && inner_->isDone() && guard < 10000; ++guard) {
    const double over = inner_->getElapsed() - inner_->durationD();
    inner_->stop();
    inner_->startWithTarget(target_);
    // A zero-length action runs once per step instead of looping, and one that finished within the
    // tolerance has no time to carry over.
    if (inner_->durationD() <= 0 || over <= 0) break;
    inner_->step(static_cast<float>(over));
  }
}

// --- EaseElasticInOut -------------------------------------------------------

RefPtr<EaseElasticInOut> EaseElasticInOut::create(RefArg<ActionInterval> a, float period) {
  return RefPtr<EaseElasticInOut>(new EaseElasticInOut(a, period));
}

EaseElasticInOut::EaseElasticInOut(ActionInterval* a, float period)
    : ActionInterval(a ? a->durationD() : 0), inner_(a), period_(period) {
  if (!a) log("EaseElasticInOut: null action");
}

float EaseElasticInOut::ease(float t, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Zero or less is replaced by 0.45, which also keeps the divisions by period defined.
  if (period <= 0.0f) period = 0.3f * 1.5f;
  const double s = period / 4.0;
  // Maps t to -1..1 so that each half has its own branch. At t = 0.5, x is 0 and the sine is -1,
  // so both formulas give 0.5 and the halves join. Results can leave 0..1: with period 0.3, t =
  // 0.575 gives about 1.18.
  double x = t * 2.0 - 1.0;
  if (x < 0)
    return static_cast<float>(-0.5 * std::pow(2.0, 10 * x) * std::sin((x - s) * 2 * kPi / period));
  return static_cast<float>(std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * kPi / period) * 0.5 + 1.0);
}

void EaseElasticInOut::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}

void EaseElasticInOut::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

// The inner action is never stepped; this action's clock, built from the inner duration, supplies
// the progress.
void EaseElasticInOut::update(float t) {
  if (inner_) inner_->update(ease(t, period_));
}

// --- Animate ----------------------------------------------------------------

RefPtr<Animation> Animation::create(std::vector<RefPtr<Ref>> frames, float delay, unsigned loops) {
  RefPtr<Animation> a(new Animation());
  a->frames_ = std::move(frames);
  a->delay_ = delay;
  a->loops_ = loops;
  return a;
}

RefPtr<Animate> Animate::create(RefArg<Animation> a) { return RefPtr<Animate>(new Animate(a)); }

Animate::Animate(Animation* a) : ActionInterval(a ? a->getDuration() : 0), animation_(a) {
  if (!a) log("Animate: null animation");
}

void Animate::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  frameTarget_ = dynamic_cast<AnimationFrameTarget*>(t);
  if (!frameTarget_) log("Animate: target %s shows no frames; nothing animates", t->getTypeName());
  // Holds a reference to the frame shown at the start, so that stop can put it back.
  originalFrame_.reset(frameTarget_ ? frameTarget_->getDisplayFrame() : nullptr);
  // -1 matches no index, so the first update always sets a frame.
  lastIndex_ = -1;
}

void Animate::stop() {
  // Has to come before the pointers are cleared. It applies both when the animation finishes and
  // when it is removed early.
  if (frameTarget_ && animation_ && animation_->getRestoreOriginalFrame() && originalFrame_)
    frameTarget_->setDisplayFrame(originalFrame_);
  frameTarget_ = nullptr;
  originalFrame_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!frameTarget_ || !animation_) return;
  const auto& frames = animation_->getFrames();
  const long n = static_cast<long>(frames.size());
  const long total = n * static_cast<long>(std::max(1u, animation_->getLoops()));
  if (n == 0) return;
  // Picks a frame across all loops. With 4 frames and 2 loops, t = 0.6 gives index 4, which is
  // frame 0 of the second loop; t = 1 gives 8, clamped to 7, the last frame. The small addend
  // keeps rounding from holding back a frame at its boundary.
  long idx = static_cast<long>(std::floor(double(t) * total + 1e-6));
  idx = std::min(total - 1, std::max(0L, idx));
  if (idx == lastIndex_) return;
  lastIndex_ = idx;
  frameTarget_->setDisplayFrame(frames[idx % n].get());
}

// --- progress ---------------------------------------------------------------

RefPtr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
  return RefPtr<ProgressFromTo>(new ProgressFromTo(d, from, to));
}

void ProgressFromTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  bar_ = dynamic_cast<PercentageTarget*>(t);
  if (!bar_) log("Progress action: target %s has no percentage; ignored", t->getTypeName());
}

void ProgressFromTo::update(float t) {
  // bar_ keeps its value after a stop, so target_ is what tells whether the action still runs.
  if (bar_ && target_) bar_->setPercentage(from_ + (to_ - from_) * t);
}

RefPtr<ProgressTo> ProgressTo::create(float d, float pct) { return RefPtr<ProgressTo>(new ProgressTo(d, pct)); }

void ProgressTo::startWithTarget(Node* t) {
  ProgressFromTo::startWithTarget(t);
  // Read after the base call, which finds bar_, and again on every start, so a repetition begins
  // at the current percentage.
  if (bar_) from_ = bar_->getPercentage();
}

// --- ActionManager ----------------------------------------------------------

Action* ActionManager::addAction(Action* a, Node* target) {
  if (!a || !target) return nullptr;
  MG_ASSERT(!a->target_ && !a->owner_, "runAction: the action is already running on a node");
  if (a->target_ || a->owner_) {
    log("runAction: the action is already running on a node; ignored");
    return nullptr;
  }
  a->removed_ = false;
  a->owner_ = target;
  // An action added while update is running, for instance by a callback, is not stepped until a
  // later frame.
  a->bornFrame_ = frame_;
  target->actions_.emplace_back(a);
  if (target->actionSlot_ < 0) {
    target->actionSlot_ = static_cast<int>(nodes_.size());
    nodes_.push_back(target);
  }
  a->startWithTarget(target);
  return a;
}

// Drops the entries marked removed and keeps the others in order. While update walks the list it
// is locked and this does nothing; update calls it again after unlocking, so an action is not
// released from the list during its own step.
void ActionManager::compactNode(Node* n) {
  if (n->actionsLocked_ > 0) return;
  auto& v = n->actions_;
  std::vector<RefPtr<Action>> dropped;  // released once the list is consistent
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (v[r]->removed_) {
      v[r]->owner_ = nullptr;
      dropped.push_back(std::move(v[r]));
    } else {
      if (w != r) v[w] = std::move(v[r]);
      ++w;
    }
  }
  v.resize(w);
  if (v.empty()) unregisterNode(n);
}

void ActionManager::unregisterNode(Node* n) {
  if (n->actionSlot_ < 0) return;
  // The slot is emptied, not erased, so the indices held by other nodes and by a running update
  // stay valid. update closes the gaps later.
  nodes_[n->actionSlot_] = nullptr;
  n->actionSlot_ = -1;
  dirty_ = true;
}

void ActionManager::removeAllActions(Node* target) {
  if (!target) return;
  const size_t count = target->actions_.size();
  for (size_t i = 0; i < count && i < target->actions_.size(); ++i) {
    Action* a = target->actions_[i].get();
    if (a->removed_) continue;
    // Set before stop, so a nested removal started from stop skips this action.
    a->removed_ = true;
    if (a->target_) a->stop();
  }
  compactNode(target);
}

void ActionManager::removeAction(Action* a) {
  if (!a || a->removed_ || !a->owner_) return;
  // Taken first, because compactNode clears owner_ and may free the action.
  Node* n = a->owner_;
  a->removed_ = true;
  if (a->target_) a->stop();
  compactNode(n);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

// Returns the first live match in the order added; actions marked removed but still in the list do
// not count.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (!target) return nullptr;
  for (auto& a : target->actions_)
    if (!a->removed_ && a->getTag() == tag) return a.get();
  return nullptr;
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
  if (!target) return 0;
  size_t n = 0;
  for (auto& a : target->actions_)
    if (!a->removed_) ++n;
  return n;
}

void ActionManager::update(float dt, uint64_t frame) {
  frame_ = frame;
  // Nodes registered during the loop lie past this count and wait for the next update.
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (!n || !n->isActive()) continue;
    RefPtr<Node> guard(n);  // an action may remove the node from its parent
    ++n->actionsLocked_;
    const size_t ac = n->actions_.size();
    for (size_t k = 0; k < ac && n->isActive(); ++k) {
      Action* a = n->actions_[k].get();
      if (a->removed_ || a->bornFrame_ == frame) continue;
      a->step(dt);
      // The action may have been removed during its step, in which case it has already been
      // stopped.
      if (!a->removed_ && a->isDone()) {
        a->removed_ = true;
        a->stop();
      }
    }
    --n->actionsLocked_;
    compactNode(n);
  }
  if (!dirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < nodes_.size(); ++r) {
    Node* n = nodes_[r];
    if (!n) continue;
    // Each node's stored index must follow its move, since unregisterNode relies on it.
    n->actionSlot_ = static_cast<int>(w);
    nodes_[w++] = n;
  }
  nodes_.resize(w);
  dirty_ = false;
}

void ActionManager::clear() {
  // Actions are released after the registry is empty: their callbacks may hold
  // the last reference to a node.
  std::vector<RefPtr<Action>> dropped;
  std::vector<Node*> nodes;
  nodes.swap(nodes_);
  for (Node* n : nodes) {
    if (!n) continue;
    for (auto& a : n->actions_) {
      // Marked and detached before stop, so a call to removeAction from inside it returns at once.
      a->removed_ = true;
      a->owner_ = nullptr;
      if (a->target_) a->stop();
      dropped.push_back(std::move(a));
    }
    n->actions_.clear();
    n->actionSlot_ = -1;
  }
  dirty_ = false;
}

}  // namespace engine
