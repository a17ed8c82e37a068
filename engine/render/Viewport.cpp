/*
 * Fits a design resolution onto the window with one uniform scale and converts points between the
 * two. Both setters store their values and then recompute the fit, so they can come in either
 * order.
 */
#include "engine/render/Viewport.h"

namespace engine {
namespace {
std::unique_ptr<Viewport> g_viewport;
}

Viewport* Viewport::getInstance() { return g_viewport.get(); }

void Viewport::install(std::unique_ptr<Viewport> viewport) { g_viewport = std::move(viewport); }

Viewport::Viewport(float w, float h) : windowW_(w), windowH_(h) {
  requestedW_ = visibleW_ = w;
  requestedH_ = visibleH_ = h;
}

void Viewport::setWindowSize(float w, float h) {
  windowW_ = w;
  windowH_ = h;
  update();
}

void Viewport::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  requestedW_ = w;
  requestedH_ = h;
  policy_ = policy;
  update();
}

void Viewport::update() {
  // A zero or negative side keeps the previous fit instead of dividing by zero.
  if (requestedW_ <= 0 || requestedH_ <= 0 || windowW_ <= 0 || windowH_ <= 0) return;
  if (policy_ == ResolutionPolicy::FixedWidth) {
    // Window 1600x1200 with design width 800: scale 2, visible height 600.
    scale_ = windowW_ / requestedW_;
    visibleW_ = requestedW_;
    visibleH_ = windowH_ / scale_;
  } else {
    scale_ = windowH_ / requestedH_;
    visibleH_ = requestedH_;
    visibleW_ = windowW_ / scale_;
  }
}

// The y axis flips: at scale 2 in a 1200 high window, pixel y 200 is design y 500.
void Viewport::pixelToDesign(float px, float py, float* x, float* y) const {
  *x = px / scale_;
  *y = (windowH_ - py) / scale_;
}

void Viewport::designToPixel(float x, float y, float* px, float* py) const {
  *px = x * scale_;
  *py = windowH_ - y * scale_;
}

}  // namespace engine
