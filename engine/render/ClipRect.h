#pragma once
// Clip rectangles in whole output pixels, [x0, x1) x [y0, y1), shared by both
// renderers so that they clip alike.
#include "engine/core/Geometry.h"

namespace engine {

struct ClipRect {
  int x0, y0, x1, y1;
};

// The pixels of a w x h output that a rectangle in output pixels (y down)
// covers: a pixel is inside when its centre is, so an edge e becomes
// ceil(e - 0.5). Edges are limited to the output first (so a huge or
// non-finite rectangle converts safely); a NaN edge covers nothing. Never
// inverted: an empty result has x1 == x0 or y1 == y0.
ClipRect clipRectFromPixels(const Rect& px, int w, int h);

// The part of `c` inside `outer`; never inverted.
ClipRect intersectClip(const ClipRect& c, const ClipRect& outer);

}  // namespace engine
