/*
 * Keeps a tree in which parents own their children and children point back with a bare pointer;
 * placement, opacity, life cycle and drawing come from walking it. Timers, actions and listeners
 * live in the Director's services, to which the methods here forward and from which the destructor
 * withdraws the node. Changes in drawing order mark the child list dirty, and it is sorted when
 * next read through getChildren or drawn.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Stamps nodes with a rising number that breaks ties between equal z values. It is not atomic, so
// two threads must not create or reorder nodes at once.
uint64_t g_arrival = 0;
}

RefPtr<Node> Node::create() { return RefPtr<Node>(new Node()); }

Node::Node() : arrival_(++g_arrival) {}

Node::~Node() {
  Director* d = Director::getInstance();
  // The services hold bare references to this node, so they must drop it now; the tests skip
  // services it has no entry in.
  if (!timers_.empty() || updateScheduled_ || schedSlot_ >= 0) d->getScheduler()->unscheduleAll(this);
  if (!actions_.empty() || actionSlot_ >= 0) d->getActionManager()->removeAllActions(this);
  if (listenerCount_ > 0) d->getEventDispatcher()->removeEventListenersForNode(this);
  // A child referenced elsewhere outlives this node and must not keep a pointer to it.
  for (auto& c : children_) c->parent_ = nullptr;
}

// --- geometry ---------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
  // Read the product from right to left: shift by the anchor, scale, rotate, then move to the
  // position. With size 100x50, anchor (0.5, 0.5), position (200, 100) and scale 2, the corner (0,
  // 0) goes to (-50, -25), then (-100, -50), then (100, 50), while the anchor point lands on (200,
  // 100).
  const Vec2 ap(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
  Vec2 pos = position_;
  // Cancels the anchor shift, so an unscaled, unrotated node has its lower left corner at the
  // position; the anchor remains the pivot.
  if (ignoreAnchor_) pos += ap;
  Affine t = Affine::translation(pos.x, pos.y);
  if (rotation_ != 0.0f) t = t * Affine::rotation(rotation_);
  if (scaleX_ != 1.0f || scaleY_ != 1.0f) t = t * Affine::scaling(scaleX_, scaleY_);
  if (ap.x != 0.0f || ap.y != 0.0f) t = t * Affine::translation(-ap.x, -ap.y);
  return t;
}

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Ancestors multiply on the left because their transforms apply after the node's own.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// The bounds are in the parent's space and cover this node's content size, not its children.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

uint8_t Node::getDisplayedOpacity() const {
  unsigned o = opacity_;
  // Division rounds down at each level: 128 under a parent of 128 gives 16384 / 255, which is 64.
  for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
  return static_cast<uint8_t>(o);
}

// --- tree -------------------------------------------------------------------

void Node::addChild(RefArg<Node> child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(RefArg<Node> child, int z, int tag) {
  // Set before the child is added, so its onEnter can already see the tag.
  if (child) child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(RefArg<Node> child, int z, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, z);
}

void Node::addChild(RefArg<Node> child, int z) {
  MG_ASSERT(child, "Node::addChild with a null child");
  if (!child) {
    log("Node::addChild: null child ignored");
    return;
  }
  MG_ASSERT(!child->parent_, "Node::addChild: the child already has a parent");
  if (child->parent_) {
    log("Node::addChild: child already has a parent; ignored");
    return;
  }
  // The child has no parent here, so it could only be this node or the root of its tree. Accepting
  // it would close a loop, and the walks up through parent_ would not end.
  for (const Node* p = this; p; p = p->parent_) {
    if (p == child) {
      log("Node::addChild: a node cannot be its own descendant; ignored");
      return;
    }
  }
  child->z_ = z;
  // A fresh stamp puts a child that is added again after its siblings of equal z.
  child->arrival_ = ++g_arrival;
  child->parent_ = this;
  children_.emplace_back(child);
  childrenDirty_ = true;
  // Comes last, so onEnter finds the parent link and the child list complete.
  if (running_) child->onEnter();
}

void Node::detachChild(size_t index) {
  RefPtr<Node> keep = children_[index];  // alive through onExit
  if (keep->running_) keep->onExit();
  // onExit may have changed the children; find it again.
  auto it = std::find(children_.begin(), children_.end(), keep);
  // Not found means onExit already took the child out, and there is nothing left to undo.
  if (it != children_.end()) {
    keep->parent_ = nullptr;
    children_.erase(it);
  }
}

void Node::removeChild(Node* child) {
  if (!child) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) {
      detachChild(i);
      return;
    }
  }
}

void Node::removeChildByTag(int tag) {
  if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeFromParentAndCleanup(bool cleanupToo) {
  // Cleaned first: the removal may release the last reference to this node.
  if (cleanupToo) cleanup();
  removeFromParent();
}

// Works down the whole subtree but leaves event listeners registered.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (const RefPtr<Node>& c : children_) c->cleanup();
}

void Node::removeAllChildren() {
  std::vector<RefPtr<Node>> old;
  // The list is emptied first, so an onExit that adds or removes children cannot upset this loop;
  // children added meanwhile stay.
  old.swap(children_);
  for (auto& c : old) {
    if (c->running_) c->onExit();
    c->parent_ = nullptr;
  }
}

Node* Node::getChildByTag(int tag) const {
  // Looks at direct children without sorting them; with duplicate tags the first in the list's
  // current order wins.
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  // std::sort is not stable, so the arrival stamp settles equal z: (z 0, arrival 5), (0, 7), (-1,
  // 9) becomes 9, 5, 7.
  std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
    return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
  sortChildren();
  return children_;
}

void Node::setLocalZOrder(int z) {
  // Setting the same z keeps the node's place; a real change restamps it, so it is drawn over
  // siblings already at the new z.
  if (z == z_) return;
  z_ = z;
  arrival_ = ++g_arrival;
  if (parent_) parent_->childrenDirty_ = true;
}

Node* Node::getRootNode() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// --- life cycle -------------------------------------------------------------

void Node::onEnter() {
  // Set before the walk: a child added by a callback then enters through addChild, and the loop
  // skips it as running. Indexing and the held reference allow for the list changing underneath.
  running_ = true;
  for (size_t i = 0; i < children_.size(); ++i) {
    RefPtr<Node> c = children_[i];
    if (!c->running_) c->onEnter();
  }
}

void Node::onExit() {
  // Cleared first, so a child added during the walk is not entered.
  running_ = false;
  for (size_t i = 0; i < children_.size(); ++i) {
    RefPtr<Node> c = children_[i];
    if (c->running_) c->onExit();
  }
}

// --- drawing ----------------------------------------------------------------

void Node::draw(RenderContext&, const Affine&) {}

void Node::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  // Hides the whole subtree, since children are reached only through this call.
  if (!visible_) return;
  const Affine world = parentWorld * getNodeToParentTransform();
  // Stored before draw so that draw can use the opacity with the ancestors' share already in it.
  visitOpacity_ = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
  sortChildren();
  size_t i = 0;
  // The same order as the walk in EventDispatcher.cpp; the two must agree for touches to reach the
  // topmost node first.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i)
    children_[i]->visit(ctx, world, visitOpacity_);
  draw(ctx, world);
  for (; i < children_.size(); ++i) children_[i]->visit(ctx, world, visitOpacity_);
}

// --- scheduler / actions ----------------------------------------------------

void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned repeat, float delay) {
  Director::getInstance()->getScheduler()->schedule(this, std::move(fn), key, interval, repeat,
                                                    delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay) {
  schedule(std::move(fn), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

Action* Node::runAction(RefArg<Action> action) {
  return Director::getInstance()->getActionManager()->addAction(action, this);
}
void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActions(this); }
// Passes no target, so nothing here checks that the action belongs to this node.
void Node::stopAction(Action* a) { Director::getInstance()->getActionManager()->removeAction(a); }
void Node::stopActionByTag(int tag) {
  Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->numberOfRunningActions(this);
}

// --- scene, layers ----------------------------------------------------------

RefPtr<Scene> Scene::create() { return RefPtr<Scene>(new Scene()); }
Scene::Scene() {
  // Read once: a later change of the visible size does not resize the scene. At 1136x640 it scales
  // and turns about (568, 320), yet position (0, 0) keeps its corner at the origin.
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

RefPtr<Layer> Layer::create() { return RefPtr<Layer>(new Layer()); }
Layer::Layer() {
  setContentSize(Director::getInstance()->getVisibleSize());
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& c) { return RefPtr<LayerColor>(new LayerColor(c)); }
RefPtr<LayerColor> LayerColor::create(const Color4B& c, float w, float h) {
  RefPtr<LayerColor> l(new LayerColor(c));
  // Replaces the visible size that the Layer constructor set.
  l->setContentSize({w, h});
  return l;
}
LayerColor::LayerColor(const Color4B& c) {
  setColor({c.r, c.g, c.b});
  // Alpha becomes the node's opacity, so it combines with that of the ancestors when drawn.
  setOpacity(c.a);
}

void LayerColor::draw(RenderContext& ctx, const Affine& world) {
  const Color3B& c = getColor();
  // The rectangle is in the node's own space; world carries the placement.
  ctx.fillRect(world, {0, 0, getContentSize().width, getContentSize().height},
               {c.r, c.g, c.b, getVisitOpacity()});
}

}  // namespace engine
