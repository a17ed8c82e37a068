#pragma once
// Touch and keyboard input.
//
// EventListenerTouchAllAtOnce: onTouchesBegan/Moved/Ended/Cancelled, each given
// every touch of the event. EventListenerKeyboard: onKeyPressed/onKeyReleased
// with a KeyCode (the back key is KeyCode::Back).
// Register with addEventListenerWithSceneGraphPriority(listener, node): the
// listener belongs to the node (it goes when the node is destroyed) and only
// hears events while the node is in the running scene (the one on top of the
// stack). Listeners are called in reverse drawing order (the node drawn on top
// first); all enabled listeners get every event (none swallows).
// setEnabled(false) silences a listener until it is enabled again.
#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Touch {
 public:
  Touch() = default;
  Touch(int id, Vec2 location, Vec2 previous, Vec2 start)
      : id_(id), location_(location), previous_(previous), start_(start) {}
  Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
  int getId() const { return id_; }
  // Design coordinates, y up.
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

 private:
  int id_ = 0;
  Vec2 location_, previous_, start_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode { Unknown, Back, Menu, Enter, Space, Escape, Left, Right, Up, Down };

class EventListener : public Ref {
 public:
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getNode() const { return node_; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  using Callback = std::function<void(const std::vector<Touch>&)>;
  static RefPtr<EventListenerTouchAllAtOnce> create();
  Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
 public:
  using Callback = std::function<void(KeyCode)>;
  static RefPtr<EventListenerKeyboard> create();
  Callback onKeyPressed, onKeyReleased;
};

class EventDispatcher {
 public:
  void addEventListenerWithSceneGraphPriority(RefArg<EventListener> listener, Node* node);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForNode(Node* node);
  void removeAllEventListeners();

  // `root` is the running scene (null: nobody hears anything).
  void dispatchTouches(Node* root, TouchPhase phase, const std::vector<Touch>& touches);
  void dispatchKey(Node* root, KeyCode key, bool pressed);
  size_t listenerCount() const { return listeners_.size(); }

 private:
  // Enabled listeners under `root`, top-drawn node first.
  void collect(Node* root, std::vector<RefPtr<EventListener>>& out);

  std::vector<RefPtr<EventListener>> listeners_;
  std::vector<Node*> order_;  // scratch: nodes in drawing order
};

}  // namespace engine
