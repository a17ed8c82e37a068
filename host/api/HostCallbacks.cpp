/*
 * Carries calls from the host's threads to handlers on the game thread, and hands stored texts
 * back the other way. An entry point goes through deliver, which queues a call to apply; apply
 * counts it, picks the handler by the kind in kCallbacks and runs it or logs the drop. The slots
 * have no lock because handlers are set and run on the game thread. The answers are read directly
 * by the host, so they have a mutex and never touch the queue.
 */
#include "host/api/HostCallbacks.h"

#include <array>
#include <mutex>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace host {
namespace {

// callbackInfo indexes this table with the enum value, so each row must stand at its Callback's
// position. The Argument decides which handler of a Slot can be set and which one apply looks for.
const CallbackInfo kCallbacks[kCallbackCount] = {
    {Callback::rewardAdSuccessCallback, "rewardAdSuccessCallback", "QWBoxActivity", Argument::None},
    {Callback::rewardAdFailedCallback, "rewardAdFailedCallback", "QWBoxActivity", Argument::None},
    {Callback::rewardAdClose, "rewardAdClose", "QWBoxActivity", Argument::None},
    {Callback::whenCloseFullAd, "whenCloseFullAd", "QWBoxActivity", Argument::None},
    {Callback::failedToLoadBanner, "failedToLoadBanner", "QWBoxActivity", Argument::None},
    {Callback::resetviewscale, "resetviewscale", "QWBoxActivity", Argument::Number},
    {Callback::resetviewscale1, "resetviewscale1", "QWBoxActivity", Argument::None},
    {Callback::initscale, "initscale", "QWBoxActivity", Argument::Text},
    {Callback::initscale1, "initscale1", "QWBoxActivity", Argument::Text},
    {Callback::volumeOff, "volumeOff", "QWBoxActivity", Argument::None},
    {Callback::volumeOn, "volumeOn", "QWBoxActivity", Argument::None},
    {Callback::saveShareCallback, "saveShareCallback", "AppActivity", Argument::None},
};

// Game thread only: the handlers and the counts.
struct Slot {
  // At most one of the three is filled: each setter refuses a callback whose table entry names
  // another kind.
  std::function<void()> plain;
  std::function<void(float)> number;
  std::function<void(const std::string&)> text;
  uint64_t applied = 0;
};
std::array<Slot, kCallbackCount> g_slots;

// Any thread: the answers, behind their lock.
std::mutex g_answerMutex;
// Indexed by Answer; one that has not been set reads as an empty text.
std::string g_answers[2];

Slot& slot(Callback c) { return g_slots[static_cast<size_t>(c)]; }

// On the game thread: the handler, or one log line per callback.
void apply(Callback c, float number, const std::string& text) {
  MG_ASSERT(engine::isGameThread(), "a host callback applied off the game thread");
  Slot& s = slot(c);
  // Counted before the handler is looked up and run, so a handler that asks for appliedCount
  // already sees its own call.
  ++s.applied;
  const CallbackInfo& info = callbackInfo(c);
  // A copy runs, so that a handler may replace itself.
  switch (info.argument) {
    case Argument::None:
      // The return skips the log line at the end, which is reached only when the handler of the
      // callback's kind is empty.
      if (auto fn = s.plain) return fn();
      break;
    case Argument::Number:
      if (auto fn = s.number) return fn(number);
      break;
    case Argument::Text:
      if (auto fn = s.text) return fn(text);
      break;
  }
  // The name is part of the key, so one callback's line does not use up another's.
  engine::logOnce(std::string("host.callback.") + info.name, "host: %s.%s has no handler yet; dropped",
                  info.activity, info.name);
}

bool registrationAllowed(Callback c, Argument expected) {
  MG_ASSERT(engine::isGameThread(), "a host callback handler registered off the game thread");
  MG_ASSERT(callbackInfo(c).argument == expected, "a host callback handler of the wrong kind");
  // The test is repeated as the result, so a mismatch leaves the slot alone even where the
  // assertion lets execution go on.
  return callbackInfo(c).argument == expected;
}

}  // namespace

const CallbackInfo& callbackInfo(Callback c) { return kCallbacks[static_cast<int>(c)]; }
const CallbackInfo* callbackTable() { return kCallbacks; }

// Shared by all the entry points. Those without an argument pass the defaults, which apply ignores
// for their kind.
void deliver(Callback c, float number, const std::string& text) {
  // The text is copied into the queued call: the caller's buffer (a JNI string)
  // is gone by the time the game thread runs it.
  engine::postToMainThread([c, number, text] { apply(c, number, text); });
}

void rewardAdSuccessCallback() { deliver(Callback::rewardAdSuccessCallback); }
void rewardAdFailedCallback() { deliver(Callback::rewardAdFailedCallback); }
void rewardAdClose() { deliver(Callback::rewardAdClose); }
void whenCloseFullAd() { deliver(Callback::whenCloseFullAd); }
void failedToLoadBanner() { deliver(Callback::failedToLoadBanner); }
void resetviewscale(float bannerHeight) { deliver(Callback::resetviewscale, bannerHeight); }
void resetviewscale1() { deliver(Callback::resetviewscale1); }
void initscale(const std::string& packageName) { deliver(Callback::initscale, 0.0f, packageName); }
void initscale1(const std::string& appLovinId) { deliver(Callback::initscale1, 0.0f, appLovinId); }
void volumeOff() { deliver(Callback::volumeOff); }
void volumeOn() { deliver(Callback::volumeOn); }
void saveShareCallback() { deliver(Callback::saveShareCallback); }

std::string initScaleVal() {
  std::lock_guard<std::mutex> lock(g_answerMutex);
  // The returned copy is made before the lock is released, so a setAnswer on another thread cannot
  // change the text halfway through.
  return g_answers[static_cast<int>(Answer::AppLovinSdkKey)];
}

std::string initStartApp() {
  std::lock_guard<std::mutex> lock(g_answerMutex);
  return g_answers[static_cast<int>(Answer::StartAppId)];
}

void setAnswer(Answer a, const std::string& value) {
  std::lock_guard<std::mutex> lock(g_answerMutex);
  g_answers[static_cast<int>(a)] = value;
}

void setHandler(Callback c, std::function<void()> handler) {
  if (registrationAllowed(c, Argument::None)) slot(c).plain = std::move(handler);
}

void setNumberHandler(Callback c, std::function<void(float)> handler) {
  if (registrationAllowed(c, Argument::Number)) slot(c).number = std::move(handler);
}

void setTextHandler(Callback c, std::function<void(const std::string&)> handler) {
  if (registrationAllowed(c, Argument::Text)) slot(c).text = std::move(handler);
}

bool hasHandler(Callback c) {
  const Slot& s = slot(c);
  return s.plain || s.number || s.text;
}

void clearHandlers() {
  MG_ASSERT(engine::isGameThread(), "host::clearHandlers off the game thread");
  // A fresh Slot drops the handlers and the count together; the answers are left as they are.
  for (Slot& s : g_slots) s = Slot();
}

uint64_t appliedCount(Callback c) { return slot(c).applied; }

}  // namespace host
