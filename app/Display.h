#pragma once
// Display globals: the design size, the visible area and the scales and
// offsets every screen places its content with. Written once at launch.
#include "app/DisplayFit.h"
#include "engine/core/Geometry.h"

extern const engine::Size designResolutionSize;
extern engine::Size CurscreenSize;
extern engine::Size screenSize;
extern float designResolutionScale;
extern float deviceResolutionScale;
extern engine::Size ViewResolutionSize;
extern float BackgroundScale;
extern float GameLayerPositionX;
extern float GameLayerPositionY;
extern float LongdeviceScaleXDiff;
extern float LongdeviceScaleYDiff;
extern float SpriteScale;

// A design point spread over the visible area.
engine::Vec2 DesignPoint(float x, float y);
// The scale that brings a sprite to full size (1 with the fit of this game).
float ScreenScale();
// Publishes a window's fit in the globals above (the launch once; tests per window).
void PublishDisplayFit(const DisplayFit& fit);
// Back to the values before launch (tests).
void ResetDisplayGlobals();
