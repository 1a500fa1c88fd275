// The frame conversion of the Media Foundation player: the vector paths byte for byte against the
// reference on pictures of awkward sizes and strides, and the reference against known colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mediafoundation/Nv12ToBgra.h"

namespace {

struct Nv12Image {
    Nv12Image(int width, int height, int padding, unsigned seed) : width(width), height(height) {
        lumaStride = width + padding;
        chromaStride = 2 * ((width + 1) / 2) + padding;
        luma.resize(static_cast<size_t>(lumaStride) * height);
        chroma.resize(static_cast<size_t>(chromaStride) * ((height + 1) / 2));
        std::mt19937 random(seed);
        // Every byte value, extremes included: out-of-range studio values must clamp alike.
        for (uint8_t& byte : luma) byte = static_cast<uint8_t>(random());
        for (uint8_t& byte : chroma) byte = static_cast<uint8_t>(random());
    }
    Nv12Picture Picture() const {
        return {luma.data(), lumaStride, chroma.data(), chromaStride, width, height};
    }
    int width, height;
    ptrdiff_t lumaStride, chromaStride;
    std::vector<uint8_t> luma, chroma;
};

std::vector<uint8_t> Convert(const Nv12Image& image, YuvMatrix matrix, ConversionPath path, int outPadding) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(image.width) * 4 + outPadding;
    // Bytes past each row (the padding) must stay as they were: 0xCD.
    std::vector<uint8_t> out(static_cast<size_t>(stride) * image.height, 0xCD);
    ConvertNv12ToBgra(image.Picture(), matrix, out.data(), stride, path);
    return out;
}

TEST(Nv12Conversion, VectorPathsGiveTheReferenceBytesForAwkwardSizes) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {15, 3}, {16, 2}, {17, 5}, {31, 7}, {32, 4}, {33, 9},
                            {47, 1}, {65, 3}, {97, 11}, {320, 240}, {1281, 3}};
    int compared = 0;
    for (ConversionPath path : {ConversionPath::Sse2, ConversionPath::Avx2}) {
        if (!ConversionPathRuns(path)) continue;
        for (const auto& size : sizes) {
            for (int padding : {0, 3, 64}) {
                for (YuvMatrix matrix : {YuvMatrix::Bt601, YuvMatrix::Bt709}) {
                    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", " << size[0] << " x "
                                                    << size[1] << ", padding " << padding << ", matrix "
                                                    << static_cast<int>(matrix));
                    Nv12Image image(size[0], size[1], padding, static_cast<unsigned>(size[0] * 131 + padding));
                    ASSERT_EQ(Convert(image, matrix, path, padding),
                              Convert(image, matrix, ConversionPath::Reference, padding));
                    ++compared;
                }
            }
        }
    }
    // SSE2 is always there on the machines that run the host.
    EXPECT_GE(compared, 13 * 3 * 2);
    std::printf("[ figures ] fastest path here: %d (0 reference, 1 SSE2, 2 AVX2)\n",
                static_cast<int>(FastestConversionPath()));
}

TEST(Nv12Conversion, StudioColoursComeOutAsTheirRgb) {
    struct Case {
        uint8_t y, u, v;
        YuvMatrix matrix;
        int blue, green, red;
    } cases[] = {
        {16, 128, 128, YuvMatrix::Bt601, 0, 0, 0},          // black
        {235, 128, 128, YuvMatrix::Bt601, 255, 255, 255},   // white
        {0, 128, 128, YuvMatrix::Bt601, 0, 0, 0},           // below black clamps
        {255, 255, 255, YuvMatrix::Bt601, 255, 126, 255},  // far above white clamps
        {81, 90, 240, YuvMatrix::Bt601, 0, 0, 255},         // red
        {145, 54, 34, YuvMatrix::Bt601, 0, 255, 0},         // green
        {41, 240, 110, YuvMatrix::Bt601, 255, 0, 0},        // blue
        {63, 102, 240, YuvMatrix::Bt709, 0, 0, 255},        // red
        {173, 42, 26, YuvMatrix::Bt709, 0, 255, 0},         // green
        {32, 240, 118, YuvMatrix::Bt709, 255, 0, 0},        // blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Y " << int(c.y) << " U " << int(c.u) << " V " << int(c.v));
        // 2 x 2: one chroma sample for the four pixels.
        const uint8_t luma[4] = {c.y, c.y, c.y, c.y};
        const uint8_t chroma[2] = {c.u, c.v};
        uint8_t out[16] = {};
        ConvertNv12ToBgra({luma, 2, chroma, 2, 2, 2}, c.matrix, out, 8, ConversionPath::Reference);
        for (int pixel = 0; pixel < 4; ++pixel) {
            EXPECT_NEAR(out[pixel * 4 + 0], c.blue, 4);
            EXPECT_NEAR(out[pixel * 4 + 1], c.green, 4);
            EXPECT_NEAR(out[pixel * 4 + 2], c.red, 4);
            EXPECT_EQ(out[pixel * 4 + 3], 255);
        }
    }
}

}  // namespace
