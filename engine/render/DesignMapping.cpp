/*
 * Scales the design area to fill the output, taking the first size with both sides positive.
 */
#include "engine/render/DesignMapping.h"

#include "engine/render/Viewport.h"
#include "engine/core/Director.h"

namespace engine {

Affine DesignToPixelMapping(int outW, int outH) {
  float dw = 0, dh = 0;
  if (Viewport* v = Viewport::getInstance()) {
    dw = v->visibleWidth();
    dh = v->visibleHeight();
  }
  // Written negated so that a NaN size also falls through.
  if (!(dw > 0 && dh > 0)) {
    const Size s = Director::getInstance()->getDesignSize();
    dw = s.width;
    dh = s.height;
  }
  if (!(dw > 0 && dh > 0)) dw = float(outW), dh = float(outH);
  Affine m;
  m.a = float(outW) / dw;
  // With dh 320 and outH 640, y 80 lands on 480.
  m.d = -float(outH) / dh;
  m.ty = float(outH);
  return m;
}

}  // namespace engine
