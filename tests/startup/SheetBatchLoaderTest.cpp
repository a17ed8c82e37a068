// The sheet batches with their textures decoded ahead on a worker.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartupTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "startup/SheetBatchLoader.h"
#include "tests/support/ScratchDir.h"

namespace {

using namespace engine;

// A sheet of one 4 x 4 frame `frame` on the texture `texture`.
std::string SheetPlist(const std::string& frame, const std::string& texture) {
  // The texture name goes into the metadata, apart from the sheet's file name, so the two can
  // differ. Both arguments are pasted in without XML escaping.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict><key>" +
         frame +
         "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict></dict>"
         "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
         texture + "</string></dict></dict></plist>\n";
}

// Gives each test a scratch directory as its search path, with two sheets and three copies of one
// PNG. The frame and texture caches are singletons that outlive a test, so they are emptied both
// before and after it.
class SheetBatches : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string png = std::string(MG_BINARY_DIR) + "/resources/SP_Coin.png";
    for (const char* name : {"A.png", "B.png", "Other.png"})
      std::filesystem::copy_file(png, dir_.file(name));
    dir_.write("A.plist", SheetPlist("a_1.png", "A.png"));
    dir_.write("B.plist", SheetPlist("b_1.png", "Other.png"));  // names another texture
    FileUtils::getInstance().setSearchPaths({dir_.path()});
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
  }
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    FileUtils::getInstance().resetSearchPaths();
  }
  // Empty both for a frame that is not cached and for one without a texture.
  std::string textureOf(const char* frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    return f && f->getTexture() ? f->getTexture()->getName() : "";
  }
  mgtest::ScratchDir dir_{"sheets"};
};

TEST_F(SheetBatches, EachBatchLoadsWithTheTextureItsSheetNames) {
  starttest::Logs logs;
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  // Batches count from 1: load(1) takes A.plist, load(2) takes B.plist and Missing.plist.
  startup::SheetBatchLoader loader({{"A.plist"}, {"B.plist", "Missing.plist"}});
  loader.load(1, cache);
  EXPECT_EQ(textureOf("a_1.png"), dir_.file("A.png"));
  EXPECT_EQ(textureOf("b_1.png"), "");
  loader.load(2, cache);
  EXPECT_EQ(textureOf("b_1.png"), dir_.file("Other.png"));
  // B.png, decoded ahead for B.plist, is not kept.
  EXPECT_EQ(TextureCache::getInstance().getTextureForKey(dir_.file("B.png")), nullptr);
  // The missing sheet costs one log line and does not keep B.plist, in the same batch, from
  // loading.
  EXPECT_EQ(logs.count("Missing.plist: not found"), 1) << logs.all();
  // 0 and 3 lie outside the two batches, so the frame count must not change.
  const size_t frames = cache->size();
  loader.load(0, cache);
  loader.load(3, cache);
  EXPECT_EQ(cache->size(), frames);
}

TEST_F(SheetBatches, ALoaderGoneBeforeItsBatchesStopsItsWorker) {
  // Each loader goes at the end of its round without a load call, so its worker may still be
  // decoding when the destructor runs.
  for (int i = 0; i < 3; ++i) startup::SheetBatchLoader loader({{"A.plist"}, {"B.plist"}});
  EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u);
}

}  // namespace
