#pragma once
// The director: the scene stack, the frame loop and the engine's services.
//
//   Director* d = Director::getInstance();
//   d->runWithScene(scene);          first scene, at once
//   d->replaceScene(s) / pushScene(s) / popScene()
//       take effect at the start of the next frame, so they are safe inside the
//       callbacks and actions of the scene being replaced. A scene pushed under
//       another leaves the running state (onExit): its timers, actions, updates
//       and listeners hold until it is on top again (onEnter).
//   d->mainLoop(dt) / step(dt)       one frame: drain the main-thread queue,
//       apply scene changes, run updates, timers and actions for dt, then draw
//       when a RenderContext is set. Stopped animation (stopAnimation): the
//       queue is still drained, nothing else happens.
//   d->runFixed(seconds)             fixed steps of the animation interval
//       (1/60 s by default) covering `seconds`, as fast as the CPU allows.
//   d->runOnMainThread(fn)           from any thread; runs at the next frame.
//   d->dispatchTouches(phase, touches) / dispatchKey(key, pressed) / tap(p)
//   d->getPersistentNode()           always running, in no scene and never
//       drawn: a home for timers and actions of objects that outlive screens.
//   d->getOverlayNode()              always running and drawn over the running
//       scene, whichever it is: the host's dialogs and ad placeholders. Scenes
//       do not see it (it is no child of theirs). setInputFilter gives its owner
//       the touches and keys first: a filter that returns true takes the event
//       and the scene's listeners do not get it.
//   d->reset()                       tests: empties stacks, timers, actions,
//       listeners, the queue, and restores the default sizes and clocks.
//       Call it between frames, never from inside a callback.
// Sizes: design size and visible size default to 1136x640, origin (0,0).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Director {
 public:
  static Director* getInstance();

  // --- scenes ---
  void runWithScene(RefArg<Scene> scene);
  void replaceScene(RefArg<Scene> scene);
  void pushScene(RefArg<Scene> scene);
  void popScene();
  // The scene on top of the stack (changes requested this frame not yet applied).
  Scene* getRunningScene() const;
  size_t getSceneCount() const { return stack_.size(); }
  const std::vector<RefPtr<Scene>>& getSceneStack() const { return stack_; }

  // --- frame loop ---
  void mainLoop(float dt);
  void step(float dt) { mainLoop(dt); }
  // Runs whole frames of the animation interval until `seconds` are covered;
  // returns the number of frames run.
  uint64_t runFixed(double seconds);
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return interval_; }
  void startAnimation() { animating_ = true; }
  void stopAnimation() { animating_ = false; }
  bool isAnimating() const { return animating_; }
  double getTotalTime() const { return totalTime_; }
  uint64_t getTotalFrames() const { return frames_; }
  // Delta of the frame being run (or the last one).
  float getDeltaTime() const { return lastDt_; }

  void runOnMainThread(std::function<void()> fn);

  // --- sizes ---
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }
  Size getDesignSize() const { return designSize_; }
  // The window in design units. The whole window is visible (the visible
  // origin is (0, 0)), so this is the visible size.
  Size getWinSize() const { return visibleSize_; }
  void setVisibleSize(const Size& s) { visibleSize_ = s; }
  void setVisibleOrigin(const Vec2& o) { visibleOrigin_ = o; }
  void setDesignSize(const Size& s) { designSize_ = s; }

  // --- services ---
  Scheduler* getScheduler() { return &scheduler_; }
  ActionManager* getActionManager() { return &actions_; }
  EventDispatcher* getEventDispatcher() { return &events_; }
  void setRenderContext(RenderContext* ctx) { render_ = ctx; }
  RenderContext* getRenderContext() const { return render_; }

  // --- input ---
  void dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches);
  void dispatchKey(KeyCode key, bool pressed);
  // A one-finger tap: began then ended at `p`.
  void tap(const Vec2& p);

  Node* getPersistentNode();
  Node* getOverlayNode();
  // The overlay when one was made (null otherwise): for drawing it.
  Node* overlayNode() const { return overlay_.get(); }
  struct InputFilter {
    std::function<bool(TouchPhase, const std::vector<Touch>&)> touches;
    std::function<bool(KeyCode, bool pressed)> key;
  };
  // Replaces the filter (an empty one lets everything through).
  void setInputFilter(InputFilter filter) { filter_ = std::move(filter); }

  void reset();

 private:
  Director() = default;
  enum class Op { Replace, Push, Pop };
  struct Pending {
    Op op;
    RefPtr<Scene> scene;
  };
  void applyPending();
  void drawFrame();

  std::vector<RefPtr<Scene>> stack_;
  std::vector<Pending> pending_;
  std::vector<Pending> applying_;
  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  RenderContext* render_ = nullptr;
  RefPtr<Node> persistent_;
  RefPtr<Node> overlay_;
  InputFilter filter_;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  double totalTime_ = 0;
  uint64_t frames_ = 0;
  float lastDt_ = 0;
  Size visibleSize_{1136, 640};
  Vec2 visibleOrigin_;
  Size designSize_{1136, 640};
};

}  // namespace engine
