// The splash screen on the fixed-step director: its layout, the bar and its
// label, the sheet batches, and the hand-over rule.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "ads/AdNetwork.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
#include "app/Store.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "host/testing/RecordingHost.h"

namespace {

using namespace engine;
using starttest::DevServer;

class Splash : public starttest::LaunchFixture {
 protected:
  // The sprite of the splash layer showing `image`.
  Sprite* sprite(const std::string& image) {
    for (const auto& c : splash()->getChildren())
      if (auto* s = dynamic_cast<Sprite*>(c.get()); s && s->getResourceName() == image) return s;
    return nullptr;
  }
  // A frame of the first sheet of `batch`.
  static std::string frameOfBatch(int batch) {
    return resources::findSheet(resources::sheetBatch(batch).front())->frames.front().name;
  }
  bool cached(const std::string& frame) { return SpriteFrameCache::getInstance()->findSpriteFrame(frame); }
  // The fixed step's frame end just before `t`.
  static double before(double t) { return t - 1.0 / 60; }
};

TEST_F(Splash, LayoutInItsOrderWithThePopIns) {
  launch();
  std::vector<std::pair<std::string, int>> shown;
  for (const auto& c : splash()->getChildren()) {
    if (auto* s = dynamic_cast<Sprite*>(c.get())) shown.emplace_back(s->getResourceName(), c->getLocalZOrder());
    if (dynamic_cast<ProgressTimer*>(c.get())) shown.emplace_back("bar", c->getLocalZOrder());
    if (auto* l = dynamic_cast<Label*>(c.get())) shown.emplace_back(l->getString(), c->getLocalZOrder());
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"SP_Bg.png", 0},          {"SP_Coin.png", 0},           {"SP_Star.png", 0},
      {"SP_LightRoundAnimation.png", 0}, {"SP_Title_Animation_1.png", 0}, {"Loading_1.png", 0},
      {"Progress_bar_back.png", 10}, {"bar", 10},              {"0%", 10},
      {"Ad_Size.png", 10000}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(sprite("SP_Coin.png")->getPosition(), Vec2(564, 503));
  EXPECT_EQ(sprite("Ad_Size.png")->getAnchorPoint(), Vec2(0.5f, 1.0f));
  EXPECT_EQ(splash()->loadingLabel->getPosition(), Vec2(567, 128));
  EXPECT_EQ(splash()->loadingBar->getMidpoint(), Vec2(0, 0.5f));

  // Coin: from 0.5 s to 1.0 s; star and light ring: from 0.8 s to 0.9 s.
  const struct {
    double at;
    float coin, star;
  } scales[] = {{0.5, 0, 0}, {0.75, 0.5f, 0}, {0.8, 0.6f, 0}, {0.85, 0.7f, 0.5f}, {0.9, 0.8f, 1}, {1.0, 1, 1}};
  for (const auto& s : scales) {
    advanceTo(s.at);
    EXPECT_NEAR(sprite("SP_Coin.png")->getScale(), s.coin, 0.02) << s.at;
    EXPECT_NEAR(sprite("SP_Star.png")->getScale(), s.star, 0.02) << s.at;
    EXPECT_NEAR(sprite("SP_LightRoundAnimation.png")->getScale(), s.star, 0.02) << s.at;
  }
  EXPECT_EQ(sprite("SP_Title_Animation_1.png")->getScale(), 1.0f);
}

TEST_F(Splash, BarFillsInStepsOfTwoFromOneSecond) {
  launch();
  advanceTo(before(1.0));
  EXPECT_EQ(splash()->loadingLabel->getString(), "0%");
  advanceTo(1.0);
  EXPECT_EQ(splash()->loadingLabel->getString(), " 2%");
  EXPECT_FLOAT_EQ(splash()->loadingBar->getPercentage(), 2);
  advanceTo(1.2);
  EXPECT_EQ(splash()->loadingLabel->getString(), " 4%");
  advanceTo(2.6);
  EXPECT_EQ(splash()->loadingLabel->getString(), "18%");
  advanceTo(before(10.8));
  EXPECT_FALSE(splash()->isLoadingComplete);
  advanceTo(10.8);
  EXPECT_TRUE(splash()->isLoadingComplete);
  EXPECT_EQ(splash()->loadingLabel->getString(), "100%");
  EXPECT_FLOAT_EQ(splash()->loadingPercent, 100);
  EXPECT_FALSE(splash()->isScheduled("ProgressLoading"));
}

TEST_F(Splash, NineBatchesOneASecondBatchOneFirst) {
  launch();
  for (int batch = 1; batch <= 9; ++batch) {
    advanceTo(before(0.8 + batch));
    EXPECT_FALSE(cached(frameOfBatch(batch))) << batch;
    EXPECT_EQ(spritecache == nullptr, batch == 1) << batch;
    advanceTo(0.8 + batch);
    EXPECT_TRUE(cached(frameOfBatch(batch))) << batch;
    if (batch < 9) {
      EXPECT_FALSE(cached(frameOfBatch(batch + 1))) << batch;
    }
  }
  EXPECT_EQ(spritecache, SpriteFrameCache::getInstance());
  for (int batch = 1; batch <= 9; ++batch)
    for (const auto& sheet : resources::sheetBatch(batch))
      EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  // Any other number loads nothing.
  const size_t frames = SpriteFrameCache::getInstance()->size();
  splash()->SetSpriteFrameCache(0);
  splash()->SetSpriteFrameCache(10);
  EXPECT_EQ(SpriteFrameCache::getInstance()->size(), frames);
}

TEST_F(Splash, HandsOverElevenSecondsAfterOpeningWhenTheSyncEndedEarly) {
  starttest::Logs logs;
  auto audio = std::make_unique<NullAudioBackend>();
  NullAudioBackend* calls = audio.get();
  AudioEngine::getInstance().setBackend(std::move(audio));
  launch();  // no server set: the sync ends at once as a failed update
  advanceTo(0.2);
  EXPECT_TRUE(splash()->isDataSyncComplete);
  advanceTo(11.0);
  ASSERT_NE(splash(), nullptr);  // the replacement applies with the next frame
  EXPECT_NEAR(logs.timeOf("hand-over"), 11.0, 1e-3);
  step();
  EXPECT_EQ(splash(), nullptr);
  EXPECT_NEAR(logs.timeOf("sync ended (no server)"), 0.2, 1e-3);

  bool looping = false;
  std::vector<std::string> volumes;
  for (const auto& c : calls->calls()) {
    if (c.op == "playMusic" && c.name.find("bg_music.mp3") != std::string::npos) looping = c.loop;
    if (c.op == "musicVolume" || c.op == "effectsVolume") volumes.push_back(c.op + " " + std::to_string(c.volume));
  }
  EXPECT_TRUE(looping);
  ASSERT_GE(volumes.size(), 2u);
  // The switches applied again, music first: on with 0.3 and 0.5.
  EXPECT_EQ(volumes[volumes.size() - 2], "musicVolume " + std::to_string(0.3f));
  EXPECT_EQ(volumes.back(), "effectsVolume " + std::to_string(0.5f));
}

// The ad mediator's steps through the platform bridge: the package step at
// 0.5 s creates the mediator and asks the host's checkAPP; the hand-over
// shows the banner.
TEST_F(Splash, AdStepsAtHalfASecondAndAtTheHandOver) {
  host::RecordingHost& host = host::RecordingHost::install();
  launch();
  advanceTo(before(0.5));
  EXPECT_FALSE(AdNetwork::hasInstance());
  EXPECT_TRUE(host.callNames().empty());
  advanceTo(0.5);
  EXPECT_TRUE(AdNetwork::hasInstance());
  EXPECT_EQ(host.callNames(), std::vector<std::string>{"checkAPP"});
  host.clear();
  advanceTo(11.0);
  EXPECT_EQ(host.callNames(), std::vector<std::string>{"ShowAdmobBannerAdShow"});
}

TEST_F(Splash, HandOverHappensOnceAndOnlyWithBothDone) {
  launch();
  int opened = 0;
  RegisterScene("MainScreen", [&] {
    ++opened;
    return Scene::create();
  });
  advanceTo(5.0);
  splash()->gotoHome();  // the bar is not full
  step();
  ASSERT_NE(splash(), nullptr);
  advanceTo(10.9);
  SplashScreen* s = splash();
  s->gotoHome();
  s->gotoHome();
  step();
  EXPECT_EQ(splash(), nullptr);
  advanceTo(11.5);
  EXPECT_EQ(opened, 1);
}

TEST_F(Splash, ALateSyncHoldsTheFullBarUntilItEnds) {
  starttest::Logs logs;
  DevServer server(dir_, {"--fault", "hang"});
  useServer(server);
  launch();
  advanceTo(12.0);
  ASSERT_NE(splash(), nullptr);
  EXPECT_TRUE(splash()->isLoadingComplete);
  EXPECT_FALSE(splash()->isDataSyncComplete);
  EXPECT_EQ(splash()->loadingLabel->getString(), "100%");
  server.stop();  // the hanging answers end; the update then finds nobody
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!splash()->isDataSyncComplete && std::chrono::steady_clock::now() < deadline) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(splash()->isDataSyncComplete) << logs.all();
  const double ended = logs.timeOf("sync ended (update failed)");
  ASSERT_GT(ended, 12.0) << logs.all();
  ASSERT_TRUE(runUntilHandedOver(ended + 1, false));
  EXPECT_NEAR(logs.timeOf("hand-over"), ended + 0.2, 1.0 / 60 + 1e-3);
}

// A launch with a host whose device id is "device & id=1" or missing.
class SplashWithHost : public Splash, public ::testing::WithParamInterface<bool> {};

TEST_P(SplashWithHost, TheHostsDeviceIdGoesOutAndWithoutOneNoUpdateIsSent) {
  const bool missing = GetParam();
  starttest::Logs logs;
  DevServer server(dir_, {});
  useServer(server);
  host::RecordingHost& h = host::RecordingHost::install();
  h.setUniqueID("device & id=1");
  h.setMissing(host::Method::getUniqueID, missing);
  launch();
  ASSERT_TRUE(runUntilHandedOver(30, false));
  EXPECT_NEAR(logs.timeOf("hand-over"), 11.0, 1e-3);
  EXPECT_EQ(logs.count("gives no device id"), missing ? 1 : 0);
  server.stop();
  const auto updates = server.updates();
  EXPECT_EQ(server.requests().size(), missing ? 1u : 2u);
  EXPECT_EQ(server.requests()[0].first, "/marigold/users/gameData");
  if (!missing) {
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(starttest::DecodeForm(updates[0])["device_id"], "device & id=1");
  }
  EXPECT_EQ(engine::UserDefault::getInstance().hasKey("isUpdateOnlineData"), !missing);
}

INSTANTIATE_TEST_SUITE_P(IdOrNone, SplashWithHost, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "WithoutGetUniqueID" : "WithAnId");
                         });

}  // namespace

namespace {

// The splash screen prepares the bet table as it opens: the first launch
// writes the first five bets, every start reads the table back.
TEST_F(Splash, OpensWithTheBetTable) {
  launch();
  EXPECT_EQ(BetPrize, (std::vector<int>{100, 200, 500, 1000, 1500}));
  EXPECT_EQ(store::getInt("BetPrize_4"), 1500);
  EXPECT_EQ(store::getInt("BetPrize_5"), 0);
  // The next start, a new process on the same store, with a level-up's bet stored.
  store::setInt("BetPrize_5", 3000);
  engine::Director::getInstance()->reset();
  ResetGameState();
  launch();
  EXPECT_EQ(BetPrize, (std::vector<int>{100, 200, 500, 1000, 1500, 3000}));
}

}  // namespace
