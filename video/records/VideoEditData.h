// The video object's setup record, as the host stores it with the application.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"
#include "VideoOptions.h"

// Fills the record exactly from offset 26 to 160, so no padding precedes edReserved1.
constexpr std::size_t VIDEO_EDIT_FILE_NAME_SIZE = 134;

#pragma pack(push, 4)
// Packing to 4 caps the alignment of the whole record at 4 bytes, despite the double inside.
struct VideoEditData {
    EditDataHeader header;                       // 0
    int16_t edWidth;                             // 20
    int16_t edHeight;                            // 22
    uint16_t edOptions;                          // 24
    char edFileName[VIDEO_EDIT_FILE_NAME_SIZE];  // 26
    int32_t edReserved1[4];                      // 160
    double edReserved2;                          // 176
    uint8_t edReserved3[88];                     // 184
};
#pragma pack(pop)

// These offsets are the stored layout: a field that changes size or place stops the build instead
// of shifting every value read after it. The last field ends at 184 + 88 = 272.
static_assert(offsetof(VideoEditData, edWidth) == 20);
static_assert(offsetof(VideoEditData, edHeight) == 22);
static_assert(offsetof(VideoEditData, edOptions) == 24);
static_assert(offsetof(VideoEditData, edFileName) == 26);
static_assert(offsetof(VideoEditData, edReserved1) == 160);
static_assert(offsetof(VideoEditData, edReserved2) == 176);
static_assert(offsetof(VideoEditData, edReserved3) == 184);
static_assert(sizeof(VideoEditData) == 272);
