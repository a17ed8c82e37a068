#pragma once
// The mapping from design units (y up) to the pixels of an output of
// outW x outH (y down): the installed view's design size, else the director's,
// else one unit per pixel.
#include "engine/core/Geometry.h"

namespace engine {

Affine DesignToPixelMapping(int outW, int outH);

}  // namespace engine
