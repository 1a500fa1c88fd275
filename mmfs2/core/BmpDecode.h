// Device-independent bitmaps (a resource's bytes, or a .bmp file) decoded into 32-bit pixel words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PixelView.h"

namespace mmfs2 {

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;  // top row first, ColourToWord layout
    // Palette bitmaps: palette entry 0. Others: the top-left pixel.
    Colour transparent = 0;
};

// bytes start at the BITMAPINFOHEADER (a bitmap resource). Uncompressed 1, 4, 8, 24 and 32 bits,
// bottom-up or top-down. False with a reason for anything else.
bool DecodeDib(const uint8_t* bytes, std::size_t size, DecodedBitmap& out, std::string* error);
// bytes start at the 14-byte file header ("BM").
bool DecodeBmpFile(const uint8_t* bytes, std::size_t size, DecodedBitmap& out, std::string* error);

}  // namespace mmfs2
