// The option bits of the video object's setup record.
#pragma once

#include <cstdint>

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
