/*
 * Holds the display globals and turns design coordinates into view coordinates. PublishDisplayFit
 * copies a computed fit in, and DesignPoint and ScreenScale read it from then on. Before that the
 * screen size is zero, and both fall back to a 1136 x 640 screen.
 */
#include "app/Display.h"

const engine::Size designResolutionSize(1136, 640);
engine::Size CurscreenSize;
engine::Size screenSize;
float designResolutionScale;
float deviceResolutionScale;
engine::Size ViewResolutionSize(1136, 640);
float BackgroundScale = 1.0f;
float GameLayerPositionX;
float GameLayerPositionY;
float LongdeviceScaleXDiff;
float LongdeviceScaleYDiff;
float SpriteScale = 1.0f;

// A 1280 x 640 window has a view 1280 units wide, so design point (568, 320) lands at (640, 320),
// still the centre.
engine::Vec2 DesignPoint(float x, float y) {
  const float sw = screenSize.width > 0 ? screenSize.width : 1136.f;
  const float sh = screenSize.height > 0 ? screenSize.height : 640.f;
  return {x * ViewResolutionSize.width / sw, y * ViewResolutionSize.height / sh};
}

float ScreenScale() {
  const float sw = screenSize.width > 0 ? screenSize.width : 1136.f;
  const float sh = screenSize.height > 0 ? screenSize.height : 640.f;
  const bool wide = sw >= sh;
  const float w = wide ? 1136.f : 640.f;
  const float h = wide ? 640.f : 1136.f;
  // Once a fit is published, screenSize equals the box picked above, so both ratios and their
  // average are 1.
  return (sw / w + sh / h) / 2.f;
}

// SpriteScale is not part of a fit and keeps its value here.
void PublishDisplayFit(const DisplayFit& fit) {
  CurscreenSize = engine::Size(fit.curW, fit.curH);
  screenSize = engine::Size(fit.screenW, fit.screenH);
  designResolutionScale = fit.designResolutionScale;
  deviceResolutionScale = fit.deviceResolutionScale;
  ViewResolutionSize = engine::Size(fit.viewW, fit.viewH);
  GameLayerPositionX = fit.gameLayerX;
  GameLayerPositionY = fit.gameLayerY;
  BackgroundScale = fit.backgroundScale;
  LongdeviceScaleXDiff = fit.longDeviceX;
  LongdeviceScaleYDiff = fit.longDeviceY;
}

void ResetDisplayGlobals() {
  CurscreenSize = engine::Size();
  screenSize = engine::Size();
  designResolutionScale = deviceResolutionScale = 0;
  ViewResolutionSize = engine::Size(1136, 640);
  BackgroundScale = 1.0f;
  GameLayerPositionX = GameLayerPositionY = 0;
  LongdeviceScaleXDiff = LongdeviceScaleYDiff = 0;
  SpriteScale = 1.0f;
}
