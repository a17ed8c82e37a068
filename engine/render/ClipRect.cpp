/*
 * Rounds the four edges to pixel boundaries one by one, then intersects with the output, which
 * also turns an inverted rectangle into an empty one.
 */
#include "engine/render/ClipRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One edge in whole pixels, within [0, hi].
int edge(float f, int hi) {
  if (!(f == f)) return 0;  // NaN: nothing visible
  // 2.5 gives 2 and 2.6 gives 3, so rectangles sharing an edge neither overlap nor leave a gap.
  const int e = int(std::ceil(std::min(std::max(f, -1.0f), float(hi) + 1.0f) - 0.5f));
  return std::min(std::max(e, 0), hi);
}

}  // namespace

ClipRect intersectClip(const ClipRect& c, const ClipRect& outer) {
  ClipRect r{std::max(c.x0, outer.x0), std::max(c.y0, outer.y0), std::min(c.x1, outer.x1),
             std::min(c.y1, outer.y1)};
  // Disjoint spans [0, 4) and [6, 9) give 6 and 4; x1 becomes 6.
  if (r.x1 < r.x0) r.x1 = r.x0;
  if (r.y1 < r.y0) r.y1 = r.y0;
  return r;
}

ClipRect clipRectFromPixels(const Rect& px, int w, int h) {
  const ClipRect c{edge(px.getMinX(), w), edge(px.getMinY(), h), edge(px.getMaxX(), w),
                   edge(px.getMaxY(), h)};
  return intersectClip(c, ClipRect{0, 0, w, h});
}

}  // namespace engine
