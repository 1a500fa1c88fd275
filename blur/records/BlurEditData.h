// The setup record the host stores with the application and hands to CreateRunObject.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"

// New objects get 36 bytes from the host (the size the identification record declares);
// CreateObject grows it to 40. Nothing reads beyond byte 35, so both sizes read the same.
constexpr uint16_t BLUR_EDIT_DATA_DECLARED_SIZE = 36;
constexpr std::size_t BLUR_EDIT_DATA_SIZE = 40;

#pragma pack(push, 1)
struct BlurEditData {
    EditDataHeader header;  // 0: the host's
    int16_t width;          // 20
    int16_t height;         // 22
    uint8_t maskEnabled;    // 24: 1 blurs only where the mask is not black
    uint8_t alignment25;
    uint16_t maskImage;     // 26: image-bank handle, 0 = none
    int32_t blurX;          // 28: horizontal passes
    int32_t blurY;          // 32: vertical passes
    int32_t reserved;       // 36: set to 4 once grown, never read
};
#pragma pack(pop)

static_assert(offsetof(BlurEditData, width) == 20);
static_assert(offsetof(BlurEditData, height) == 22);
static_assert(offsetof(BlurEditData, maskEnabled) == 24);
static_assert(offsetof(BlurEditData, maskImage) == 26);
static_assert(offsetof(BlurEditData, blurX) == 28);
static_assert(offsetof(BlurEditData, blurY) == 32);
static_assert(offsetof(BlurEditData, reserved) == 36);
static_assert(sizeof(BlurEditData) == BLUR_EDIT_DATA_SIZE);
