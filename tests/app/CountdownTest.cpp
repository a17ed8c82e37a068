/*
 * Follows the game's countdowns from their text form through start, stop and relaunch. A start
 * writes the length and the end time in milliseconds to the caller's variables and, as decimal
 * strings, to the store under two keys. At the next launch the load reads them back and settles by
 * the clock whether each has ended. The manual clock stands still during a test, so end times can
 * be compared exactly.
 */
#include <limits>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "home/rules/Countdown.h"

namespace {

// Whole seconds are cut, not rounded: 59999 ms shows 59 s. Hours may pass two digits, as 360000000
// / 3600000 = 100, and a negative time shows as zero.
TEST(Countdown, FormatsHoursMinutesSeconds) {
  const struct {
    long ms;
    const char* text;
  } cases[] = {{3723000, "01:02:03"}, {0, "00:00:00"}, {360000000, "100:00:00"},
               {59999, "00:00:59"},   {3599999, "00:59:59"}, {-5000, "00:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(CommanBridge::getSecondsToHoures(c.ms), c.text) << c.ms;
}

class Timers : public apptest::AppFixture {};

TEST_F(Timers, StartTimerStoresLengthAndEnd) {
  const struct {
    float hours;
    long long length;
  } cases[] = {{5.0f / 60.0f, 300000}, {1.0f, 3600000}, {60.0f / 60.0f, 3600000}, {0.0f, 0}};
  for (const auto& c : cases) {
    // Starting from -1 lets the zero-hour row prove that the length was really written; a 0 here
    // would pass untouched.
    long long length = -1, end = -1;
    const long long now = CommanBridge::getCurrentTime();
    CommanBridge::startTimer(c.hours, length, end, "lenKey", "endKey");
    EXPECT_EQ(length, c.length) << c.hours;
    EXPECT_EQ(end, now + c.length);
    EXPECT_EQ(store::getString("lenKey"), std::to_string(c.length));
    EXPECT_EQ(store::getString("endKey"), std::to_string(now + c.length));
  }
}

// A stopped timer reads back as "0" from the store, and the checks cover both the variables in
// memory and the stored keys.
TEST_F(Timers, StopTimersClearKeys) {
  CommanBridge::startTimer(1.0f, nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds",
                           "nextRewardAdTime");
  CommanBridge::stopRewardAdTimer();
  EXPECT_EQ(nextRewardAdSeconds, 0);
  EXPECT_EQ(store::getString("nextRewardAdTime"), "0");

  // Raised first, so the check after the stop cannot pass on a flag that was never set.
  isSpinTimerStart = true;
  CommanBridge::startTimer(1.0f, nextSpinSeconds, nextSpinTime, "nextSpinSeconds", "nextSpinTime");
  CommanBridge::stopSpinTimer();
  EXPECT_FALSE(isSpinTimerStart);
  EXPECT_EQ(store::getString("nextSpinSeconds"), "0");
  EXPECT_EQ(store::getString("nextSpinTime"), "0");
}

// Negative hours and NaN become 0, while infinity and 3.4e38 are held to kMaxMs. Converting a
// float beyond the integer's range is undefined in C++, so the bounds have to apply before the
// cast. The end time adds the current time on top, and that sum must still fit.
TEST_F(Timers, StartTimerHoldsOutOfRangeHoursToTheClock) {
  const struct {
    float hours;
    long long length;
  } cases[] = {{-1.0f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), engine::Clock::kMaxMs},
               {3.4e38f, engine::Clock::kMaxMs},
               {-std::numeric_limits<float>::infinity(), 0}};
  for (const auto& c : cases) {
    long long length = -1, end = -1;
    CommanBridge::startTimer(c.hours, length, end, "lenKey", "endKey");
    EXPECT_EQ(length, c.length) << c.hours;
    EXPECT_EQ(end, CommanBridge::getCurrentTime() + c.length);
  }
}

// Every countdown of the game started in one run, the clock moved between
// two runs: forward a day (each has ended at the next launch), back a year
// or to 0 (each still runs and the home screen's reading of it shows its whole
// length, not more).
TEST_F(Timers, CountdownsAcrossAClockMovedBetweenTwoRuns) {
  // Points at the game's globals, so one loop can start each countdown, and after the relaunch
  // read what the load put into the same variables.
  struct Countdown {
    const char* name;
    float hours;
    long long* length;
    long long* end;
    bool* flag;
    const char *lengthKey, *endKey, *flagKey;
  };
  const Countdown countdowns[] = {
      {"free coins", 5.0f / 60.0f, &nextRewardAdSeconds, &nextRewardAdTime, &isRewordEnable,
       "nextRewardAdSeconds", "nextRewardAdTime", "isRewordEnable"},
      {"mini spin", 60.0f / 60.0f, &nextMiniSpinSeconds, &nextMiniSpinTime, &isMiniSpinEnable,
       "nextMiniSpinSeconds", "nextMiniSpinTime", "isMiniSpinEnable"},
      {"loading-screen offer", 1.0f, &nextRewardAdShowSeconds, &nextRewardAdShowTime, &isRewordShowEnable,
       "nextRewardAdShowSeconds", "nextRewardAdShowTime", "isRewordShowEnable"},
  };
  const long long start = engine::Clock::nowMs();
  const struct {
    const char* label;
    long long now;
    bool ended;
  } moves[] = {
      {"forward 24 h", start + 86400000LL, true},
      {"back a year", start - 365LL * 86400000LL, false},
      {"to 0", 0, false},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.label);
    // The store still holds the previous move's countdowns at this point; the starts below
    // overwrite them. The clock goes back to the common start first, so each move begins from the
    // same time.
    relaunchProcess();
    engine::Clock::setManual(start);
    AppDelegate::UserDefaultLoad();
    for (const Countdown& c : countdowns) {
      CommanBridge::startTimer(c.hours, *c.length, *c.end, c.lengthKey, c.endKey);
      *c.flag = false;
      // False marks a countdown as running. It is stored as well, because the relaunch wipes the
      // global.
      store::setBool(c.flagKey, false);
    }
    relaunchProcess();
    // The clock has to move before the load, which judges the stored end times against it.
    engine::Clock::setManual(m.now);
    AppDelegate::UserDefaultLoad();
    const long long now = CommanBridge::getCurrentTime();
    for (const Countdown& c : countdowns) {
      SCOPED_TRACE(c.name);
      // 5/60 as a float lies slightly above the true value, so the product is about 300000.009 and
      // the cast cuts it to 300000.
      const long long wanted = static_cast<long long>(c.hours * 3600000.0);
      if (m.ended) {
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(*c.length, 0);
        EXPECT_EQ(store::getString(c.endKey), "0");
      } else {
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(*c.length, wanted);
      }
      // After the year back, the end stored by the first run lies 8761 hours ahead for an
      // hour-long countdown, yet the reading must stay at one hour.
      const long long shown = home::ReadCountdown(*c.flag, *c.length, *c.end, now).remainingMs;
      EXPECT_GE(shown, 0);
      EXPECT_LE(shown, wanted);
      EXPECT_EQ(shown, m.ended ? 0 : wanted);
      EXPECT_EQ(CommanBridge::getSecondsToHoures(static_cast<long>(shown)),
                m.ended ? "00:00:00" : CommanBridge::getSecondsToHoures(static_cast<long>(wanted)));
    }
  }
}

}  // namespace
