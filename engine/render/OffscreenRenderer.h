#pragma once
// Drawing with no display at all: the software rasteriser on an RGBA8 buffer
// of a given pixel size, mapped from design units exactly like the window.
// Used for screenshots (headless included) and the render benchmark.
//
//   OffscreenRenderer off(1136, 640);
//   off.render(Director::getInstance()->getRunningScene());
//   off.savePNG("out/home.png");      // creates missing parent folders
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/SoftwareRenderContext.h"

namespace engine {

class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height);
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool ok() const { return true; }
  int width() const { return ctx_.width(); }
  int height() const { return ctx_.height(); }
  SoftwareRenderContext* context() { return &ctx_; }

  // Clears and draws `root` with its subtree (a null root leaves the clear
  // colour), then `overlay` over it when given (the director's overlay node).
  void render(Node* root, Node* overlay = nullptr);
  // The pixel at (x, y), origin top-left; transparent black outside.
  Color4B pixel(int x, int y) const;
  // Writes the last rendered frame as an 8-bit RGBA PNG (fast compression: a
  // full-screen frame takes milliseconds), creating parent folders. False
  // (logged) on failure, and a partly written file is removed.
  bool savePNG(const std::string& path) const;

 private:
  SoftwareRenderContext ctx_;
};

// Writes `rgba` (w x h pixels, bytes R, G, B, A, top row first) as savePNG
// does: parent folders created, false (logged) on failure with no file left.
bool saveRgbaPng(const std::string& path, const uint8_t* rgba, int w, int h);

// Creates the parent folders of `path` (like mkdir -p); false when one cannot be made.
bool makeParentDirectories(const std::string& path);

}  // namespace engine
