#include "AppTestSupport.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"

namespace {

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
    long long length = -1, end = -1;
    const long long now = CommanBridge::getCurrentTime();
    CommanBridge::startTimer(c.hours, length, end, "lenKey", "endKey");
    EXPECT_EQ(length, c.length) << c.hours;
    EXPECT_EQ(end, now + c.length);
    EXPECT_EQ(store::getString("lenKey"), std::to_string(c.length));
    EXPECT_EQ(store::getString("endKey"), std::to_string(now + c.length));
  }
}

TEST_F(Timers, StopTimersClearKeys) {
  CommanBridge::startTimer(1.0f, nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds",
                           "nextRewardAdTime");
  CommanBridge::stopRewardAdTimer();
  EXPECT_EQ(nextRewardAdSeconds, 0);
  EXPECT_EQ(store::getString("nextRewardAdTime"), "0");

  isSpinTimerStart = true;
  CommanBridge::startTimer(1.0f, nextSpinSeconds, nextSpinTime, "nextSpinSeconds", "nextSpinTime");
  CommanBridge::stopSpinTimer();
  EXPECT_FALSE(isSpinTimerStart);
  EXPECT_EQ(store::getString("nextSpinSeconds"), "0");
  EXPECT_EQ(store::getString("nextSpinTime"), "0");
}

}  // namespace
