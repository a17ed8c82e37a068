#pragma once
// The host's calls into the game: every native callback of the Android
// activities as a function of its own, and the handlers that the game modules
// owning the effects register (the ad mediator its ad callbacks, the platform
// bridge the volume and share callbacks). The host never includes the game's
// modules; the game never includes a host.
//
// Threads. The entry points (rewardAdSuccessCallback() ... saveShareCallback())
// may be called from any thread, at any time, the game's own included. Each
// hands the call with its argument to the game thread through the main-thread
// queue (engine::postToMainThread, drained at the start of the director's next
// frame, also while the animation is stopped) and returns at once. There the
// handler registered for the callback runs, so no game state is written off
// the game thread and the handlers take no lock. Calls are applied in the
// order they were queued; a call with no handler is logged once per callback
// and dropped. Queued calls that never reach a frame (the director is reset)
// are dropped.
//
// Answers. initScaleVal() and initStartApp() return a text to the host at once
// on its own thread, so they read values set at start (setAnswer), guarded by
// a lock, and run no game code. They are secrets of the build: never logged.
//
// Registration (setHandler, setNumberHandler, setTextHandler, clearHandlers)
// happens on the game thread; an empty function removes a handler.
#include <cstdint>
#include <functional>
#include <string>

namespace host {

enum class Callback {
  rewardAdSuccessCallback,
  rewardAdFailedCallback,
  rewardAdClose,
  whenCloseFullAd,
  failedToLoadBanner,
  resetviewscale,   // the banner's height in screen pixels
  resetviewscale1,
  initscale,        // the package name
  initscale1,       // the AppLovin id
  volumeOff,
  volumeOn,
  saveShareCallback,
};
constexpr int kCallbackCount = 12;

// What a callback carries.
enum class Argument { None, Number, Text };

struct CallbackInfo {
  Callback callback;
  const char* name;      // the native method's name
  const char* activity;  // the activity that declares it ("AppActivity" also has volumeOff/On)
  Argument argument;
};
const CallbackInfo& callbackInfo(Callback c);
const CallbackInfo* callbackTable();  // kCallbackCount entries, in the order of Callback

// --- entry points: any thread ---
void rewardAdSuccessCallback();
void rewardAdFailedCallback();
void rewardAdClose();
void whenCloseFullAd();
void failedToLoadBanner();
void resetviewscale(float bannerHeight);
void resetviewscale1();
void initscale(const std::string& packageName);
void initscale1(const std::string& appLovinId);
void volumeOff();
void volumeOn();
void saveShareCallback();
// The same by table entry; `number` and `text` are used as the callback's
// argument says.
void deliver(Callback c, float number = 0.0f, const std::string& text = std::string());

// --- answers: any thread ---
enum class Answer { AppLovinSdkKey, StartAppId };
std::string initScaleVal();  // the AppLovin SDK key
std::string initStartApp();  // the StartApp application id
void setAnswer(Answer a, const std::string& value);

// --- handlers: game thread ---
void setHandler(Callback c, std::function<void()> handler);                     // Argument::None
void setNumberHandler(Callback c, std::function<void(float)> handler);          // Argument::Number
void setTextHandler(Callback c, std::function<void(const std::string&)> handler);  // Argument::Text
bool hasHandler(Callback c);
// Every handler removed and the counts below set to 0 (tests).
void clearHandlers();
// How many calls of `c` have been applied on the game thread so far, handled
// or dropped (diagnostics and tests).
uint64_t appliedCount(Callback c);

}  // namespace host
