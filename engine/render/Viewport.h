#pragma once
// The viewport: the window's size in pixels and how the design resolution fits
// onto it. With a fixed-width policy the design width spans the window and the
// visible height follows the aspect ratio; with fixed height the design height
// spans it and the visible width follows. The whole window is visible: the
// visible area starts at design point (0, 0) and is the window in design units.
//
// One viewport is installed for the process (the runner or the host creates it
// for the window; the application creates one when there is none).
#include <memory>

namespace engine {

enum class ResolutionPolicy { FixedWidth, FixedHeight };

class Viewport {
 public:
  static Viewport* getInstance();  // the installed viewport, or null
  // Takes ownership and replaces any previous viewport; null removes it.
  static void install(std::unique_ptr<Viewport> viewport);

  Viewport(float windowPixelsW, float windowPixelsH);

  void setWindowSize(float w, float h);
  float windowWidth() const { return windowW_; }
  float windowHeight() const { return windowH_; }

  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
  // The design resolution asked for (before the fit).
  float designResolutionWidth() const { return requestedW_; }
  float designResolutionHeight() const { return requestedH_; }
  ResolutionPolicy policy() const { return policy_; }
  // Window pixels per design unit.
  float scale() const { return scale_; }
  // The window in design units, after the fit.
  float visibleWidth() const { return visibleW_; }
  float visibleHeight() const { return visibleH_; }

  // A window pixel (origin top-left, y down) in design units (origin bottom-left, y up).
  void pixelToDesign(float px, float py, float* x, float* y) const;
  // And back.
  void designToPixel(float x, float y, float* px, float* py) const;

  void setContentScaleFactor(float f) { contentScale_ = f; }
  float contentScaleFactor() const { return contentScale_; }

 private:
  void update();
  float windowW_, windowH_;
  float requestedW_ = 0, requestedH_ = 0;
  float visibleW_ = 0, visibleH_ = 0;
  float scale_ = 1;
  float contentScale_ = 1;
  ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

}  // namespace engine
