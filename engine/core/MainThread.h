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
// True on the game's main thread: the thread that started the process, or the
// one that adopted the role since.
bool isGameThread();
// Makes the calling thread the game's main thread. For a host that loads the
// game as a library and runs it on a thread of its own (the JNI entry point
// that starts the game calls it on the host's render thread).
void adoptGameThread();

}  // namespace engine
