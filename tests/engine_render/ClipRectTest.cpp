// The clip rule both renderers share.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/ClipRect.h"

using engine::ClipRect;
using engine::Rect;

namespace {

// Exact float-free comparison by edges is enough here, as each expected rectangle lies on whole
// pixels.
bool same(const ClipRect& a, const ClipRect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(ClipRect, PixelsWhoseCentresAreInside) {
  // NaN in x has to give the empty span 0..0, while the valid y range 0..10 is kept.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* label;
    // Origin and size, while want holds edges with x1 and y1 exclusive: 10 wide 30 becomes 10..40.
    Rect px;
    ClipRect want;
  } cases[] = {
      {"whole pixels", Rect(10, 20, 30, 40), {10, 20, 40, 60}},
      // An edge on a pixel centre takes that pixel in on the low side only.
      {"half-pixel edges", Rect(7.5f, 0.5f, 80, 10), {7, 0, 87, 10}},
      {"no centre covered", Rect(2.51f, 0, 0.98f, 1), {3, 0, 3, 1}},
      {"larger than the output", Rect(-50, -50, 400, 400), {0, 0, 100, 80}},
      {"outside the output", Rect(150, 10, 20, 20), {100, 10, 100, 30}},
      {"huge", Rect(-1e30f, -1e30f, 2e30f, 2e30f), {0, 0, 100, 80}},
      {"not a number", Rect(nan, 0, 10, 10), {0, 0, 0, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ClipRect got = engine::clipRectFromPixels(c.px, 100, 80);
    EXPECT_TRUE(same(got, c.want)) << got.x0 << "," << got.y0 << " " << got.x1 << "," << got.y1;
  }
}

TEST(ClipRect, NestedClipsIntersectAndNeverInvert) {
  const ClipRect outer{10, 10, 50, 50};
  // The higher low edge and the lower high edge win on each axis: x 0..30 with 10..50 gives
  // 10..30.
  EXPECT_TRUE(same(engine::intersectClip({0, 20, 30, 90}, outer), {10, 20, 30, 50}));
  // Taken plainly, the edges would cross as 60..50. Equal edges are required, wherever they
  // collapse to.
  const ClipRect apart = engine::intersectClip({60, 60, 90, 90}, outer);
  EXPECT_EQ(apart.x1, apart.x0);
  EXPECT_EQ(apart.y1, apart.y0);
}

}  // namespace
