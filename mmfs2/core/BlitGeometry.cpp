#include "BlitGeometry.h"

#include <cstdint>

namespace mmfs2 {

namespace {

// Cuts [position, position + size) of one axis to [0, limit), moving the other side's position with
// it. 64-bit, so that callers' extreme positions and sizes cannot overflow.
bool ClipAxis(int64_t limit, int64_t& position, int64_t& other, int64_t& size) {
    if (position < 0) {
        other -= position;
        size += position;
        position = 0;
    }
    if (size > limit - position) size = limit - position;
    return size > 0;
}

bool Fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

bool ClipBlit(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
              BlitRect& r) {
    if (r.width <= 0 || r.height <= 0) return false;
    int64_t dx = r.dx, dy = r.dy, sx = r.sx, sy = r.sy, w = r.width, h = r.height;
    if (!ClipAxis(sourceWidth, sx, dx, w) || !ClipAxis(sourceHeight, sy, dy, h)) return false;
    if (!ClipAxis(destinationWidth, dx, sx, w) || !ClipAxis(destinationHeight, dy, sy, h)) return false;
    if (!Fits(dx) || !Fits(dy) || !Fits(sx) || !Fits(sy)) return false;
    r = BlitRect{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx), static_cast<int>(sy),
                 static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace mmfs2
