// The decoders' picture settings as the author sees them: 0 to 256, where 128 is the decoder's 0.
// The shift wraps like the 32-bit arithmetic it stands for, so that a decoder's value near either
// limit gives a defined answer instead of an overflow.
#pragma once

#include <cstdint>

constexpr int32_t CodecToUserScale(int32_t codec) {
    return static_cast<int32_t>(static_cast<uint32_t>(codec) + 128u);
}
