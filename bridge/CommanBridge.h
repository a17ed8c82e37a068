#pragma once
// The platform bridge: the wall clock and the persistent countdowns.
#include <string>

class CommanBridge {
 public:
  static CommanBridge* getInstance();

  // Milliseconds since the Unix epoch.
  static long long getCurrentTime();
  // hours:minutes:seconds, each at least two digits; hours are not wrapped.
  static std::string getSecondsToHoures(long ms);
  // Starts a countdown of `hours` (fractions included) and stores it.
  static void startTimer(float hours, long long& length, long long& end, const std::string& lengthKey,
                         const std::string& endKey);
  static void stopTimer(long long& length, long long& end, const std::string& lengthKey,
                        const std::string& endKey);
  static void stopRewardAdTimer();
  static void stopSpinTimer();
  // Interstitial pacing check of the ad mediator (a no-op until the mediator exists).
  static void AdShowTimeChack();

 private:
  CommanBridge() = default;
};
