#pragma once
// The placeholder art: draws any image or sheet frame of the catalogue by name.
#include <string>

#include "Canvas.h"

namespace assetgen {

// Draws the picture called `name` into `c` (already sized from the catalogue).
// Returns false when no painter knows the name (the caller then draws a
// labelled fallback so the pack is still complete).
bool paintImage(const std::string& name, Canvas& c);
// A clearly labelled fallback picture.
void paintFallback(const std::string& name, Canvas& c);

}  // namespace assetgen
