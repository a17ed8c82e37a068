#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
// Set while the process starts, on its first thread (before main), or when a
// host adopts another thread.
std::atomic<std::thread::id> g_gameThread{std::this_thread::get_id()};
}  // namespace

bool isGameThread() {
  // Before this file's static initialisation has run, nothing can have left it.
  const std::thread::id game = g_gameThread.load(std::memory_order_acquire);
  return game == std::thread::id() || std::this_thread::get_id() == game;
}

void adoptGameThread() { g_gameThread.store(std::this_thread::get_id(), std::memory_order_release); }

void postToMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

int drainMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& fn : batch) fn();
  return static_cast<int>(batch.size());
}

void discardMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
}

}  // namespace engine
