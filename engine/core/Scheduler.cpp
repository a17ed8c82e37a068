/*
 * Runs the per-frame updates and timed calls of nodes, with the updates of a frame before its
 * timers. Timers live in their node; the scheduler lists raw node pointers, and schedSlot_ is a
 * node's index in that list, -1 when absent. Callbacks may schedule or unschedule mid-frame, so
 * removal only blanks a slot or flags a timer, and the lists are closed up once no loop depends on
 * their positions.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void Scheduler::registerNode(Node* n) {
  if (n->schedSlot_ >= 0) return;
  n->schedSlot_ = static_cast<int>(nodes_.size());
  nodes_.push_back(n);
}

// Blanks the slot instead of erasing it, so a running update's indices and the slots of other
// nodes stay valid until compact() closes the gap.
void Scheduler::unregisterNode(Node* n) {
  if (n->schedSlot_ < 0) return;
  nodes_[n->schedSlot_] = nullptr;
  n->schedSlot_ = -1;
  dirty_ = true;
}

void Scheduler::scheduleUpdate(Node* n) {
  if (!n) return;
  if (!n->updateScheduled_) {
    n->updateScheduled_ = true;
    n->updateBornFrame_ = frame_;
  }
  registerNode(n);
}

void Scheduler::unscheduleUpdate(Node* n) {
  if (n) n->updateScheduled_ = false;
}

void Scheduler::schedule(Node* n, std::function<void(float)> fn, const std::string& key,
                         float interval, unsigned repeat, float delay) {
  if (!n || !fn) return;
  // Inside a timer callback of this node the old timer is only flagged and stays listed beside its
  // replacement, which is why key lookups skip cancelled entries.
  unschedule(n, key);
  auto t = std::make_unique<Timer>();
  t->key = key;
  t->fn = std::move(fn);
  t->interval = std::max(0.0f, interval);
  t->delay = std::max(0.0f, delay);
  t->repeat = repeat;
  t->bornFrame = frame_;
  n->timers_.push_back(std::move(t));
  registerNode(n);
}

void Scheduler::unschedule(Node* n, const std::string& key) {
  if (!n) return;
  for (auto& t : n->timers_)
    if (!t->cancelled && t->key == key) t->cancelled = true;
  compactNode(n);
}

void Scheduler::unscheduleAll(Node* n) {
  if (!n) return;
  for (auto& t : n->timers_) t->cancelled = true;
  n->updateScheduled_ = false;
  compactNode(n);
  if (n->timers_.empty()) unregisterNode(n);
}

bool Scheduler::isScheduled(const Node* n, const std::string& key) const {
  if (!n) return false;
  for (auto& t : n->timers_)
    if (!t->cancelled && t->key == key) return true;
  return false;
}

// Frees cancelled timers unless a timer of the node is running right now.
void Scheduler::compactNode(Node* n) {
  if (n->timersLocked_ > 0) return;
  auto& v = n->timers_;
  std::vector<std::unique_ptr<Timer>> dropped;  // freed once the list is consistent
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (v[r]->cancelled) {
      dropped.push_back(std::move(v[r]));
    } else {
      if (w != r) v[w] = std::move(v[r]);
      ++w;
    }
  }
  v.resize(w);
}

void Scheduler::compact() {
  if (!dirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < nodes_.size(); ++r) {
    Node* n = nodes_[r];
    if (!n) continue;
    if (n->timers_.empty() && !n->updateScheduled_) {
      n->schedSlot_ = -1;
      continue;
    }
    n->schedSlot_ = static_cast<int>(w);
    nodes_[w++] = n;
  }
  nodes_.resize(w);
  dirty_ = false;
}

void Scheduler::update(float dtf, uint64_t frame) {
  frame_ = frame;
  const double dt = dtf;
  // Nodes registered by callbacks land past this count and wait for the next frame.
  const size_t count = nodes_.size();

  // Per-frame updates first, then timed calls.
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (!n || !n->updateScheduled_ || !n->isActive() || n->updateBornFrame_ == frame) continue;
    RefPtr<Node> guard(n);
    n->update(dtf);
  }

  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (!n || n->timers_.empty() || !n->isActive()) continue;
    RefPtr<Node> guard(n);
    ++n->timersLocked_;
    const size_t tc = n->timers_.size();
    for (size_t k = 0; k < tc; ++k) {
      // Each Timer has its own allocation, so t survives a callback that grows timers_, and the
      // lock keeps compactNode from freeing it.
      Timer* t = n->timers_[k].get();
      if (t->cancelled || t->bornFrame == frame) continue;
      t->elapsed += dt;
      for (;;) {
        // With no delay, interval 0.5 and a step of 1.2 give two calls and carry 0.2 into the next
        // frame.
        const double due = t->executed == 0 && t->delay > 0 ? t->delay : t->interval;
        if (t->elapsed + kEpsilon < due) break;
        const float arg = due > 0 ? static_cast<float>(due) : dtf;
        // With repeat 2, the third call (executed is 2) is the last.
        const bool last = t->repeat != kRepeatForever && t->executed >= t->repeat;
        ++t->executed;
        // Flagged before the call, so the callback finds its key free and can schedule it again.
        if (last) t->cancelled = true;
        t->fn(arg);
        if (t->cancelled || !n->isActive()) break;
        // A zero interval is always due, so without this break the loop would not end.
        if (due <= 0) {
          t->elapsed = 0;
          break;
        }
        t->elapsed -= due;
      }
    }
    --n->timersLocked_;
    compactNode(n);  // also frees timers unscheduled by callbacks
    if (n->timers_.empty() && !n->updateScheduled_) dirty_ = true;
  }
  if (nodes_.size() != count) dirty_ = true;
  compact();
}

void Scheduler::clear() {
  // Callbacks are destroyed after the registry is empty: they may hold the
  // last reference to a node.
  std::vector<std::unique_ptr<Timer>> dropped;
  std::vector<Node*> nodes;
  nodes.swap(nodes_);
  for (Node* n : nodes) {
    if (!n) continue;
    // Moved, not destroyed: a callback freed here could delete a node this loop has yet to reach.
    for (auto& t : n->timers_) dropped.push_back(std::move(t));
    n->timers_.clear();
    n->updateScheduled_ = false;
    n->schedSlot_ = -1;
  }
  dirty_ = false;
}

}  // namespace engine
