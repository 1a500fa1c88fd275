// A rectangle of pixels in memory as the pixel core sees it. No Windows headers here: this code also
// builds natively (sanitizers, benchmarks).
#pragma once

#include <cstdint>

namespace mmfs2 {

// Colours cross the core as 0x00BBGGRR values (the layout of a Windows COLORREF). Pixels are stored
// B, G, R (and a fourth byte on 32-bit rows, which nothing reads).
using Colour = uint32_t;

struct PixelView {
    uint8_t* pixels = nullptr;  // top row first
    int width = 0;
    int height = 0;
    int pitch = 0;          // bytes from one row to the next
    int bytesPerPixel = 4;  // 4 or 3

    bool valid() const { return pixels && width > 0 && height > 0; }
    uint8_t* row(int y) const { return pixels + static_cast<intptr_t>(y) * pitch; }
    uint8_t* at(int x, int y) const { return row(y) + static_cast<intptr_t>(x) * bytesPerPixel; }
};

// Bytes of one row, rounded up to 4 as device-independent bitmaps need.
inline int RowPitch(int width, int bytesPerPixel) { return (width * bytesPerPixel + 3) & ~3; }

inline Colour ReadColour(const PixelView& view, int x, int y) {
    const uint8_t* p = view.at(x, y);
    return static_cast<Colour>(p[2]) | (static_cast<Colour>(p[1]) << 8) |
           (static_cast<Colour>(p[0]) << 16);
}

inline void WriteColour(const PixelView& view, int x, int y, Colour colour) {
    uint8_t* p = view.at(x, y);
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
    if (view.bytesPerPixel == 4) p[3] = 0;
}

// The 32-bit pixel word whose B, G, R bytes give the colour (fourth byte 0).
inline uint32_t ColourToWord(Colour colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
inline Colour WordToColour(uint32_t word) { return ColourToWord(word & 0xFFFFFF); }

}  // namespace mmfs2
