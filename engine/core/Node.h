#pragma once
// The scene graph.
//
// Node: position (of its anchor point, in the parent's space), anchor point
// (0..1 of the content size; default 0,0), content size, per-axis scale,
// rotation in degrees (clockwise positive, y up), z-order (ties keep insertion
// order), tag, name, visibility, opacity 0-255 (cascades to the children when
// drawn) and colour (the node's own tint; children keep theirs), children.
//   addChild(child, z, tag) / removeChild / removeFromParent / removeAllChildren
//   getChildByTag / getChildByName
//   getNodeToParentTransform / getNodeToWorldTransform
//   convertToNodeSpace(worldPoint) / convertToWorldSpace(nodePoint)
//   getBoundingBox()  content rectangle in the parent's space
// Timers (see Scheduler.h): scheduleUpdate, schedule, scheduleOnce, unschedule,
// unscheduleAllCallbacks, isScheduled. Actions (see Action.h): runAction,
// stopAllActions, stopAction, stopActionByTag, getNumberOfRunningActions.
// Timers, updates and actions only run while the node is running (in the scene
// on top of the director's stack) and not paused. Destroying a node drops its
// timers, actions and input listeners.
//
// Ownership: nodes are reference counted (Ref.h). A parent holds its children.
// A node removed from its parent inside its own callback stays alive until the
// callback returns. Removing a node that has no parent does nothing.
//
// Scene and Layer take the visible size and ignore their anchor for position
// (scale and rotation still turn about the centre). LayerColor is a filled
// rectangle of a colour and an alpha.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RenderContext.h"

namespace engine {

class Action;
class Scheduler;
class ActionManager;
class EventDispatcher;
struct Timer;

// Repeat count meaning "until unscheduled".
constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
 public:
  static RefPtr<Node> create();
  Node();
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- geometry ---
  void setPosition(const Vec2& p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  void setAnchorPoint(const Vec2& a) { anchor_ = a; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getScale() const { return scaleX_; }  // the x scale when they differ
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }
  // When set, position names the lower-left corner of the content instead of
  // the anchor point; scale and rotation still turn about the anchor.
  void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  Affine getNodeToParentTransform() const;
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The content rectangle (0,0,w,h) mapped into the parent's space.
  Rect getBoundingBox() const;

  // --- appearance ---
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  // Own opacity times every ancestor's (as drawn).
  uint8_t getDisplayedOpacity() const;
  virtual void setColor(const Color3B& c) { color_ = c; }
  const Color3B& getColor() const { return color_; }

  // --- identity ---
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }
  // Type name for dumps (overridden by each drawable class).
  virtual const char* getTypeName() const { return "Node"; }
  // Extra facts for state dumps as name/value pairs, e.g. {"image", "Coin.png"}
  // from sprites or {"text", "100"} from labels. Default: none.
  virtual void describe(std::vector<std::pair<std::string, std::string>>& /*out*/) const {}

  // --- tree ---
  void addChild(RefArg<Node> child);
  void addChild(RefArg<Node> child, int localZOrder);
  void addChild(RefArg<Node> child, int localZOrder, int tag);
  void addChild(RefArg<Node> child, int localZOrder, const std::string& name);
  void removeChild(Node* child);
  void removeChildByTag(int tag);
  // Leaves the parent; timers and actions hold, and resume if the node is
  // added to a running scene again.
  void removeFromParent();
  // The same; with `cleanup` the node's and its descendants' actions, timers
  // and updates are dropped first (cleanup()), so nothing resumes.
  void removeFromParentAndCleanup(bool cleanup);
  // Stops every action and unschedules every timer and the update of this node
  // and all its descendants.
  void cleanup();
  void removeAllChildren();
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Children in drawing order (z, then insertion).
  const std::vector<RefPtr<Node>>& getChildren() const;
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }
  // The scene this node is attached to, if any.
  Node* getRootNode();

  // --- life cycle ---
  // Called when the node joins / leaves the running scene (recursively).
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Explicit pause on top of the scene's: timers and actions hold.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Running and not paused: timers, actions and updates advance.
  bool isActive() const { return running_ && !paused_; }

  // --- drawing ---
  // Draws this node only (children are drawn by visit). `world` is the node's
  // node-to-world transform. Default: nothing.
  virtual void draw(RenderContext& ctx, const Affine& world);
  // Walks the tree in z order (children below 0 first, then this node, then
  // the rest), skipping invisible nodes.
  virtual void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity);
  // Opacity as computed by the last visit (what draw should use).
  uint8_t getVisitOpacity() const { return visitOpacity_; }

  // --- scheduler ---
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt);
  // Calls fn every `interval` seconds (0: every frame), first after `delay`
  // (or after `interval` when delay is 0), `repeat` more times after the first
  // (kRepeatForever: until unscheduled). Scheduling a key again replaces it.
  void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0.0f,
                unsigned repeat = kRepeatForever, float delay = 0.0f);
  void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // --- actions ---
  Action* runAction(RefArg<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

 private:
  friend class Scheduler;
  friend class ActionManager;
  friend class EventDispatcher;

  void sortChildren() const;
  void detachChild(size_t index);

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  uint8_t visitOpacity_ = 255;
  Color3B color_;
  int tag_ = -1;
  std::string name_;
  int z_ = 0;
  uint64_t arrival_ = 0;

  Node* parent_ = nullptr;
  mutable std::vector<RefPtr<Node>> children_;
  mutable bool childrenDirty_ = false;
  bool running_ = false;
  bool paused_ = false;

  // Scheduler state (owned by Scheduler).
  std::vector<std::unique_ptr<Timer>> timers_;
  bool updateScheduled_ = false;
  uint64_t updateBornFrame_ = 0;
  int schedSlot_ = -1;
  int timersLocked_ = 0;
  // Action state (owned by ActionManager).
  std::vector<RefPtr<Action>> actions_;
  int actionSlot_ = -1;
  int actionsLocked_ = 0;
  // Input listeners registered for this node.
  int listenerCount_ = 0;
};

class Scene : public Node {
 public:
  static RefPtr<Scene> create();
  Scene();
  const char* getTypeName() const override { return "Scene"; }
};

class Layer : public Node {
 public:
  static RefPtr<Layer> create();
  Layer();
  const char* getTypeName() const override { return "Layer"; }
};

class LayerColor : public Layer {
 public:
  // Covers the visible size unless a size is given.
  static RefPtr<LayerColor> create(const Color4B& color);
  static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
  explicit LayerColor(const Color4B& color);
  const char* getTypeName() const override { return "LayerColor"; }
  void draw(RenderContext& ctx, const Affine& world) override;
};

}  // namespace engine
