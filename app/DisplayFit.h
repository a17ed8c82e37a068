#pragma once
// How the fixed 1136 x 640 design fits a window: the visible area in design
// units, the offsets of the design box inside it and the backdrop scale.

enum class FitPolicy { FixedWidth, FixedHeight };

struct DisplayFit {
  float curW = 0, curH = 0;              // window size in pixels
  float screenW = 0, screenH = 0;        // 1136 x 640, or 640 x 1136 for a portrait window
  float designResolutionScale = 0;       // 1136 / 640
  float deviceResolutionScale = 0;       // window width / height
  float viewW = 1136, viewH = 640;       // visible area in design units
  FitPolicy policy = FitPolicy::FixedWidth;
  float gameLayerX = 0, gameLayerY = 0;  // offset of the design box in the visible area
  float backgroundScale = 1;             // growth of a 1136 x 640 backdrop to cover the view
  float longDeviceX = 0, longDeviceY = 0;
};

// The fit for a window of devW x devH pixels (both above 0).
DisplayFit ComputeDisplayFit(float devW, float devH);
