// A Surface's pixels as the pixel core sees them.
#pragma once

#include "SurfaceState.h"
#include "core/PixelView.h"

namespace mmfs2 {

inline PixelView ViewOf(const Surface& surface) {
    const SurfaceState& s = StateOf(surface);
    if (!s.pixels || s.width <= 0 || s.height <= 0) return PixelView{};
    return PixelView{s.pixels, s.width, s.height, s.pitch, s.depth == 24 ? 3 : 4};
}

inline int NormalDepth(int depth) { return depth == 24 ? 24 : 32; }

}  // namespace mmfs2
