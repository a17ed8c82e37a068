#pragma once
// Actions: things a node does over time. Create with `X::create(...)` and hand
// to node->runAction(...). An action object runs on one node at a time.
//
//   MoveTo/MoveBy(d, Vec2)        BezierTo/BezierBy(d, BezierConfig) (cubic)
//   ScaleTo/ScaleBy(d, s | sx,sy)  RotateTo/RotateBy(d, degrees)
//   TintTo(d, r,g,b)              FadeIn(d) FadeOut(d) FadeTo(d, opacity)
//   Show() Hide() RemoveSelf() CallFunc(fn) CallFuncN(fn(Node*))
//   DelayTime(d)  Sequence(a, b, ...)  Spawn(a, b, ...)  Repeat(a, n)
//   RepeatForever(a)  EaseElasticInOut(a, period = 0.3)
//   Animate(Animation)  (needs a target implementing AnimationFrameTarget)
//   ProgressTo(d, pct) ProgressFromTo(d, from, to) (needs a PercentageTarget)
//
// Timing: every interval keeps its elapsed time in double; composites map their
// own time onto their children, so a Sequence carries leftover time from one
// child to the next and ends exactly at the sum of its children. An action run
// during a frame starts with the next frame.
//
// RotateTo starts from the node's current angle normalised into (-360, 360)
// and turns by (target - start), so a repeated "rotate to 720" keeps turning
// 720 degrees every repetition.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;
  virtual void startWithTarget(Node* target);
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // Sets progress t in [0,1] (easing may pass values outside).
  virtual void update(float t) = 0;
  virtual bool isDone() const = 0;
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  Node* original_ = nullptr;

 private:
  friend class ActionManager;
  int tag_ = kInvalidTag;
  uint64_t bornFrame_ = 0;
  bool removed_ = false;
  Node* owner_ = nullptr;  // node whose action list holds this action
};

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return static_cast<float>(duration_); }
  double durationD() const { return duration_; }

 protected:
  double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  double getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(double d) { duration_ = d; }
  double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 private:
  bool done_ = false;
};

// --- intervals ---
class MoveBy : public ActionInterval {
 public:
  static RefPtr<MoveBy> create(float d, const Vec2& delta);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 protected:
  MoveBy(float d, const Vec2& delta) : ActionInterval(d), delta_(delta) {}
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static RefPtr<MoveTo> create(float d, const Vec2& pos);
  void startWithTarget(Node* t) override;

 private:
  MoveTo(float d, const Vec2& pos) : MoveBy(d, {}), end_(pos) {}
  Vec2 end_;
};

struct BezierConfig {
  Vec2 controlPoint_1, controlPoint_2, endPosition;
};

class BezierBy : public ActionInterval {
 public:
  static RefPtr<BezierBy> create(float d, const BezierConfig& c);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 protected:
  BezierBy(float d, const BezierConfig& c) : ActionInterval(d), config_(c) {}
  BezierConfig config_;  // relative to start_
  Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
 public:
  static RefPtr<BezierTo> create(float d, const BezierConfig& c);
  void startWithTarget(Node* t) override;

 private:
  BezierTo(float d, const BezierConfig& c) : BezierBy(d, c), absolute_(c) {}
  BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
 public:
  static RefPtr<ScaleTo> create(float d, float s);
  static RefPtr<ScaleTo> create(float d, float sx, float sy);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 protected:
  ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  float endX_, endY_, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
 public:
  static RefPtr<ScaleBy> create(float d, float s);
  static RefPtr<ScaleBy> create(float d, float sx, float sy);
  void startWithTarget(Node* t) override;

 private:
  ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  float byX_, byY_;
};

class RotateTo : public ActionInterval {
 public:
  static RefPtr<RotateTo> create(float d, float degrees);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 private:
  RotateTo(float d, float deg) : ActionInterval(d), end_(deg) {}
  float end_, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RefPtr<RotateBy> create(float d, float degrees);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 private:
  RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
  float delta_, start_ = 0;
};

class TintTo : public ActionInterval {
 public:
  static RefPtr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 private:
  TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
  Color3B end_, start_;
};

class FadeTo : public ActionInterval {
 public:
  static RefPtr<FadeTo> create(float d, uint8_t opacity);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 protected:
  FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
  uint8_t end_, start_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static RefPtr<FadeIn> create(float d);

 private:
  explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static RefPtr<FadeOut> create(float d);

 private:
  explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class DelayTime : public ActionInterval {
 public:
  static RefPtr<DelayTime> create(float d);
  void update(float) override {}

 private:
  explicit DelayTime(float d) : ActionInterval(d) {}
};

// --- instants ---
class Show : public ActionInstant {
 public:
  static RefPtr<Show> create();
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static RefPtr<Hide> create();
  void update(float t) override;
};

class RemoveSelf : public ActionInstant {
 public:
  static RefPtr<RemoveSelf> create();
  void update(float t) override;
};

class CallFunc : public ActionInstant {
 public:
  static RefPtr<CallFunc> create(std::function<void()> fn);
  void update(float t) override;

 private:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
 public:
  static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
  void update(float t) override;

 private:
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  std::function<void(Node*)> fn_;
};

// --- composites ---
class Sequence : public ActionInterval {
 public:
  static RefPtr<Sequence> createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions);
  template <class... A>
  static RefPtr<Sequence> create(A&&... a) {
    return createWithVector(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(a)...});
  }
  void startWithTarget(Node* t) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<double> ends_;  // cumulative end time of each child
  size_t current_ = 0;
  bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
 public:
  static RefPtr<Spawn> createWithVector(std::vector<RefPtr<FiniteTimeAction>> actions);
  template <class... A>
  static RefPtr<Spawn> create(A&&... a) {
    return createWithVector(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(a)...});
  }
  void startWithTarget(Node* t) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
 public:
  static RefPtr<Repeat> create(RefArg<FiniteTimeAction> action, unsigned times);
  void startWithTarget(Node* t) override;
  void stop() override;
  void update(float t) override;

 private:
  Repeat(FiniteTimeAction* a, unsigned times);
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_;
  unsigned done_ = 0;
};

class RepeatForever : public Action {
 public:
  static RefPtr<RepeatForever> create(RefArg<ActionInterval> action);
  void startWithTarget(Node* t) override;
  void stop() override;
  void step(float dt) override;
  void update(float) override {}
  bool isDone() const override { return false; }

 private:
  explicit RepeatForever(ActionInterval* a) : inner_(a) {}
  RefPtr<ActionInterval> inner_;
};

class EaseElasticInOut : public ActionInterval {
 public:
  static RefPtr<EaseElasticInOut> create(RefArg<ActionInterval> action, float period = 0.3f);
  // The easing curve itself: 0 -> 0 and 1 -> 1, overshooting in between.
  static float ease(float t, float period);
  void startWithTarget(Node* t) override;
  void stop() override;
  void update(float t) override;

 private:
  EaseElasticInOut(ActionInterval* a, float period);
  RefPtr<ActionInterval> inner_;
  float period_;
};

// --- frame animation ---
// Implemented by drawables that show one frame of an animation at a time.
// Frames are opaque counted handles (sprite frames, later).
class AnimationFrameTarget {
 public:
  virtual ~AnimationFrameTarget() = default;
  virtual void setDisplayFrame(Ref* frame) = 0;
  virtual Ref* getDisplayFrame() const = 0;
};

class Animation : public Ref {
 public:
  static RefPtr<Animation> create(std::vector<RefPtr<Ref>> frames, float delayPerUnit,
                                  unsigned loops = 1);
  void addFrame(RefArg<Ref> frame) { frames_.emplace_back(frame.get()); }
  const std::vector<RefPtr<Ref>>& getFrames() const { return frames_; }
  void setDelayPerUnit(float d) { delay_ = d; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned l) { loops_ = l; }
  unsigned getLoops() const { return loops_; }
  void setRestoreOriginalFrame(bool r) { restore_ = r; }
  bool getRestoreOriginalFrame() const { return restore_; }
  float getDuration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

 private:
  std::vector<RefPtr<Ref>> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

class Animate : public ActionInterval {
 public:
  static RefPtr<Animate> create(RefArg<Animation> animation);
  void startWithTarget(Node* t) override;
  void stop() override;
  void update(float t) override;

 private:
  explicit Animate(Animation* a);
  RefPtr<Animation> animation_;
  AnimationFrameTarget* frameTarget_ = nullptr;
  RefPtr<Ref> originalFrame_;
  long lastIndex_ = -1;
};

// --- progress ---
// Implemented by progress bars.
class PercentageTarget {
 public:
  virtual ~PercentageTarget() = default;
  virtual void setPercentage(float pct) = 0;
  virtual float getPercentage() const = 0;
};

class ProgressFromTo : public ActionInterval {
 public:
  static RefPtr<ProgressFromTo> create(float d, float from, float to);
  void startWithTarget(Node* t) override;
  void update(float t) override;

 protected:
  ProgressFromTo(float d, float from, float to) : ActionInterval(d), from_(from), to_(to) {}
  float from_, to_;
  PercentageTarget* bar_ = nullptr;
};

class ProgressTo : public ProgressFromTo {
 public:
  static RefPtr<ProgressTo> create(float d, float pct);
  void startWithTarget(Node* t) override;

 private:
  ProgressTo(float d, float pct) : ProgressFromTo(d, 0, pct) {}
};

// Steps the actions of every running node (the director owns one).
class ActionManager {
 public:
  void update(float dt, uint64_t frame);
  void clear();

  Action* addAction(Action* a, Node* target);
  void removeAllActions(Node* target);
  void removeAction(Action* a);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActions(const Node* target) const;
  void setCurrentFrame(uint64_t f) { frame_ = f; }

 private:
  void unregisterNode(Node* n);
  void compactNode(Node* n);

  std::vector<Node*> nodes_;
  bool dirty_ = false;
  uint64_t frame_ = 0;
};

}  // namespace engine
