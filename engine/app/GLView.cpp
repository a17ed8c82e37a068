/*
 * Maps window pixels to design units and back through one scale, recomputed whenever the frame or
 * requested design size changes. The installed view is owned here.
 */
#include "engine/app/GLView.h"

#include <memory>

namespace engine {
namespace {
std::unique_ptr<GLView> g_view;
}

GLView* GLView::getInstance() { return g_view.get(); }

void GLView::install(GLView* view) { g_view.reset(view); }

GLView::GLView(float w, float h) : frameW_(w), frameH_(h) {
  requestedW_ = designW_ = w;
  requestedH_ = designH_ = h;
}

void GLView::setFrameSize(float w, float h) {
  frameW_ = w;
  frameH_ = h;
  update();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  requestedW_ = w;
  requestedH_ = h;
  policy_ = policy;
  update();
}

void GLView::update() {
  // A size of zero or less keeps the previous mapping, so these divisions get no zero.
  if (requestedW_ <= 0 || requestedH_ <= 0 || frameW_ <= 0 || frameH_ <= 0) return;
  if (policy_ == ResolutionPolicy::FixedWidth) {
    scale_ = frameW_ / requestedW_;
    designW_ = requestedW_;
    // For example, a 1280x720 frame with a requested width of 640 gives scale 2 and height 360.
    designH_ = frameH_ / scale_;
  } else {
    scale_ = frameH_ / requestedH_;
    designH_ = requestedH_;
    designW_ = frameW_ / scale_;
  }
}

void GLView::pixelToDesign(float px, float py, float* x, float* y) const {
  *x = px / scale_;
  *y = (frameH_ - py) / scale_;
}

void GLView::designToPixel(float x, float y, float* px, float* py) const {
  *px = x * scale_;
  *py = frameH_ - y * scale_;
}

}  // namespace engine
