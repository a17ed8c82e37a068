#pragma once
// What a node draws onto. The director hands one to Node::visit each frame when
// one is set (Director::setRenderContext); headless runs set none. Renderers
// (SDL window, offscreen surface) implement it; drawables that need more than a
// filled rectangle extend it in their own headers.
#include "engine/core/Geometry.h"

namespace engine {

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  virtual void beginFrame() {}
  virtual void endFrame() {}
  // Fills the node-local rectangle `local` transformed by `world`.
  virtual void fillRect(const Affine& world, const Rect& local, Color4B color) = 0;
};

}  // namespace engine
