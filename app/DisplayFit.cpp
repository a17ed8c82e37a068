/*
 * Keeps the whole design box visible by fixing one side and letting the other grow: a window wider
 * than the ratio 1.775 gains view width, any other gains view height.
 */
#include "app/DisplayFit.h"

DisplayFit ComputeDisplayFit(float devW, float devH) {
  DisplayFit f;
  // A window without a size is treated as the design size, which keeps the divisions below off
  // zero.
  if (devW <= 0 || devH <= 0) {
    devW = 1136;
    devH = 640;
  }
  f.curW = devW;
  f.curH = devH;
  const bool landscape = devW >= devH;
  f.screenW = landscape ? 1136.f : 640.f;
  f.screenH = landscape ? 640.f : 1136.f;
  f.designResolutionScale = 1136.f / 640.f;
  f.deviceResolutionScale = devW / devH;
  f.viewW = 1136;
  f.viewH = 640;
  if (f.designResolutionScale >= f.deviceResolutionScale) {
    f.viewH = devH * 1136.f / devW;
  } else {
    f.viewW = devW * 640.f / devH;
  }
  // 1280 x 640 has ratio 2, so gameLayerX is 72 and longDeviceX 35; 1024 x 768 gives viewH 852 and
  // gameLayerY 106.
  if (landscape && f.designResolutionScale < f.deviceResolutionScale) {
    f.policy = FitPolicy::FixedHeight;
    f.gameLayerX = (f.viewW - 1136.f) / 2.f;
    f.backgroundScale = f.viewW / 1136.f;
    if (f.viewW - 1136.f > 35.f) f.longDeviceX = 35;
  } else {
    f.policy = FitPolicy::FixedWidth;
    f.gameLayerY = (f.viewH - 640.f) / 2.f;
    f.backgroundScale = f.viewH / 640.f;
    if (!landscape && f.viewH - 640.f > 35.f) f.longDeviceY = 35;
  }
  return f;
}
