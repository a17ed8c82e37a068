// The built runner against the development server over HTTPS on loopback,
// each a process of its own: what the game uploads, what it takes from the
// answers, and when it hands over to the home screen.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/ScratchDir.h"

namespace {

using starttest::DecodeForm;
using starttest::DevServer;
using starttest::FormNames;
using starttest::ReadFile;

// What a run saw: the screens and the state at its dumps.
struct GameRun {
  int exitCode = -1;
  rapidjson::Document before;  // 10.9 s, before the hand-over (the home screen writes when it is made)
  rapidjson::Document after;   // 20 s, well after it
  std::string log;
  // The game time of the last log line holding `text` ("... at 11.000 s").
  double timeOf(const std::string& text) const {
    const size_t p = log.rfind(text);
    if (p == std::string::npos) return -1;
    const size_t at = log.find(" at ", p);
    return at == std::string::npos ? -1 : std::atof(log.c_str() + at + 4);
  }
  std::string screen(const rapidjson::Document& d) const {
    if (!d.IsObject() || !d.HasMember("scenes") || d["scenes"].Empty()) return "";
    return d["scenes"][0].GetString();
  }
  std::string global(const char* name) const { return after["globals"][name].GetString(); }
  const rapidjson::Value& store(const char* key) const { return after["store"][key]; }
  bool hasStore(const char* key) const { return after["store"].HasMember(key); }
};

class SyncEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    runner_ = std::string(MG_BINARY_DIR) + "/marigold";
    ASSERT_EQ(access(runner_.c_str(), X_OK), 0) << "build the marigold target first";
  }

  // One launch of the game on the test's store against `server`.
  GameRun play(const DevServer& server) {
    const int n = runs_++;
    const std::string base = dir_ + "/run" + std::to_string(n);
    const std::string settings = base + ".settings";
    std::ofstream(settings) << "server.base_url = " << server.url(true) << "\nhttp.ca_file = " << server.certFile()
                            << "\n";
    std::ofstream(base + ".script") << "at 10.9 dump " << base << "-before.json\n"
                                    << "at 20 dump " << base << "-after.json\n"
                                    << "at 20.05 quit\n";
    GameRun r;
    pid_t pid = starttest::Spawn(runner_,
                                 {"--headless", "--script", base + ".script", "--store", store(), "--settings",
                                  settings, "--seed", "7"},
                                 base + ".log");
    r.exitCode = starttest::WaitExit(pid);
    r.log = ReadFile(base + ".log");
    r.before.Parse(ReadFile(base + "-before.json").c_str());
    r.after.Parse(ReadFile(base + "-after.json").c_str());
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.after.IsObject()) << r.log;
    return r;
  }

  // Writes a flag into the game's store between two runs.
  void setStoreFlag(const char* key, bool value) {
    engine::UserDefault::setStorePath(store());
    engine::UserDefault::getInstance().setBoolForKey(key, value);
    engine::UserDefault::getInstance().flush();
    engine::UserDefault::reset();
  }
  // A file of members for --user-patch.
  std::string patch(const std::string& json) {
    const std::string p = dir_ + "/patch" + std::to_string(patches_++) + ".json";
    std::ofstream(p) << json;
    return p;
  }
  std::string store() const { return dir_ + "/store.sqlite"; }

  mgtest::ScratchDir scratch_{"sync-e2e"};
  std::string dir_, runner_;
  int runs_ = 0, patches_ = 0;
};

TEST_F(SyncEndToEnd, FirstLaunchUploadsEverythingLaterOnesFollowTheFlags) {
  DevServer server(dir_, {"--https"});
  const GameRun first = play(server);
  ASSERT_EQ(server.updates().size(), 1u);
  const std::string body = server.updates()[0];
  const std::vector<std::string> names = {"device_id", "isUpdateFirstTimeData", "unique_id", "totalCoin",
                                          "totalGems", "gameLevel", "gameLevelProgTotal",
                                          "gameLevelProgCalculation", "globalWinAmount", "booster2x",
                                          "booster3x", "booster5x", "booster10x", "mission"};
  EXPECT_EQ(FormNames(body), names);
  auto f = DecodeForm(body);
  EXPECT_FALSE(f["device_id"].empty());
  EXPECT_EQ(f["isUpdateFirstTimeData"], "1");
  EXPECT_EQ(f["unique_id"].size(), 8u);
  EXPECT_EQ(f["totalCoin"], "100000");
  EXPECT_EQ(f["totalGems"], "10");
  EXPECT_EQ(f["gameLevel"], "1");
  EXPECT_EQ(f["gameLevelProgTotal"], "12000");
  EXPECT_EQ(f["gameLevelProgCalculation"], "0");
  EXPECT_EQ(f["globalWinAmount"], "0");
  for (const char* b : {"booster2x", "booster3x", "booster5x", "booster10x"}) EXPECT_EQ(f[b], "3") << b;
  EXPECT_EQ(f["mission"], first.before["store"]["MissonData"].GetString());
  EXPECT_EQ(f["mission"].rfind("{\"Mission_1\":{\"Quest_Complate\":\"0\"", 0), 0u) << f["mission"];

  // The home screen opens 11.0 s after the splash screen, or 0.2 s after the
  // sync if that ends later (the runner runs as fast as it can, the server in
  // real time).
  EXPECT_EQ(first.screen(first.before), "SplashScreen");
  EXPECT_NE(first.screen(first.after), "SplashScreen");
  EXPECT_NE(first.screen(first.after), "");
  const double synced = first.timeOf("sync ended (updated)");
  ASSERT_GT(synced, 0) << first.log;
  EXPECT_NEAR(first.timeOf("hand-over"), std::max(11.0, synced + 0.2), 1.0 / 60 + 1e-3) << first.log;
  // The server's user id replaces the local one; both flags are set.
  const std::string serverId = first.store("unique_id").GetString();
  EXPECT_EQ(serverId.size(), 12u);
  EXPECT_NE(serverId, f["unique_id"]);
  EXPECT_EQ(first.global("USERID"), serverId);
  EXPECT_TRUE(first.store("isUpdateFirstTimeData").GetBool());
  if (synced < 10.9) EXPECT_TRUE(first.before["store"]["isUpdateOnlineData"].GetBool());
  EXPECT_FALSE(first.store("isUpdateOnlineData").GetBool()) << "the home screen clears it when it opens";

  // While "isUpdateOnlineData" is set (a run that ended before the home
  // screen opened) the device id goes alone, and the server's totals replace
  // the local ones.
  setStoreFlag("isUpdateOnlineData", true);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(server.db().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE users SET total_coin = '123456', booster5x = '9'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const GameRun second = play(server);
  ASSERT_EQ(server.updates().size(), 2u);
  EXPECT_EQ(FormNames(server.updates()[1]), std::vector<std::string>{"device_id"});
  EXPECT_EQ(DecodeForm(server.updates()[1])["device_id"], f["device_id"]);
  EXPECT_EQ(second.global("TotalCoin"), "123456");
  EXPECT_EQ(second.global("BoosterTotal"), "[3,3,9,3]");

  // Once the flag is cleared (the home screen of the second run did) the
  // totals go again, without the first-time flag.
  play(server);
  ASSERT_EQ(server.updates().size(), 3u);
  std::vector<std::string> later = names;
  later.erase(later.begin() + 1);
  EXPECT_EQ(FormNames(server.updates()[2]), later);
  EXPECT_EQ(DecodeForm(server.updates()[2])["unique_id"], serverId);
}

TEST_F(SyncEndToEnd, AnAnswerWithoutUserOnlySetsTheOnlineFlag) {
  DevServer server(dir_, {"--https", "--no-user"});
  const GameRun r = play(server);
  ASSERT_EQ(server.updates().size(), 1u);
  // The update sets the online flag; the home screen clears it again when it
  // opens, so it is seen only when the sync ended before the first dump.
  const double synced = r.timeOf("sync ended (answer without a user)");
  ASSERT_GT(synced, 0) << r.log;
  if (synced < 10.9) EXPECT_TRUE(r.before["store"]["isUpdateOnlineData"].GetBool());
  EXPECT_FALSE(r.hasStore("isUpdateFirstTimeData"));
  EXPECT_EQ(r.store("unique_id").GetString(), DecodeForm(server.updates()[0])["unique_id"]);
  EXPECT_EQ(r.global("TotalCoin"), "100000");
}

TEST_F(SyncEndToEnd, EmptyNumbersAreKeptOthersReadLikeAtoi) {
  DevServer server(dir_, {"--https", "--user-patch",
                          patch(R"({"totalCoin":"","totalGems":"abc","gameLevel":" 7 levels","globalWinAmount":"-3"})")});
  const GameRun r = play(server);
  EXPECT_EQ(r.global("TotalCoin"), "100000");
  EXPECT_EQ(r.global("TotalGems"), "0");
  EXPECT_EQ(r.global("GameLevel"), "7");
  EXPECT_EQ(r.global("GlobalWinTotal"), "-3");
  // The numbers reach the store only with the next save.
  EXPECT_EQ(r.store("TotalGems").GetInt(), 10);
}

TEST_F(SyncEndToEnd, NegativeBalancesFromTheServerReadAsZero) {
  DevServer server(dir_, {"--https", "--user-patch", patch(R"({"totalCoin":"-250","totalGems":"-5"})")});
  const GameRun r = play(server);
  EXPECT_EQ(r.global("TotalCoin"), "0");
  EXPECT_EQ(r.global("TotalGems"), "0");
  EXPECT_NE(r.log.find("the server's TotalCoin is -250, which is not a balance"), std::string::npos) << r.log;
}

TEST_F(SyncEndToEnd, MissionNullKeepsTheLocalRecordAStringReplacesIt) {
  {
    DevServer server(dir_, {"--https", "--user-patch", patch(R"({"mission":null})")});
    const GameRun r = play(server);
    EXPECT_STREQ(r.store("MissonData").GetString(), r.before["store"]["MissonData"].GetString());
    EXPECT_STREQ(r.store("MissonData").GetString(), DecodeForm(server.updates()[0])["mission"].c_str());
    EXPECT_TRUE(r.store("isUpdateFirstTimeData").GetBool());
  }
  const std::string record =
      R"({"Mission_1":{"Quest_Complate":"2","Quest_Complate_Notification":"1","Quest_Complate_Score":"33"}})";
  rapidjson::Document p;
  p.SetObject();
  p.AddMember("mission", rapidjson::StringRef(record.c_str()), p.GetAllocator());
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  p.Accept(w);
  DevServer server(dir_, {"--https", "--user-patch", patch(buf.GetString())});
  const GameRun r = play(server);
  EXPECT_EQ(r.store("MissonData").GetString(), record);
  EXPECT_EQ(r.global("MissonComplateData").rfind("[33,0,", 0), 0u) << r.global("MissonComplateData");
  EXPECT_EQ(r.global("MissonComplate").rfind("[1,0,", 0), 0u) << r.global("MissonComplate");
  EXPECT_EQ(r.global("MissonNotification").rfind("[1,0,", 0), 0u) << r.global("MissonNotification");
}

}  // namespace
