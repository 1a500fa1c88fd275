// Where a blit lands once it is clipped to its source and its destination.
#pragma once

namespace mmfs2 {

struct BlitRect {
    int dx, dy;  // destination position
    int sx, sy;  // source position
    int width, height;
};

// Clips to the source first (the destination moves with the source: pixels whose source lies
// outside keep their value), then to the destination. False when nothing is left.
bool ClipBlit(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight,
              BlitRect& rect);

}  // namespace mmfs2
