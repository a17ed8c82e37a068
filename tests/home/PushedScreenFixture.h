#pragma once
// The screens the home screen pushes (the daily wheel, the settings panel),
// on the home screen's fixture: pushed over a plain stand-in scene, or over
// the real home screen with open().
#include <string>
#include <vector>

#include "HomeTestSupport.h"
#include "engine/platform/Settings.h"
#include "tests/support/FixedStep.h"

namespace hometest {

// Milliseconds of a local date and time.
inline long long LocalMs(int year, int month, int day, int hour = 12, int minute = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t)) * 1000LL;
}

class PushedScreenFixture : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    engine::Clock::setManual(LocalMs(2026, 12, 22));
    // The wheel's title and reward popup animations (batch 4 of the splash).
    for (const auto& sheet : resources::sheetBatch(4)) spritecache->addSpriteFramesWithFile(sheet);
    auto below = engine::Scene::create();
    below->setName("MainScreen");
    Director::getInstance()->runWithScene(below);
    frame();
  }
  void TearDown() override {
    HomeFixture::TearDown();
    engine::Settings::getInstance().reset();
  }

  template <class Screen>
  static Screen* push(engine::RefPtr<engine::Scene> scene) {
    return mgtest::PushScreen<Screen>(scene);
  }
  void frame() { advance(1.0 / 60); }
  static size_t scenes() { return Director::getInstance()->getSceneCount(); }
  // Links handed to the device's opener, in order.
  std::vector<std::string> openedLinks() const {
    std::vector<std::string> lines;
    std::string all = links(), line;
    for (char c : all) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return lines;
  }
};

}  // namespace hometest
