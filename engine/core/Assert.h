#pragma once
// Assertions for our own bugs: a call that breaks a rule of our own code (a null
// scene pushed, an action already running on another node started again, a
// listener registered twice, a counted object released off the game thread).
// Never for bad outside data (files, the store, the server, the player's input):
// that is logged and handled where it is read.
//
//   MG_ASSERT(cond, "what went wrong");
//   ...the safe way out that follows (log and return, ignore the call)
//
// Test builds (sanitizers or Debug: MG_ASSERTIONS_ABORT): a failed assertion
// prints "file:line: assertion failed: cond: message" on stderr and aborts, so
// the test that hit it fails at the place of the bug. Release builds: the same
// line goes to the log once per place, and the code goes on with the handling
// that follows the assertion. The condition is evaluated in both.
namespace engine {

void assertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#define MG_ASSERT(cond, message) \
  ((cond) ? static_cast<void>(0) : ::engine::assertionFailed(#cond, message, __FILE__, __LINE__))
