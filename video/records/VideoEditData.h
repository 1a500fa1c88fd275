// The video object's setup record, as the host stores it with the application.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "HostRecords.h"

enum VideoOption : uint16_t {
    VOPT_PLAY_AT_START = 0x0002,
    VOPT_DEFAULT_SIZE = 0x0004,
    VOPT_X2 = 0x0008,
    VOPT_FRAME_MODE = 0x0010,
    VOPT_HIDE_AT_START = 0x0040,
    VOPT_KEEP_ASPECT = 0x0080,
    VOPT_BORDER_STATIC = 0x0100,
    VOPT_BORDER_CLIENT = 0x0200,
    VOPT_BORDER_DIALOG = 0x0400,
};

constexpr std::size_t VIDEO_EDIT_FILE_NAME_SIZE = 134;

#pragma pack(push, 4)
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

static_assert(offsetof(VideoEditData, edWidth) == 20);
static_assert(offsetof(VideoEditData, edHeight) == 22);
static_assert(offsetof(VideoEditData, edOptions) == 24);
static_assert(offsetof(VideoEditData, edFileName) == 26);
static_assert(offsetof(VideoEditData, edReserved1) == 160);
static_assert(offsetof(VideoEditData, edReserved2) == 176);
static_assert(offsetof(VideoEditData, edReserved3) == 184);
static_assert(sizeof(VideoEditData) == 272);
