// Every fault of the development server against the game's whole start-up,
// over real loopback sockets: the splash screen still hands over in time, and
// nothing local changes but what a successful answer may change. The closing
// mid-body case is "truncated"; "wrong-host" serves a trusted certificate made
// for another host name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "LaunchFixture.h"
#include "engine/core/MainThread.h"

namespace {

using starttest::DevServer;

struct FaultCase {
  const char* mode;
  bool https;
  // Whether the answer counts as a successful update (status 200) and
  // whether it held a "user" object; both set sync flags.
  bool succeeds;
  bool hasUser;
  // Text the client's log line of the failure holds ("" for any or none).
  const char* why = "";
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.mode; }

// The client's time-outs in these tests.
constexpr long kTotalTimeoutMs = 1500;

std::map<std::string, std::string> StoreEntries() {
  std::map<std::string, std::string> out;
  for (const auto& e : engine::UserDefault::getInstance().allEntries()) out[e.key] = e.value;
  return out;
}

std::map<std::string, std::string> Globals() {
  std::map<std::string, std::string> out;
  for (const auto& kv : DescribeGameState()) out[kv.first] = kv.second;
  out.erase("spritecache");  // filled by the batches meanwhile
  return out;
}

class SyncFaults : public starttest::LaunchFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SyncFaults, HandsOverInTimeAndChangesNothingLocal) {
  const FaultCase& c = GetParam();
  starttest::Logs logs;
  DevServer server(dir_, {"--fault", c.mode});
  settings("server.base_url = " + server.url(c.https) + "\nhttp.ca_file = " + server.certFile() +
           "\nhttp.total_timeout_ms = " + std::to_string(kTotalTimeoutMs) + "\nhttp.connect_timeout_ms = 1000\n");
  launch();
  // The ad mediator's own start (0.5 s) stores its configuration; it is not the sync's.
  AdNetwork::getInstance();
  const auto globals = Globals();
  auto store = StoreEntries();

  ASSERT_TRUE(runUntilHandedOver(60, true)) << logs.all();
  const double ended = logs.timeOf("sync ended");
  ASSERT_GT(ended, 0) << logs.all();
  // The sync (from 0.2 s) lasts at most the client's time-out and the 0.2 s
  // pause after a failed first request; the frames are held to the wall clock
  // while it runs, so game time does not run ahead of real time.
  EXPECT_LE(ended - 0.2, kTotalTimeoutMs / 1000.0 + 0.2 + 0.1) << logs.all();
  EXPECT_NEAR(logs.timeOf("hand-over"), std::max(11.0, ended + 0.2), 1.0 / 60 + 1e-3);

  EXPECT_EQ(Globals(), globals);
  if (*c.why) {
    EXPECT_GT(logs.count("failed: "), 0) << logs.all();
    EXPECT_NE(logs.all().find(c.why), std::string::npos) << logs.all();
  }
  auto after = StoreEntries();
  EXPECT_EQ(after.count("isUpdateOnlineData") != 0, c.succeeds);
  EXPECT_EQ(after.count("isUpdateFirstTimeData") != 0, c.hasUser);
  if (c.succeeds) {
    EXPECT_EQ(after["isUpdateOnlineData"], "true");
  }
  if (c.hasUser) {
    EXPECT_EQ(after["isUpdateFirstTimeData"], "true");
  }
  after.erase("isUpdateOnlineData");
  after.erase("isUpdateFirstTimeData");
  EXPECT_EQ(after, store);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, SyncFaults,
    ::testing::Values(FaultCase{"refuse", false, false, false, "onnect"}, FaultCase{"hang", false, false, false, "timed out"},
                      FaultCase{"slow", false, false, false, "timed out"}, FaultCase{"status-500", false, false, false, "HTTP 500"},
                      FaultCase{"status-404", false, false, false, "HTTP 404"}, FaultCase{"truncated", false, false, false, "transfer closed"},
                      FaultCase{"not-json", false, true, false}, FaultCase{"array-root", false, true, false},
                      FaultCase{"wrong-types", false, true, true}, FaultCase{"huge", false, false, false, "larger than"},
                      FaultCase{"deep-nesting", false, true, false},
                      FaultCase{"untrusted-cert", true, false, false, "self-signed certificate"},
                      FaultCase{"wrong-host", true, false, false, "target host name"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
      std::string name = info.param.mode;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace

namespace {

// The update's share of the sync's time: a request's own time-out, shorter
// than the client's, ends it.
TEST(SyncBudget, ARequestsOwnTimeOutEndsItBeforeTheClients) {
  mgtest::ScratchDir dir("budget");
  DevServer server(dir.path(), {"--fault", "hang"});
  auto& http = engine::HttpClient::getInstance();
  http.resetSettings();
  http.setTotalTimeoutMs(10000);
  bool done = false;
  engine::HttpResponse got;
  engine::HttpRequest r;
  r.method = engine::HttpRequest::Method::Post;
  r.url = server.url() + "/marigold/users/updateUser";
  r.timeoutMs = 300;
  r.callback = [&](const engine::HttpResponse& resp) {
    got = resp;
    done = true;
  };
  const auto start = std::chrono::steady_clock::now();
  http.send(std::move(r));
  while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    engine::drainMainThreadQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(done);
  EXPECT_FALSE(got.succeed);
  EXPECT_NE(got.error.find("timed out"), std::string::npos) << got.error;
  EXPECT_LT(took, std::chrono::seconds(3));
  http.shutdown();
  http.resetSettings();
}

}  // namespace
