#pragma once
// The view: the window's size in pixels and how the design resolution maps
// onto it. With a fixed-width policy the design width spans the window and
// the visible height follows the aspect ratio; with fixed height the design
// height spans it and the visible width follows. Visible origin is (0, 0).

namespace engine {

enum class ResolutionPolicy { FixedWidth, FixedHeight };

class GLView {
 public:
  static GLView* getInstance();      // the installed view, or null
  static void install(GLView* view); // takes ownership; replaces any previous view

  GLView(float framePixelsW, float framePixelsH);

  void setFrameSize(float w, float h);
  float frameWidth() const { return frameW_; }
  float frameHeight() const { return frameH_; }

  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
  float designWidth() const { return designW_; }
  float designHeight() const { return designH_; }
  ResolutionPolicy policy() const { return policy_; }
  // Design units per window pixel are 1 / scale().
  float scale() const { return scale_; }
  float visibleWidth() const { return designW_; }
  float visibleHeight() const { return designH_; }

  // A window pixel (origin top-left, y down) in design units (origin bottom-left, y up).
  void pixelToDesign(float px, float py, float* x, float* y) const;
  // And back.
  void designToPixel(float x, float y, float* px, float* py) const;

  void setContentScaleFactor(float f) { contentScale_ = f; }
  float contentScaleFactor() const { return contentScale_; }

 private:
  void update();
  float frameW_, frameH_;
  float requestedW_ = 0, requestedH_ = 0;
  float designW_ = 0, designH_ = 0;
  float scale_ = 1;
  float contentScale_ = 1;
  ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

}  // namespace engine
