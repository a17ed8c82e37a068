/*
 * Lets a render test make its own image and sheet files and load them through the engine at a
 * fixed 1136 x 640 size. Setup points the file search at the scratch folder, so a file written to
 * path("a.png") is loaded as plain "a.png". Sheet text is built from Frame2 entries joined inside
 * SheetPlist and saved with WriteText. Search paths, caches, viewport and log hook are shared by
 * the whole process, so a fixture that overrides SetUp must call this one before it uses them.
 */
#pragma once
// A temporary resource folder with generated images and sheets, the caches
// emptied around each test, and the log captured.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "engine/render/Viewport.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace rendertest {

// Writes a w x h PNG filled by `color(x, y)` (RGBA).
template <class F>
inline void WritePng(const std::string& path, int w, int h, F color) {
  // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which the writes
  // through p rely on.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed ASSERT leaves this helper only; the calling test carries on.
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color4B c = color(x, y);
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

inline void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // engine reads it. Binary mode also lets tests write cut PNG bytes unchanged.
  std::ofstream(path, std::ios::binary) << text;
}

// A format-2 sheet plist; `frames` is the inner XML of the "frames" dict.
inline std::string SheetPlist(const std::string& frames, const std::string& texture,
                              int format = 2) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>frames</key><dict>" + frames + "</dict>"
         "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
         "</integer><key>textureFileName</key><string>" + texture + "</string></dict>"
         "</dict></plist>\n";
}

inline std::string Frame2(const std::string& name, const std::string& rect, bool rotated = false,
                          const std::string& offset = "{0,0}", const std::string& source = "") {
  // For a rotated frame the rect's size is that of the upright image: {40,20} takes up 20 x 40
  // texels in the sheet.
  std::string s = "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
                  "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                  (rotated ? "<true/>" : "<false/>");
  if (!source.empty()) s += "<key>sourceSize</key><string>" + source + "</string>";
  return s + "</dict>";
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    engine::FileUtils::getInstance().setSearchPaths({dir_});
    // Tests reuse names such as s.plist with other contents, so nothing cached under a name may
    // outlive its test.
    engine::TextureCache::getInstance().removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::resetLogOnce();
    engine::setLogHook([this](const std::string& l) { logs_.push_back(l); });
    engine::Viewport::install(std::make_unique<engine::Viewport>(1136, 640));
    // Acts on the installed viewport, so it has to come after install.
    engine::Viewport::getInstance()->setDesignResolutionSize(1136, 640,
                                                           engine::ResolutionPolicy::FixedWidth);
  }
  void TearDown() override {
    // The hook holds this fixture's address and must be gone before the fixture is destroyed.
    engine::setLogHook(nullptr);
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::FileUtils::getInstance().resetSearchPaths();
    engine::Viewport::install(nullptr);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Number of captured log lines containing `text`.
  int logged(const std::string& text) const {
    int n = 0;
    // Adds one per matching line, even if the text occurs twice in it.
    for (const auto& l : logs_) n += l.find(text) != std::string::npos;
    return n;
  }
  mgtest::ScratchDir scratch_{"render"};
  std::string dir_;
  std::vector<std::string> logs_;
};

}  // namespace rendertest
