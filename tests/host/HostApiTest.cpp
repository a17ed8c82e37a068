// The host interface and the callback side: names and descriptors, the hand-over
// of callbacks to the game thread, handlers, answers and the missing host.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "host/api/HostCallbacks.h"
#include "host/api/HostServices.h"
#include "host/testing/RecordingHost.h"
#include "tests/support/LogCapture.h"

namespace {

// Starts each test with no host and no handlers; a test that needs a host installs its own.
class HostApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    host::clearHandlers();
    host::installHost(nullptr);
  }
  // The handlers capture locals of the test body by reference, so they are dropped before another
  // frame could run them.
  void TearDown() override {
    host::clearHandlers();
    host::installHost(nullptr);
    engine::Director::getInstance()->reset();
  }
  static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }
  int logCount(const std::string& part) const { return logs_.count(part); }
  // A member, so that it is already listening when SetUp() runs and keeps the lines of the whole
  // test.
  mgtest::LogCapture logs_;
};

TEST_F(HostApiTest, MethodsHaveTheActivitysNamesAndDescriptors) {
  struct Row {
    host::Method method;
    const char* name;
    const char* descriptor;
  };
  // In the order of methodTable(), because the loop below compares by index: a new method needs
  // its row in the same place. JNI finds a method by name and descriptor together; "()Z" takes
  // nothing and returns a boolean, "(Ljava/lang/String;)V" takes a String and returns nothing.
  const Row rows[] = {
      {host::Method::getUniqueID, "getUniqueID", "()Ljava/lang/String;"},
      {host::Method::isConnected, "isConnected", "()Z"},
      {host::Method::showExitPop, "showExitPop", "()V"},
      {host::Method::showLoadingBar, "showLoadingBar", "()V"},
      {host::Method::sharePhoto, "sharePhoto", "(Ljava/lang/String;)V"},
      {host::Method::showNetworkErrorMessage, "showNetworkErrorMessage", "()V"},
      {host::Method::checkAPP, "checkAPP", "()V"},
      {host::Method::showAdmobInterstitial, "showAdmobInterstitial", "()Z"},
      {host::Method::showAdmobRewardAd, "showAdmobRewardAd", "()Z"},
      {host::Method::ShowAdmobBannerAdShow, "ShowAdmobBannerAdShow", "()V"},
      {host::Method::HideAdmobBannerAdShow, "HideAdmobBannerAdShow", "()V"},
  };
  // Has to stop the test, since the loop runs to kMethodCount and would read past the end of a
  // shorter rows.
  ASSERT_EQ(std::size(rows), size_t(host::kMethodCount));
  for (int i = 0; i < host::kMethodCount; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(host::methodTable()[i].method, rows[i].method);
    EXPECT_STREQ(host::methodInfo(rows[i].method).name, rows[i].name);
    EXPECT_STREQ(host::methodInfo(rows[i].method).descriptor, rows[i].descriptor);
  }
  for (int i = 0; i < host::kCallbackCount; ++i) {
    // A callback's place in the table equals its enum value, which lets code turn an index
    // straight into a Callback.
    EXPECT_EQ(int(host::callbackTable()[i].callback), i) << host::callbackTable()[i].name;
  }
  EXPECT_EQ(host::callbackInfo(host::Callback::resetviewscale).argument, host::Argument::Number);
  EXPECT_EQ(host::callbackInfo(host::Callback::initscale1).argument, host::Argument::Text);
  EXPECT_STREQ(host::callbackInfo(host::Callback::saveShareCallback).activity, "AppActivity");
}

// Methods with an answer give nullopt, which differs from an answer of false; those without one
// return false for "not found". showExitPop is called twice to show that its message is logged
// only the first time.
TEST_F(HostApiTest, WithoutAHostEveryMethodIsMissingAndLoggedOnce) {
  host::HostServices& h = host::hostServices();
  EXPECT_FALSE(host::hasHost());
  EXPECT_EQ(h.getUniqueID(), std::nullopt);
  EXPECT_EQ(h.isConnected(), std::nullopt);
  EXPECT_EQ(h.showAdmobInterstitial(), std::nullopt);
  EXPECT_EQ(h.showAdmobRewardAd(), std::nullopt);
  EXPECT_FALSE(h.showExitPop());
  EXPECT_FALSE(h.sharePhoto("x"));
  EXPECT_FALSE(h.ShowAdmobBannerAdShow());
  EXPECT_FALSE(h.showExitPop());
  EXPECT_EQ(logCount("showExitPop skipped"), 1);

  host::RecordingHost& rec = host::RecordingHost::install();
  EXPECT_TRUE(host::hasHost());
  EXPECT_EQ(&host::hostServices(), &rec);
}

TEST_F(HostApiTest, RecordingHostRecordsCallsAndLacksTheMethodsItIsTold) {
  host::RecordingHost& rec = host::RecordingHost::install();
  rec.setUniqueID("abc");
  rec.setMissing(host::Method::isConnected);
  rec.setMissing(host::Method::showLoadingBar);
  host::HostServices& h = host::hostServices();
  EXPECT_EQ(h.getUniqueID(), std::optional<std::string>("abc"));
  EXPECT_EQ(h.isConnected(), std::nullopt);
  EXPECT_FALSE(h.showLoadingBar());
  EXPECT_TRUE(h.sharePhoto("hello"));
  // A call to a missing method is recorded as well, only with found set to false: entry 1 is
  // isConnected, entry 3 is sharePhoto.
  EXPECT_EQ(rec.callNames(),
            (std::vector<std::string>{"getUniqueID", "isConnected", "showLoadingBar", "sharePhoto(hello)"}));
  EXPECT_FALSE(rec.calls()[1].found);
  EXPECT_TRUE(rec.calls()[3].found);
}

// The calls wait in a queue until the game thread runs a frame, and keep the order in which they
// were made.
TEST_F(HostApiTest, ACallbackFromAnotherThreadRunsOnTheGameThreadAtTheNextFrame) {
  std::vector<float> heights;
  std::vector<std::string> names;
  bool onGameThread = true;
  host::setNumberHandler(host::Callback::resetviewscale, [&](float h) {
    onGameThread = onGameThread && engine::isGameThread();
    heights.push_back(h);
  });
  host::setTextHandler(host::Callback::initscale, [&](const std::string& s) {
    onGameThread = onGameThread && engine::isGameThread();
    names.push_back(s);
  });
  std::thread t([] {
    std::string name = "org.marigold.reels";
    host::resetviewscale(100.0f);
    host::initscale(name);
    // The handler must still see the first text, so the callback has to take its own copy before
    // it returns.
    name.assign("overwritten after the call");
    host::resetviewscale(50.0f);
  });
  // From here on the calls have been made, so the empty list below shows that waiting for a frame
  // holds them back, not a slow thread.
  t.join();
  EXPECT_TRUE(heights.empty()) << "applied before a frame";
  frame();
  EXPECT_EQ(heights, (std::vector<float>{100.0f, 50.0f}));
  EXPECT_EQ(names, (std::vector<std::string>{"org.marigold.reels"}));
  EXPECT_TRUE(onGameThread);
  EXPECT_EQ(host::appliedCount(host::Callback::resetviewscale), 2u);
}

TEST_F(HostApiTest, CallbacksArriveWhileTheAnimationIsStopped) {
  int n = 0;
  host::setHandler(host::Callback::volumeOn, [&] { ++n; });
  engine::Director::getInstance()->stopAnimation();
  host::volumeOn();
  frame();
  engine::Director::getInstance()->startAnimation();
  EXPECT_EQ(n, 1);
}

TEST_F(HostApiTest, ACallbackWithoutAHandlerIsLoggedOnceAndDropped) {
  host::rewardAdSuccessCallback();
  host::rewardAdSuccessCallback();
  host::whenCloseFullAd();
  frame();
  EXPECT_EQ(logCount("QWBoxActivity.rewardAdSuccessCallback has no handler"), 1);
  EXPECT_EQ(logCount("whenCloseFullAd has no handler"), 1);
  // Dropped callbacks count as applied too: the count says they reached the game thread, not that
  // a handler ran.
  EXPECT_EQ(host::appliedCount(host::Callback::rewardAdSuccessCallback), 2u);

  int n = 0;
  host::setHandler(host::Callback::rewardAdSuccessCallback, [&] { ++n; });
  host::rewardAdSuccessCallback();
  frame();
  // One, not three: the two calls dropped earlier are not played again once a handler is there.
  EXPECT_EQ(n, 1);
  host::setHandler(host::Callback::rewardAdSuccessCallback, nullptr);
  EXPECT_FALSE(host::hasHandler(host::Callback::rewardAdSuccessCallback));
}

// Ten threads at once, every kind of callback: all applied, in each thread's
// order, on the game thread only.
TEST_F(HostApiTest, TenThreadsAtOnceAreAllApplied) {
  constexpr int kThreads = 10, kRounds = 200;
  std::vector<int> seen(host::kCallbackCount, 0);
  // Starts at -1 so that round 0 passes the check for "last round plus one".
  std::vector<int> lastRound(kThreads, -1);
  bool ordered = true, onGameThread = true;
  for (int i = 0; i < host::kCallbackCount; ++i) {
    const auto c = host::Callback(i);
    // Takes i by value, since the handler outlives this turn of the loop. The counters need no
    // lock because the handlers are expected on the game thread only, which is checked here as
    // well.
    auto count = [&, i] {
      onGameThread = onGameThread && engine::isGameThread();
      ++seen[i];
    };
    switch (host::callbackInfo(c).argument) {
      case host::Argument::None: host::setHandler(c, count); break;
      case host::Argument::Number: host::setNumberHandler(c, [count](float) { count(); }); break;
      case host::Argument::Text:
        // "thread:round", checked for order per thread.
        host::setTextHandler(c, [&, count, c](const std::string& s) {
          count();
          // "3:17" gives thread 3 and round 17.
          const int t = std::stoi(s.substr(0, s.find(':'))), r = std::stoi(s.substr(s.find(':') + 1));
          // Only one callback is followed: a thread sends the same text to each text callback in a
          // round, so a second one sharing lastRound would see a repeated round and fail.
          if (c == host::Callback::initscale) {
            ordered = ordered && r == lastRound[t] + 1;
            lastRound[t] = r;
          }
        });
        break;
    }
  }
  // Holds the threads until the last one has started, so that their calls really overlap.
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int r = 0; r < kRounds; ++r) {
        for (int i = 0; i < host::kCallbackCount; ++i) {
          // Passes a number and a text each time; the callback's own kind decides which of them
          // its handler gets.
          host::deliver(host::Callback(i), float(r), std::to_string(t) + ":" + std::to_string(r));
        }
      }
    });
  }
  // Frames run while the threads call.
  while (ready.load() < kThreads) std::this_thread::yield();
  for (int f = 0; f < 50; ++f) frame();
  for (auto& th : threads) th.join();
  // The frames above may end before the threads do, so one more after the join applies what is
  // left. Each callback then stands at 10 * 200 = 2000.
  frame();
  for (int i = 0; i < host::kCallbackCount; ++i) {
    EXPECT_EQ(seen[i], kThreads * kRounds) << host::callbackTable()[i].name;
  }
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(onGameThread);
}

TEST_F(HostApiTest, AnswersAreReadOnTheCallersThread) {
  EXPECT_EQ(host::initScaleVal(), "");
  host::setAnswer(host::Answer::AppLovinSdkKey, "key-86");
  host::setAnswer(host::Answer::StartAppId, "123456789");
  std::string key, id;
  // No frame runs between setting and reading: answers are read directly, without the queue that
  // callbacks go through. The join ends before key and id are looked at.
  std::thread([&] {
    key = host::initScaleVal();
    id = host::initStartApp();
  }).join();
  EXPECT_EQ(key, "key-86");
  EXPECT_EQ(id, "123456789");
  // Answers are global, so these two are taken back before the next test.
  host::setAnswer(host::Answer::AppLovinSdkKey, "");
  host::setAnswer(host::Answer::StartAppId, "");
}

// resetviewscale carries a number, so setHandler(), meant for callbacks without an argument, has
// to stop the program. A build whose assertions only log cannot show that and skips the test.
TEST(HostApiDeathTest, AHandlerOfTheWrongKindIsOurBug) {
#if !MG_ASSERTIONS_ABORT
  GTEST_SKIP() << "assertions log instead of aborting in this build";
#endif
  // Runs the statement in a freshly started copy of the test program instead of a bare fork, which
  // is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(host::setHandler(host::Callback::resetviewscale, [] {}), "wrong kind");
}

}  // namespace
