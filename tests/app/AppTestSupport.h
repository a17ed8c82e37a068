#pragma once
// A fresh store and resource folder per test, a manual wall clock, and the
// game state reset to a new process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/GameState.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/ScratchDir.h"

namespace apptest {

// Milliseconds of a local date and time.
inline long long LocalMs(int year, int month, int day, int hour = 12) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t)) * 1000LL;
}

inline std::string QuestPlist(int quests) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Quest</key><dict>";
  for (int i = 0; i < quests; ++i) {
    s += "<key>Quest_" + std::to_string(i) + "</key><dict><key>String_4</key><string>10</string></dict>";
  }
  return s + "</dict></dict></plist>\n";
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    writeQuests(14);
    engine::FileUtils::getInstance().setSearchPaths({dir_});
    engine::UserDefault::setStorePath(dir_ + "/store.sqlite");
    engine::Clock::setManual(LocalMs(2026, 12, 22));
    ResetGameState();
    engine::resetLogOnce();
  }
  void TearDown() override {
    engine::UserDefault::reset();
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::setLogHook(nullptr);
  }
  void writeQuests(int n) {
    std::ofstream(dir_ + "/LevelInfo.plist") << QuestPlist(n);
  }
  // A new process on the same store: globals back to their initial values.
  void relaunchProcess() {
    engine::UserDefault::reset();
    ResetGameState();
  }
  mgtest::ScratchDir scratch_{"app"};
  std::string dir_;
};

}  // namespace apptest
