/*
 * Moves pictures between files and 32-bit pixel words, with the stb libraries decoding and
 * encoding. Loading packs stb's separate R, G, B, A bytes into 0xAARRGGBB words; writing unpacks
 * such words into three bytes a pixel and drops alpha. The two implementation macros place the
 * libraries' code in this source, so defining them in a second one would clash at link time.
 */
#include "Picture.h"

#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include "stb/stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb/stb_image_write.h"

namespace mfx::app {

bool LoadPicture(const std::string& path, Picture* picture, std::string* problem) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for four bytes a pixel whatever the file holds, which the loop's step of 4 relies
    // on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (problem) *problem = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    picture->width = w;
    picture->height = h;
    picture->pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const unsigned char* p = data + 4 * i;
        // Bytes R=0x11, G=0x22, B=0x33, A=0xFF become 0xFF112233.
        picture->pixels[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) |
                             uint32_t{p[2]};
    }
    stbi_image_free(data);
    return true;
}

bool PictureSize(const std::string& path, int* width, int* height, std::string* problem) {
    int channels = 0;
    if (!stbi_info(path.c_str(), width, height, &channels)) {
        if (problem) *problem = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, int pitchWords) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // The pitch counts words, not bytes, and may exceed width; the output rows are packed.
        const uint32_t* row = pixels + static_cast<std::size_t>(y) * pitchWords;
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<unsigned char>(row[x] >> 16);
            out[3 * x + 1] = static_cast<unsigned char>(row[x] >> 8);
            out[3 * x + 2] = static_cast<unsigned char>(row[x]);
        }
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace mfx::app
