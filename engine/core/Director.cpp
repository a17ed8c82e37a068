/*
 * Keeps the scene stack and drives one frame at a time. Scene changes are queued and take effect
 * at the start of a later mainLoop, before the scheduler, the actions and drawing run in that
 * order. Input goes through the filter first, then to the listeners with the top scene. The
 * persistent and overlay nodes live outside the stack, so they outlast scene changes until reset.
 */
#include "engine/core/Director.h"

#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

Director* Director::getInstance() {
  // Never freed: nodes released during static destruction still reach it.
  static Director* d = new Director();
  return d;
}

Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

// Only the first scene enters at once; with a scene already on the stack, the call becomes a
// queued replace.
void Director::runWithScene(RefArg<Scene> scene) {
  MG_ASSERT(scene, "Director::runWithScene with a null scene");
  if (!scene) {
    log("Director::runWithScene: null scene ignored");
    return;
  }
  if (!stack_.empty()) {
    replaceScene(scene);
    return;
  }
  stack_.emplace_back(scene);
  scene->onEnter();
}

void Director::replaceScene(RefArg<Scene> scene) {
  MG_ASSERT(scene, "Director::replaceScene with a null scene");
  if (!scene) {
    log("Director::replaceScene: null scene ignored");
    return;
  }
  pending_.push_back({Op::Replace, RefPtr<Scene>(scene)});
}

void Director::pushScene(RefArg<Scene> scene) {
  MG_ASSERT(scene, "Director::pushScene with a null scene");
  if (!scene) {
    log("Director::pushScene: null scene ignored");
    return;
  }
  pending_.push_back({Op::Push, RefPtr<Scene>(scene)});
}

void Director::popScene() { pending_.push_back({Op::Pop, nullptr}); }

void Director::applyPending() {
  if (pending_.empty()) return;
  // Swapping first means a change requested from onEnter or onExit lands in pending_ and waits for
  // the next frame, instead of growing the list being walked.
  applying_.swap(pending_);
  for (auto& p : applying_) {
    // Holds the old scene, so it survives its own onExit after leaving the stack.
    RefPtr<Scene> top(getRunningScene());
    switch (p.op) {
      case Op::Replace:
        if (top) {
          stack_.pop_back();
          if (top->isRunning()) top->onExit();
        }
        stack_.push_back(p.scene);
        p.scene->onEnter();
        break;
      case Op::Push:
        // The covered scene exits but stays on the stack; a later pop enters it again.
        if (top && top->isRunning()) top->onExit();
        stack_.push_back(p.scene);
        p.scene->onEnter();
        break;
      case Op::Pop:
        if (!top) {
          log("Director::popScene: no scene to pop");
          break;
        }
        stack_.pop_back();
        if (top->isRunning()) top->onExit();
        if (Scene* under = getRunningScene())
          under->onEnter();
        else
          log("Director::popScene: the last scene was popped; nothing is running");
        break;
    }
  }
  applying_.clear();
}

void Director::mainLoop(float dt) {
  // Posted functions run even while animation is stopped; queued scene changes then wait.
  drainMainThreadQueue();
  if (!animating_) return;
  // The negated comparison also catches NaN, which would otherwise spoil totalTime_ for good.
  if (!(dt >= 0.0f) || std::isinf(dt)) {
    log("Director::mainLoop: bad frame time %f treated as 0", double(dt));
    dt = 0.0f;
  }
  applyPending();
  ++frames_;
  totalTime_ += dt;
  lastDt_ = dt;
  // Both get the new number before either updates, so an action started by a scheduler callback
  // waits for the next frame.
  scheduler_.setCurrentFrame(frames_);
  actions_.setCurrentFrame(frames_);
  scheduler_.update(dt, frames_);
  actions_.update(dt, frames_);
  drawFrame();
}

void Director::drawFrame() {
  if (!render_) return;
  render_->beginFrame();
  if (Scene* s = getRunningScene()) s->visit(*render_, Affine::identity(), 255);
  if (overlay_) overlay_->visit(*render_, Affine::identity(), 255);
  render_->endFrame();
}

uint64_t Director::runFixed(double seconds) {
  const double step = interval_;
  // Rounds up to whole steps: at 1/60, 0.11 s is 6.6 steps and gives 7. The small subtraction
  // keeps a rounding error just above 6 from adding a seventh.
  const uint64_t n = seconds > 0 ? static_cast<uint64_t>(std::ceil(seconds / step - 1e-9)) : 0;
  for (uint64_t i = 0; i < n; ++i) mainLoop(static_cast<float>(step));
  return n;
}

void Director::setAnimationInterval(double seconds) {
  if (!(seconds > 0)) {
    log("Director::setAnimationInterval: %f is not positive; kept %f", seconds, interval_);
    return;
  }
  interval_ = seconds;
}

void Director::runOnMainThread(std::function<void()> fn) {
  if (fn) postToMainThread(std::move(fn));
}

void Director::dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches) {
  if (filter_.touches && filter_.touches(phase, touches)) return;
  // Keeps the scene alive while handlers run, even if one drops the last other reference.
  RefPtr<Scene> keep(getRunningScene());
  events_.dispatchTouches(keep, phase, touches);
}

void Director::dispatchKey(KeyCode key, bool pressed) {
  if (filter_.key && filter_.key(key, pressed)) return;
  RefPtr<Scene> keep(getRunningScene());
  events_.dispatchKey(keep, key, pressed);
}

void Director::tap(const Vec2& p) {
  const std::vector<Touch> t{Touch(0, p)};
  dispatchTouches(TouchPhase::Began, t);
  dispatchTouches(TouchPhase::Ended, t);
}

namespace {

// The director's own nodes (persistent, overlay): running from their creation
// until the reset, in no scene.
Node* ownNode(RefPtr<Node>& node, const char* name) {
  if (!node) {
    node = Node::create();
    node->setName(name);
    node->onEnter();
  }
  return node.get();
}

void dropOwnNode(RefPtr<Node>& node) {
  if (!node) return;
  RefPtr<Node> n = node;
  node = nullptr;
  n->onExit();
  n->removeAllChildren();
}

}  // namespace

Node* Director::getPersistentNode() { return ownNode(persistent_, "persistent"); }

Node* Director::getOverlayNode() { return ownNode(overlay_, "overlay"); }

void Director::reset() {
  pending_.clear();
  dropOwnNode(persistent_);
  dropOwnNode(overlay_);
  filter_ = InputFilter();
  // Unwinds from the top; covered scenes have already exited, hence the isRunning check.
  while (!stack_.empty()) {
    RefPtr<Scene> s = stack_.back();
    stack_.pop_back();
    if (s->isRunning()) s->onExit();
  }
  // Cleared after the exits, so whatever onExit scheduled or started goes too.
  scheduler_.clear();
  actions_.clear();
  events_.removeAllEventListeners();
  discardMainThreadQueue();
  render_ = nullptr;
  interval_ = 1.0 / 60.0;
  animating_ = true;
  totalTime_ = 0;
  frames_ = 0;
  lastDt_ = 0;
  scheduler_.setCurrentFrame(0);
  actions_.setCurrentFrame(0);
  visibleSize_ = {1136, 640};
  visibleOrigin_ = {};
  designSize_ = {1136, 640};
}

}  // namespace engine
