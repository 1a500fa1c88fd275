// The instance record: the host's 672 bytes, then the object's fields. The host allocates it
// zero-filled and frees it. The mask surface is made in its slot at creation and destroyed when the
// instance ends; zero-filled storage is no surface of an unknown library, so maskMade tells whether
// the slot holds one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"
#include "SurfaceSlot.h"

struct BlurRunData {
    ObjectHeader header;      // 0..671: the host's
    int32_t blurX;            // 672: horizontal passes
    int32_t blurY;            // 676: vertical passes
    uint16_t maskImage;       // 680: image-bank handle of the mask picture
    uint16_t alignment682;
    uint32_t alignment684;
    SurfaceSlot maskSurface;  // 688: the mask picture; owned by the record
    uint8_t maskEnabled;      // 944
    uint8_t maskMade;         // 945: 1 from creation until the instance ends
    uint8_t alignment946[6];
};

static_assert(offsetof(BlurRunData, blurX) == 672);
static_assert(offsetof(BlurRunData, blurY) == 676);
static_assert(offsetof(BlurRunData, maskImage) == 680);
static_assert(offsetof(BlurRunData, maskSurface) == 688);
static_assert(offsetof(BlurRunData, maskEnabled) == 944);
static_assert(offsetof(BlurRunData, maskMade) == 945);
static_assert(sizeof(BlurRunData) == 952);

// The mask surface, or null before creation and after the instance has ended.
inline Surface* MaskSurface(BlurRunData& record) { return record.maskMade ? &record.maskSurface.get() : nullptr; }
