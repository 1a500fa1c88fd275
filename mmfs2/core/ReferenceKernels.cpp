// Plain loops: the meaning of every kernel, and what the fast sets are tested against.
#include <cstring>

#include "PixelKernels.h"

namespace mmfs2 {

namespace {

// The sum is formed as an int, so 255 + 255 does not wrap before the shift; 3 and 4 give 3.
void BlendHalfBytes(uint8_t* dst, const uint8_t* src, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>((dst[i] + src[i]) >> 1);
}

// memcpy allows any alignment. On a little-endian machine B lands in the lowest byte, matching
// ColourToWord.
uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void CopyKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    for (std::size_t i = 0; i < pixels; ++i) {
        // The fourth byte is masked off the source only, so key must have a zero top byte or no
        // pixel would ever match.
        if ((Load32(src + 4 * i) & 0xFFFFFF) != key) std::memcpy(dst + 4 * i, src + 4 * i, 4);
    }
}

void BlendHalfKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if ((Load32(src + 4 * i) & 0xFFFFFF) != key) BlendHalfBytes(dst + 4 * i, src + 4 * i, 4);
    }
}

}  // namespace

const PixelKernels& ReferenceKernels() {
    static const PixelKernels kernels{"reference", &BlendHalfBytes, &CopyKeyed32, &BlendHalfKeyed32};
    return kernels;
}

}  // namespace mmfs2
