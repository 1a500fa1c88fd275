// Copies and blends of a rectangle between two pixel views.
//
// Operation 0 copies. Operation 1 blends: each colour byte becomes
// (source * p + destination * (128 - p)) >> 7 with p the parameter clamped to 0..128, which for the
// usual p = 64 is the truncating mean (a + b) >> 1. Mode 1 skips the source pixels whose colour is
// the transparent colour. Views of 3 and 4 bytes a pixel mix freely.
#pragma once

#include "BlitGeometry.h"
#include "PixelKernels.h"
#include "PixelView.h"

namespace mmfs2 {

enum BlitModeValue { MODE_OPAQUE = 0, MODE_TRANSPARENT = 1 };
enum BlitOperationValue { OPERATION_COPY = 0, OPERATION_BLEND = 1 };

struct BlitParams {
    int mode = MODE_OPAQUE;
    int operation = OPERATION_COPY;
    int parameter = 64;
    Colour transparent = 0;  // of the source
};

// False for an operation or mode this library does not know (nothing is drawn).
bool KnownBlit(const BlitParams& params);

// The fast path: row kernels where the layouts allow, per pixel elsewhere. rect is clipped here.
// Source and destination may be the same pixels (the source rectangle is read before any write).
bool Blit(const PixelView& source, const PixelView& destination, BlitRect rect,
          const BlitParams& params, const PixelKernels& kernels = ActiveKernels());

// The meaning of Blit, one pixel at a time; what the fast path is tested against.
bool BlitReference(const PixelView& source, const PixelView& destination, BlitRect rect,
                   const BlitParams& params);

void FillRect(const PixelView& view, int x, int y, int width, int height, Colour colour);

// A one-pixel line from (x1, y1) to (x2, y2), both ends drawn (Bresenham); pixels outside are skipped.
void DrawLine(const PixelView& view, int x1, int y1, int x2, int y2, Colour colour);

}  // namespace mmfs2
