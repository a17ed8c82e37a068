#pragma once
// The platform bridge: the game's one door to the device. The wall clock and
// the persistent countdowns; the host's services (device id, exit dialog,
// share sheet) through the host interface (host/api); a few store wrappers;
// the audio muted and restored around full-screen ads; the rating and support
// links; and the start-up steps it forwards to the ad mediator.
//
// One instance, created on first use by getInstance() and kept for the life of
// the process; it is a counted engine object only to be one, is never added to
// a scene and holds no data. Every operation is static and runs on the game
// thread.
//
// Host callbacks. init() registers the bridge's handlers of the host's
// saveShareCallback, volumeOff and volumeOn (host/api/HostCallbacks.h): they
// arrive on any thread and are applied on the game thread. The launch creates
// the instance before the first frame, so no such callback is dropped.
//
// The ad mediator. setPackageName, initSDKBox, loadSDKBox and AdShowTimeChack
// forward to the mediator (ads/), which itself uses the bridge; so the bridge
// does not include it. The mediator (or the launch) hands its steps over with
// setAdHooks() at start. A forwarder whose hook is not set does nothing and
// says so once in the log.
#include <functional>
#include <string>

#include "engine/core/Node.h"

class CommanBridge : public engine::Layer {
 public:
  static CommanBridge* getInstance();
  ~CommanBridge() override;
  // Registers the host callbacks' handlers; returns true.
  virtual bool init();

  // --- clock and countdowns ---
  // Milliseconds since the Unix epoch.
  static long long getCurrentTime();
  // hours:minutes:seconds, each at least two digits; hours are not wrapped.
  static std::string getSecondsToHoures(long ms);
  // Starts a countdown of `hours` (fractions included) and stores it. Hours
  // that are negative or not a number give a length of 0; the length is held
  // to the wall clock's range (the value may come from the game server).
  static void startTimer(float hours, long long& length, long long& end, const std::string& lengthKey,
                         const std::string& endKey);
  static void stopTimer(long long& length, long long& end, const std::string& lengthKey,
                        const std::string& endKey);
  static void stopRewardAdTimer();
  static void stopSpinTimer();

  // --- device services ---
  // The host's device id; "" when the host has none.
  static std::string getUniqueID();
  // The host's exit confirmation.
  static void showExitDialog();
  // The host's busy indicator, then its share sheet for `text` (null: "").
  static void openShareSheet(const char* text);
  // Store wrappers; each write is flushed.
  static void SetBoolUserDefault(const std::string& key, bool value);
  static bool GetBoolUserDefault(const std::string& key);
  static void SetFloatUserDefault(const std::string& key, float value);
  // Music 0, effects 0.001 while a full-screen ad plays.
  static void volumeOff();
  // Each channel back to its volume when its switch is on; a channel whose
  // switch is off keeps its muted volume.
  static void volumeOn();
  // Saved games are not kept on the host: no effect.
  static void getSavedGameData();
  static void updateSavedGameData();

  // --- links ---
  // The game's store page; "isReviewCancle" := 1 when it opened.
  static void giveRate();
  // The support mail, or the game's store page when no mail can be written;
  // "isReviewCancle" := 1 when either opened.
  static void contactUs();
  // The studio's store page when online, else the host's no-connection notice.
  static void showMoreApps();

  // --- forwarded to the ad mediator ---
  struct AdHooks {
    std::function<void()> setPackageName;
    std::function<void()> initSDKBox;
    std::function<void()> loadSDKBox;
    std::function<void()> AdShowTimeChack;
  };
  // Replaces the hooks (empty ones: not connected).
  static void setAdHooks(AdHooks hooks);
  static void setPackageName();
  static void initSDKBox();
  static void loadSDKBox();
  // Interstitial pacing check, called by the home and play screens every frame.
  static void AdShowTimeChack();

  // The handlers of saveShareCallback, volumeOff and volumeOn, registered again
  // (tests that cleared the host's handlers).
  static void registerHostCallbacks();

 private:
  CommanBridge() = default;
};
