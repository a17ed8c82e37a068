#pragma once
// Drawing with no display at all: an SDL software renderer on a memory
// surface of a given pixel size, with the same RenderContext as the window.
// Used for screenshots (headless included) and the render benchmark.
//
//   OffscreenRenderer off(1136, 640);
//   off.render(Director::getInstance()->getRunningScene());
//   off.savePNG("out/home.png");      // creates missing parent folders
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/SdlRenderContext.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // False (logged) when the surface or renderer could not be made.
  bool ok() const { return ctx_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  SdlRenderContext* context() { return ctx_.get(); }

  // Clears and draws `root` with its subtree (a null root leaves the clear colour).
  void render(Node* root);
  // The pixel at (x, y), origin top-left; transparent black outside.
  Color4B pixel(int x, int y) const;
  // Writes the last rendered frame as PNG, creating parent folders. False (logged) on failure.
  bool savePNG(const std::string& path) const;

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderContext> ctx_;
};

// Creates the parent folders of `path` (like mkdir -p); false when one cannot be made.
bool makeParentDirectories(const std::string& path);

}  // namespace engine
