#pragma once
// A thread-safe queue of work for the game's main thread. Any thread may post;
// the director drains it at the start of every frame (Director::runOnMainThread
// posts here too).
#include <functional>

namespace engine {

void postToMainThread(std::function<void()> fn);
// Runs everything posted so far, in order; work posted while draining waits for
// the next drain. Returns the number of functions run.
int drainMainThreadQueue();
// Drops everything queued without running it (director reset in tests).
void discardMainThreadQueue();
// True on the game's main thread: the thread that started the process.
bool isGameThread();

}  // namespace engine
