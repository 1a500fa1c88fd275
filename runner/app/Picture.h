// Pictures read from files (PNG, BMP, JPEG, ...), as 32-bit pixels in memory order B, G, R, A.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mfx::app {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top row first, 0xAARRGGBB words
};

// False with the reason when the file cannot be read as a picture.
bool LoadPicture(const std::string& path, Picture* picture, std::string* problem);
// Only the size, without decoding the pixels.
bool PictureSize(const std::string& path, int* width, int* height, std::string* problem);

// Writes 32-bit pixels (0xAARRGGBB words, top row first) as an opaque PNG file.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, int pitchWords);

}  // namespace mfx::app
