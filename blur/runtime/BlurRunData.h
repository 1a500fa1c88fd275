// The instance record: the host's 672 bytes, then the object's fields. The host allocates it
// zero-filled and frees it; a zero-filled Surface is an empty one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"
#include "Surface.h"

struct BlurRunData {
    ObjectHeader header;   // 0..671: the host's
    int32_t blurX;         // 672: horizontal passes
    int32_t blurY;         // 676: vertical passes
    uint16_t maskImage;    // 680: image-bank handle of the mask picture
    uint16_t alignment682;
    Surface maskSurface;   // 684: the mask picture; owned by the record
    uint8_t maskEnabled;   // 732
    uint8_t alignment733[3];
};

static_assert(offsetof(BlurRunData, blurX) == 672);
static_assert(offsetof(BlurRunData, blurY) == 676);
static_assert(offsetof(BlurRunData, maskImage) == 680);
static_assert(offsetof(BlurRunData, maskSurface) == 684);
static_assert(offsetof(BlurRunData, maskEnabled) == 732);
static_assert(sizeof(BlurRunData) == 736);
