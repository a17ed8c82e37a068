#pragma once
// The splash screen's artwork, as the splash and both loading screens show it: the backdrop,
// the coin, the star and the light ring popping in, the title, the loading
// animation and the loading bar (without its percentage label), and the
// banner backdrop that hangs below the design area until the banner's view
// scale lifts the game.
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ProgressTimer.h"

struct LoadingArtwork {
  engine::RefPtr<engine::Sprite> lightRing;
  engine::RefPtr<engine::Sprite> title;
  engine::RefPtr<engine::ProgressTimer> bar;
};

// Adds the artwork to `layer`; the bar runs from 0 % to 100 % in `barSeconds`
// (0: it stays at 0 % for its owner to fill, as the splash screen does).
// The light ring reaches full size 0.9 s after the screen opens
// (kLightRingPopInEnd); the caller may go on animating it from there.
LoadingArtwork AddLoadingArtwork(engine::Node* layer, float barSeconds);
constexpr float kLightRingPopInEnd = 0.9f;

// "Ad_Size.png" anchored at its top centre at design point (x, 0), depth 10000.
void AddBannerBackdrop(engine::Node* layer, float x);
