#pragma once
// Per-frame updates and timed calls of nodes, keyed by name per node.
// Use the Node methods (scheduleUpdate, schedule, scheduleOnce, unschedule,
// isScheduled); this class is the engine side the director ticks.
//
// Timing: time is kept in double. A call due at time t runs in the frame whose
// end time is >= t (a large step runs a repeating call several times, each with
// dt = its interval). A timer or update scheduled during a frame starts counting
// with the next frame. Nodes that are not running (e.g. in a scene pushed under
// another) or are paused do not advance.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

struct Timer {
  std::string key;
  std::function<void(float)> fn;
  double interval = 0;
  double delay = 0;
  double elapsed = 0;
  unsigned repeat = 0;  // extra runs after the first; kRepeatForever
  unsigned executed = 0;
  uint64_t bornFrame = 0;
  bool cancelled = false;
};

class Scheduler {
 public:
  // Tolerance for "time reached" comparisons (absorbs rounding of summed steps).
  static constexpr double kEpsilon = 1e-7;

  void update(float dt, uint64_t frame);
  // Drops every timer and update of every node.
  void clear();

  // Engine side of the Node methods.
  void scheduleUpdate(Node* n);
  void unscheduleUpdate(Node* n);
  void schedule(Node* n, std::function<void(float)> fn, const std::string& key, float interval,
                unsigned repeat, float delay);
  void unschedule(Node* n, const std::string& key);
  void unscheduleAll(Node* n);
  bool isScheduled(const Node* n, const std::string& key) const;

  uint64_t currentFrame() const { return frame_; }
  void setCurrentFrame(uint64_t f) { frame_ = f; }

 private:
  void registerNode(Node* n);
  void unregisterNode(Node* n);
  void compactNode(Node* n);
  void compact();

  std::vector<Node*> nodes_;
  bool dirty_ = false;
  uint64_t frame_ = 0;
};

}  // namespace engine
