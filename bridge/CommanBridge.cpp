#include "bridge/CommanBridge.h"

#include <cinttypes>
#include <cstdio>

#include "app/GameState.h"
#include "app/Store.h"
#include "engine/platform/Clock.h"

CommanBridge* CommanBridge::getInstance() {
  static CommanBridge* instance = new CommanBridge();
  return instance;
}

long long CommanBridge::getCurrentTime() { return engine::Clock::nowMs(); }

std::string CommanBridge::getSecondsToHoures(long ms) {
  // A countdown that has just run out is shown as zero rather than negative.
  if (ms < 0) ms = 0;
  long hours = ms / 3600000L;
  long s = (ms / 1000L) % 3600L;
  long minutes = s / 60L;
  long seconds = s % 60L;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2ld:%.2ld:%.2ld", hours, minutes, seconds);
  return buf;
}

namespace {
std::string decimal(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}
}  // namespace

void CommanBridge::startTimer(float hours, long long& length, long long& end,
                              const std::string& lengthKey, const std::string& endKey) {
  length = static_cast<long long>(static_cast<double>(hours) * 3600000.0);
  end = getCurrentTime() + length;
  store::setString(lengthKey, decimal(length));
  store::setString(endKey, decimal(end));
}

void CommanBridge::stopTimer(long long& length, long long& end, const std::string& lengthKey,
                             const std::string& endKey) {
  length = 0;
  end = 0;
  store::setString(lengthKey, decimal(0));
  store::setString(endKey, decimal(0));
}

void CommanBridge::stopRewardAdTimer() {
  stopTimer(nextRewardAdSeconds, nextRewardAdTime, "nextRewardAdSeconds", "nextRewardAdTime");
}

void CommanBridge::stopSpinTimer() {
  isSpinTimerStart = false;
  stopTimer(nextSpinSeconds, nextSpinTime, "nextSpinSeconds", "nextSpinTime");
}

void CommanBridge::AdShowTimeChack() {
  // The ad mediator takes this over when it exists.
}
