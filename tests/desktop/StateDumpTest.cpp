// The runner's state dump on a small scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include "desktop/StateDump.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/support/ScratchDir.h"

namespace {

// An empty subclass gives the dump a class name different from its engine type. It sits in an
// unnamed namespace, yet the dump is expected to say plain "Screen".
class Screen : public engine::Layer {};

TEST(RunnerDump, DescribesScenesNodesAndStore) {
  const mgtest::ScratchDir scratch("dump");
  const std::string& dir = scratch.path();
  // The image and the store both live in the scratch folder, so these paths are set before any
  // value is stored or sprite loaded.
  engine::FileUtils::getInstance().setSearchPaths({dir});
  engine::UserDefault::setStorePath(dir + "/store.sqlite");
  // The quotes would end the JSON string early if the dump did not escape them; the check below
  // compares the text after parsing.
  engine::UserDefault::getInstance().setStringForKey("unique_id", "abc\"quoted\"");
  engine::UserDefault::getInstance().setIntegerForKey("TotalCoin", 1234);
  engine::UserDefault::getInstance().setBoolForKey("isMusicOn", true);
  // Width and height differ, so a dump that swapped them would show 8 where 6 is expected.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(s, (dir + "/Coin.png").c_str()), 0);
  SDL_FreeSurface(s);

  engine::Director* d = engine::Director::getInstance();
  engine::RefPtr<engine::Scene> scene = engine::Scene::create();
  engine::RefPtr<Screen> screen(new Screen());
  scene->addChild(screen);
  engine::RefPtr<engine::Sprite> coin = engine::Sprite::create("Coin.png");
  // The byte 0xFF cannot occur in UTF-8; the dump is expected to put '?' in its place.
  coin->setName(std::string("coin\xff"));  // not UTF-8: must not break the JSON
  coin->setTag(7);
  coin->setPosition(10, 20);
  screen->setPosition(100, 0);
  screen->addChild(coin);
  d->runWithScene(scene);
  d->mainLoop(1.0f / 60);

  rapidjson::Document doc;
  doc.Parse(desktop::buildStateDump(1.5, 90).c_str());
  ASSERT_FALSE(doc.HasParseError());
  // Fatal, because the next line reads element 0.
  ASSERT_EQ(doc["scenes"].Size(), 1u);
  EXPECT_STREQ(doc["scenes"][0].GetString(), "Screen");
  EXPECT_STREQ(doc["store"]["unique_id"].GetString(), "abc\"quoted\"");
  EXPECT_EQ(doc["store"]["TotalCoin"].GetInt(), 1234);
  EXPECT_TRUE(doc["store"]["isMusicOn"].GetBool());
  const auto& layer = doc["nodes"]["children"][0];
  EXPECT_STREQ(layer["class"].GetString(), "Screen");
  const auto& sprite = layer["children"][0];
  EXPECT_STREQ(sprite["type"].GetString(), "Sprite");
  EXPECT_STREQ(sprite["image"].GetString(), "Coin.png");
  EXPECT_STREQ(sprite["name"].GetString(), "coin?");
  EXPECT_EQ(sprite["tag"].GetInt(), 7);
  // The layer's x of 100 plus the sprite's own 10. A dump of the local position would give 10.
  EXPECT_DOUBLE_EQ(sprite["position"][0].GetDouble(), 110);  // world position
  EXPECT_DOUBLE_EQ(sprite["size"][1].GetDouble(), 6);
  EXPECT_TRUE(sprite["visible"].GetBool());

  // These are process-wide singletons, so they are put back for the tests that follow in the same
  // binary. scratch is destroyed only when the function returns, so its folder is still there
  // while the store is reset.
  d->reset();
  engine::TextureCache::getInstance().removeAllTextures();
  engine::UserDefault::reset();
  engine::UserDefault::setStorePath("");
  engine::FileUtils::getInstance().resetSearchPaths();
}

}  // namespace
