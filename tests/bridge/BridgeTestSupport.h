#pragma once
// A fresh store, a recording host with the bridge's handlers registered, a
// captured log, and an opener program that records the links it is given and
// refuses the schemes it is told to (as xdg-open does without a mail
// application).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "bridge/CommanBridge.h"
#include "bridge/LinkSettings.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "host/api/HostCallbacks.h"
#include "host/testing/RecordingHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDir.h"

namespace bridgetest {

class BridgeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::UserDefault::setStorePath(dir_.file("store.sqlite"));
    ResetGameState();
    LinkSettings::declare();
    engine::Settings::getInstance().reset();
    host::clearHandlers();
    CommanBridge::registerHostCallbacks();
    host_ = &host::RecordingHost::install();
    const std::string script = dir_.write(
        "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + dir_.file("links.txt") +
                         "'\nif grep -qx \"${1%%:*}\" '" + dir_.file("refuse.txt") +
                         "' 2>/dev/null; then exit 3; fi\nexit 0\n");
    ::chmod(script.c_str(), 0755);
    engine::Device::setOpener(script);
  }
  void TearDown() override {
    engine::Device::setOpener("");
    host::installHost(nullptr);
    host::clearHandlers();
    engine::Settings::getInstance().reset();
    engine::UserDefault::reset();
    engine::Director::getInstance()->reset();
  }
  static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }
  // Schemes ("mailto", "https") the opener fails on.
  void refuse(const std::vector<std::string>& schemes) {
    std::string text;
    for (const auto& s : schemes) text += s + "\n";
    dir_.write("refuse.txt", text);
  }
  // Every link given to the opener so far, opened or refused.
  std::vector<std::string> links() const {
    std::ifstream in(dir_.file("links.txt"));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  void clearLinks() { dir_.write("links.txt", ""); }

  mgtest::ScratchDir dir_{"bridge"};
  mgtest::LogCapture logs_;
  host::RecordingHost* host_ = nullptr;
};

}  // namespace bridgetest
