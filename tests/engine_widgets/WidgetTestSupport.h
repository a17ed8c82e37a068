/*
 * Lets widget tests run without a window: drawing goes into lists, time moves only when a test
 * asks, and touches are made up. The fixture creates a scene and hands it to the shared director,
 * so nodes added to scene_ get frames and touches. The engine's singletons outlive a test, which
 * is why they are reset both before and after it.
 */
#pragma once
// A render context that records what is drawn, a log catcher, and a fixture
// with a fresh director and a temporary resource folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/RenderContext.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"

namespace wtest {

// Keeps draw calls in order for later comparison. It does not empty itself, so a test that reuses
// one clears the lists between visits.
struct RecordingContext : engine::RenderContext {
  struct TextureCall {
    engine::Affine world;
    engine::Rect local, uv;
    // A borrowed pointer: it is valid only as long as something else holds the texture.
    engine::Texture* tex;
    engine::Color4B color;
    bool rotated;
  };
  struct TriangleCall {
    engine::Texture* tex;
    int vertices, indices;
    engine::BlendMode blend;
  };
  std::vector<TextureCall> textures;
  std::vector<TriangleCall> triangles;
  // "push x y w h" (world rectangle) / "pop" / "tex" / "tri" / "fill" in order.
  std::vector<std::string> ops;

  void fillRect(const engine::Affine&, const engine::Rect&, engine::Color4B) override { ops.push_back("fill"); }
  void drawTexture(const engine::Affine& w, const engine::Rect& l, engine::Texture* t, const engine::Rect& uv,
                   engine::Color4B c, bool rotated) override {
    textures.push_back({w, l, uv, t, c, rotated});
    ops.push_back("tex");
  }
  void drawTriangles(const engine::Affine&, engine::Texture* t, const engine::Vertex2D*, int n, const int*, int m,
                     engine::BlendMode b) override {
    // Only the counts are kept; the vertex and index arrays are not copied.
    triangles.push_back({t, n, m, b});
    ops.push_back("tri");
  }
  void pushClip(const engine::Affine& w, const engine::Rect& l) override {
    const engine::Rect r = w.applyRect(l);
    char buf[96];
    // %g prints whole numbers without decimals, so tests can compare with strings such as "push
    // 100 100 400 300".
    std::snprintf(buf, sizeof buf, "push %g %g %g %g", r.origin.x, r.origin.y, r.size.width, r.size.height);
    ops.push_back(buf);
  }
  void popClip() override { ops.push_back("pop"); }
};

// Collects log lines while alive.
struct LogCatcher {
  std::vector<std::string> lines;
  LogCatcher() {
    // The hook holds this object's address, so a catcher must not be copied or moved. The
    // destructor clears the hook instead of restoring an earlier one, so use one at a time.
    engine::setLogHook([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCatcher() { engine::setLogHook(nullptr); }
  int count(const std::string& needle) const {
    int n = 0;
    // Counts matching lines, not occurrences: a line that contains the text twice adds 1.
    for (const auto& l : lines) n += l.find(needle) != std::string::npos;
    return n;
  }
};

class WidgetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    engine::FileUtils::getInstance().setSearchPaths({dir_});
    engine::resetLogOnce();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Label::setFallbackFonts(engine::Label::defaultFallbackFonts());
    director()->reset();
    scene_ = engine::Scene::create();
    director()->runWithScene(scene_.get());
  }
  void TearDown() override {
    // The director lets go of the running scene first, then scene_ drops the fixture's own
    // reference, and the textures go last.
    director()->reset();
    scene_ = nullptr;
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().resetSearchPaths();
  }
  static engine::Director* director() { return engine::Director::getInstance(); }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // next line loads it.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  // Frames of 1/60 s covering `seconds`.
  void advance(double seconds) { director()->runFixed(seconds); }
  void touch(engine::TouchPhase ph, engine::Vec2 p, engine::Vec2 prev) {
    director()->dispatchTouches(ph, {engine::Touch(0, p, prev, prev)});
  }
  // Moves in equal parts, so y from 200 to 350 passes 237.5, 275 and 312.5. The last move lands on
  // the target and the end adds no distance. No director time passes, and steps must be at least 1
  // for the move to be seen.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
    touch(engine::TouchPhase::Began, from, from);
    engine::Vec2 last = from;
    for (int i = 1; i <= steps; ++i) {
      engine::Vec2 p = from + (to - from) * (float(i) / steps);
      touch(engine::TouchPhase::Moved, p, last);
      last = p;
    }
    touch(engine::TouchPhase::Ended, to, last);
  }

  // gtest builds a new fixture object for each test, so each one gets its own folder.
  mgtest::ScratchDir scratch_{"widgets"};
  std::string dir_;
  engine::RefPtr<engine::Scene> scene_;
};

}  // namespace wtest
