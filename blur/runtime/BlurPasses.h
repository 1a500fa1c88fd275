// The averaging passes shared by the run-time display and the editor's preview.
#pragma once

#include <cstdint>

#include "Surface.h"

// A rectangle's width or height without overflow: a span beyond 32 bits (an action may set any size)
// comes out as the largest or most negative value, of which no work surface can be made.
inline int RectangleExtent(LONG from, LONG to) {
    const int64_t span = static_cast<int64_t>(to) - from;
    return span > INT32_MAX ? INT32_MAX : span < INT32_MIN ? INT32_MIN : static_cast<int>(span);
}

// result and copy hold the same width x height picture. Each pass blends copy onto result shifted by
// one pixel (up on even passes, down on odd ones: the directions alternate so that the blur stays
// centred) and copies the result back. All blurY vertical passes run before the blurX horizontal
// ones; a count of 0 or less makes none. Large counts end once the picture has settled into one or two
// pictures, with the one their parity gives. result holds the blurred picture afterwards.
void RunBlurPasses(Surface& result, Surface& copy, int width, int height, int blurX, int blurY);
