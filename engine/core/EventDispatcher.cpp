/*
 * Keeps one flat list of registered listeners and delivers touches and keys to those whose nodes
 * run under a given root. Listener and node are tied by a raw pointer and a count on the node, and
 * the add and remove paths change both together. A dispatch takes a snapshot of listeners in
 * reverse drawing order, then rechecks each one just before calling it, so a callback may remove
 * or disable listeners while the event is under way.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<EventListenerTouchAllAtOnce> EventListenerTouchAllAtOnce::create() {
  return RefPtr<EventListenerTouchAllAtOnce>(new EventListenerTouchAllAtOnce());
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
  return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefArg<EventListener> l, Node* node) {
  MG_ASSERT(l && node, "addEventListenerWithSceneGraphPriority with a null listener or node");
  // Tested again after the assert, so a bad call is dropped even if the assert lets the run go on.
  if (!l || !node) {
    log("addEventListenerWithSceneGraphPriority: null listener or node ignored");
    return;
  }
  MG_ASSERT(!l->registered_, "addEventListenerWithSceneGraphPriority: the listener is already registered");
  if (l->registered_) {
    log("addEventListenerWithSceneGraphPriority: listener already registered; ignored");
    return;
  }
  // The list owns the listener, while node_ is a bare pointer that has to be cleared before the
  // node goes away.
  l->registered_ = true;
  l->node_ = node;
  ++node->listenerCount_;
  listeners_.emplace_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
  if (!l || !l->registered_) return;
  auto it = std::find(listeners_.begin(), listeners_.end(), l);
  if (it == listeners_.end()) return;
  // The list may hold the last reference, and l is still written to after the erase.
  RefPtr<EventListener> keep = *it;
  listeners_.erase(it);
  if (l->node_) --l->node_->listenerCount_;
  l->registered_ = false;
  l->node_ = nullptr;
}

void EventDispatcher::removeEventListenersForNode(Node* node) {
  if (!node) return;
  // Listeners are released only after the list is consistent again: their
  // callbacks may hold the last reference to other nodes.
  std::vector<RefPtr<EventListener>> removed;
  // Compacts in place, keeping registration order: with A, B, C and B on this node, C moves to
  // slot 1 and the list shrinks to 2.
  size_t w = 0;
  for (size_t r = 0; r < listeners_.size(); ++r) {
    if (listeners_[r]->node_ == node) {
      listeners_[r]->registered_ = false;
      listeners_[r]->node_ = nullptr;
      removed.push_back(std::move(listeners_[r]));
    } else {
      if (w != r) listeners_[w] = std::move(listeners_[r]);
      ++w;
    }
  }
  listeners_.resize(w);
  node->listenerCount_ = 0;
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<RefPtr<EventListener>> removed;
  // Emptied first, so code run by the release of a listener finds the list already clear.
  removed.swap(listeners_);
  for (auto& l : removed) {
    if (l->node_) l->node_->listenerCount_ = 0;
    l->registered_ = false;
    l->node_ = nullptr;
  }
}

namespace {
// Drawing order: children below z 0, the node, then the others.
void walk(Node* n, std::vector<Node*>& out) {
  // getChildren sorts by z, which lets the first loop stop at the first child with z 0 or more.
  const auto& ch = n->getChildren();
  size_t i = 0;
  for (; i < ch.size() && ch[i]->getLocalZOrder() < 0; ++i) walk(ch[i].get(), out);
  out.push_back(n);
  for (; i < ch.size(); ++i) walk(ch[i].get(), out);
}
}  // namespace

void EventDispatcher::collect(Node* root, std::vector<RefPtr<EventListener>>& out) {
  out.clear();
  if (!root || !root->isRunning() || listeners_.empty()) return;
  // A member, to reuse its storage between events. No callback runs while it is being filled and
  // read, so a nested dispatch cannot disturb it.
  order_.clear();
  walk(root, order_);
  // Top-drawn node first; a node's listeners in registration order.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    Node* n = *it;
    // The count spares a scan of the whole listener list for nodes that have none.
    if (n->listenerCount_ == 0 || !n->isRunning()) continue;
    for (auto& l : listeners_)
      if (l->node_ == n) out.push_back(l);
  }
}

void EventDispatcher::dispatchTouches(Node* root, TouchPhase phase, const std::vector<Touch>& touches) {
  // The snapshot's references keep listeners alive through the loop. A node destroyed meanwhile
  // clears node_ on its listeners, which the test below catches.
  std::vector<RefPtr<EventListener>> targets;
  collect(root, targets);
  for (auto& l : targets) {
    auto* t = dynamic_cast<EventListenerTouchAllAtOnce*>(l.get());
    // Removed, disabled or detached by an earlier listener of this event: skip.
    if (!t || !t->registered_ || !t->enabled_ || !t->node_ || !t->node_->isRunning()) continue;
    const EventListenerTouchAllAtOnce::Callback* cb = nullptr;
    switch (phase) {
      case TouchPhase::Began: cb = &t->onTouchesBegan; break;
      case TouchPhase::Moved: cb = &t->onTouchesMoved; break;
      case TouchPhase::Ended: cb = &t->onTouchesEnded; break;
      case TouchPhase::Cancelled: cb = &t->onTouchesCancelled; break;
    }
    if (cb && *cb) {
      auto fn = *cb;  // the listener may replace its own callback while it runs
      fn(touches);
    }
  }
}

void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
  std::vector<RefPtr<EventListener>> targets;
  collect(root, targets);
  for (auto& l : targets) {
    auto* k = dynamic_cast<EventListenerKeyboard*>(l.get());
    if (!k || !k->registered_ || !k->enabled_ || !k->node_ || !k->node_->isRunning()) continue;
    // A copy, as for touches; an unset callback is empty and is skipped.
    auto fn = pressed ? k->onKeyPressed : k->onKeyReleased;
    if (fn) fn(key);
  }
}

}  // namespace engine
