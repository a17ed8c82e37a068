// The device services bridge: host calls through the host interface, the
// host's callbacks on the game thread, the store wrappers and the ad hooks.
#include <gtest/gtest.h>

#include <thread>

#include "BridgeTestSupport.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "host/api/HostCallbacks.h"

namespace {

using bridgetest::BridgeFixture;

// Drives the bridge in both directions between game and host. Static calls on CommanBridge reach
// the recording host, whose list of call names is compared with the expected one; callbacks raised
// through the host namespace show their effect once frame() has run the director's main loop. The
// fixture's SetUp resets the game state, points the store at a scratch file and registers the
// handlers before each test, so a test that replaces the host or the ad hooks has to put them
// right itself.
TEST_F(BridgeFixture, OneInstanceThatTakesTheHostsCallbacks) {
  CommanBridge* a = CommanBridge::getInstance();
  EXPECT_EQ(a, CommanBridge::getInstance());
  EXPECT_TRUE(a->init());
  for (host::Callback c : {host::Callback::saveShareCallback, host::Callback::volumeOff, host::Callback::volumeOn})
    EXPECT_TRUE(host::hasHandler(c)) << host::callbackInfo(c).name;
  EXPECT_FALSE(host::hasHandler(host::Callback::rewardAdClose)) << "the ad mediator's, not the bridge's";
}

// An ad opens (volumeOff) and closes (volumeOn) with the music and sound
// switches in every combination; the callbacks come from the ad's thread.
TEST_F(BridgeFixture, VolumeCallbacksFollowTheSwitches) {
  const struct {
    bool music, sound;
    float musicAfter, effectsAfter;
  } cases[] = {
      {true, true, 0.3f, 0.5f},
      {false, true, 0.0f, 0.5f},
      {true, false, 0.3f, 0.001f},
      {false, false, 0.0f, 0.001f},
  };
  auto& audio = engine::AudioEngine::getInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " sound " << c.sound);
    isMusicOn = c.music;
    isSoundOn = c.sound;
    // The starting levels match the switches, so volumeOn has to bring back what was there before
    // the ad. With music off the level starts at 0 and must still be 0 afterwards: a closing ad
    // may not turn on music the player switched off.
    audio.setBackgroundMusicVolume(c.music ? 0.3f : 0.0f);
    audio.setEffectsVolume(c.sound ? 0.5f : 0.001f);
    // The join makes sure the callback has been raised before frame() runs, so one frame is enough
    // to see its effect.
    std::thread([] { host::volumeOff(); }).join();
    frame();
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.001f);
    std::thread([] { host::volumeOn(); }).join();
    frame();
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.musicAfter);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.effectsAfter);
  }
}

TEST_F(BridgeFixture, TheShareSheetClosingClearsTheFlagOnTheGameThread) {
  // Set by hand, because the test needs the flag up before the callback can be seen to clear it.
  isShareRunning = true;
  CommanBridge::openShareSheet("https://example/store");
  EXPECT_EQ(host_->callNames(),
            (std::vector<std::string>{"showLoadingBar", "sharePhoto(https://example/store)"}));
  std::thread([] { host::saveShareCallback(); }).join();
  EXPECT_TRUE(isShareRunning) << "not before the next frame";
  frame();
  EXPECT_FALSE(isShareRunning);

  host_->clear();
  // A null link still opens the sheet; the host receives an empty argument.
  CommanBridge::openShareSheet(nullptr);
  EXPECT_EQ(host_->callNames(), (std::vector<std::string>{"showLoadingBar", "sharePhoto()"}));
}

TEST_F(BridgeFixture, DeviceIdAndExitDialogComeFromTheHost) {
  host_->setUniqueID("device-42");
  EXPECT_EQ(CommanBridge::getUniqueID(), "device-42");
  host_->setMissing(host::Method::getUniqueID);
  EXPECT_EQ(CommanBridge::getUniqueID(), "");
  // With no host at all the id is empty too, the same answer as from a host that lacks the method.
  host::installHost(nullptr);
  EXPECT_EQ(CommanBridge::getUniqueID(), "");

  // The line above took the recording host away, so a new one is installed and host_ is pointed at
  // it before the dialog calls are checked.
  host_ = &host::RecordingHost::install();
  CommanBridge::showExitDialog();
  host_->setMissing(host::Method::showExitPop);
  CommanBridge::showExitDialog();  // a host without it: nothing happens
  EXPECT_EQ(host_->callNames(), (std::vector<std::string>{"showExitPop", "showExitPop"}));
  // A call to a missing method is recorded as well, with found false. That is why the list above
  // has two entries and index 1 is the call that did nothing.
  EXPECT_FALSE(host_->calls()[1].found);
}

TEST_F(BridgeFixture, StoreWrappersWriteThrough) {
  CommanBridge::SetBoolUserDefault("isMusicOn", true);
  CommanBridge::SetFloatUserDefault("AdScaleRatio", 0.907f);
  engine::UserDefault::reset();  // a write that was not flushed would be gone now
  EXPECT_TRUE(CommanBridge::GetBoolUserDefault("isMusicOn"));
  EXPECT_FALSE(CommanBridge::GetBoolUserDefault("neverWritten"));
  // Read through store:: instead of the wrapper, to show that both use the same key.
  EXPECT_FLOAT_EQ(store::getFloat("AdScaleRatio"), 0.907f);
  CommanBridge::getSavedGameData();
  CommanBridge::updateSavedGameData();
  EXPECT_TRUE(host_->calls().empty());
}

TEST_F(BridgeFixture, AdStepsGoToTheHooksOrAreSkipped) {
  std::vector<std::string> ran;
  CommanBridge::setAdHooks({});
  CommanBridge::setPackageName();
  CommanBridge::AdShowTimeChack();
  CommanBridge::AdShowTimeChack();
  // Two skipped calls leave a single line in the log, so a step that is called often does not
  // flood it.
  EXPECT_EQ(logs_.count("no ad mediator connected; AdShowTimeChack skipped"), 1);

  // The hooks are given by position, and each records its own name; two of them swapped would
  // change the order in ran.
  CommanBridge::setAdHooks({[&] { ran.push_back("setPackageName"); }, [&] { ran.push_back("initSDKBox"); },
                            [&] { ran.push_back("loadSDKBox"); }, [&] { ran.push_back("AdShowTimeChack"); }});
  CommanBridge::setPackageName();
  CommanBridge::initSDKBox();
  CommanBridge::loadSDKBox();
  CommanBridge::AdShowTimeChack();
  EXPECT_EQ(ran, (std::vector<std::string>{"setPackageName", "initSDKBox", "loadSDKBox", "AdShowTimeChack"}));
  // The hooks hold a reference to ran, and TearDown does not remove them, so they must go before
  // ran does.
  CommanBridge::setAdHooks({});
}

}  // namespace
