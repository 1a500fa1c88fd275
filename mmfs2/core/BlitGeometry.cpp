#include "BlitGeometry.h"

namespace mmfs2 {

namespace {

// Cuts [position, position + size) of one axis to [0, limit), moving the other side's position with it.
void ClipAxis(int limit, int& position, int& other, int& size) {
    if (position < 0) {
        other -= position;
        size += position;
        position = 0;
    }
    if (size > limit - position) size = limit - position;
}

}  // namespace

bool ClipBlit(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
              BlitRect& r) {
    if (r.width <= 0 || r.height <= 0) return false;
    ClipAxis(sourceWidth, r.sx, r.dx, r.width);
    ClipAxis(sourceHeight, r.sy, r.dy, r.height);
    if (r.width <= 0 || r.height <= 0) return false;
    ClipAxis(destinationWidth, r.dx, r.sx, r.width);
    ClipAxis(destinationHeight, r.dy, r.sy, r.height);
    return r.width > 0 && r.height > 0;
}

}  // namespace mmfs2
