// The frame conversion of the Media Foundation player: the vector paths byte for byte against the
// reference on pictures of awkward sizes and strides, and the reference against known colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "mediafoundation/Nv12ToBgra.h"
#include "mediafoundation/ScaledConversion.h"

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

// The source place nearest the centre of each of `to` places over `from`, worked out apart from the
// player's arithmetic.
int NearestSource(int place, int from, int to) {
    return static_cast<int>(std::floor((place + 0.5) * from / to));
}

// A picture made at a smaller size is, pixel for pixel, the full conversion's pixel nearest each
// drawn one's centre, on every path; sizes it cannot give leave the output untouched.
TEST(Nv12Conversion, AScaledPictureIsTheFullPicturesNearestPixels) {
    struct Case {
        int width, height, outWidth, outHeight;
    } cases[] = {{1, 1, 1, 1},     {7, 5, 1, 1},       {33, 9, 33, 4},     {33, 9, 17, 9},   {97, 11, 31, 7},
                 {640, 360, 480, 270}, {1281, 3, 161, 2}, {1920, 1080, 161, 97}, {320, 240, 320, 240}};
    std::vector<ConversionPath> paths{ConversionPath::Reference};
    for (ConversionPath path : {ConversionPath::Sse2, ConversionPath::Avx2})
        if (ConversionPathRuns(path)) paths.push_back(path);
    for (ConversionPath path : paths) {
        ScaledConversion scaling;  // one for all sizes: what it keeps between frames must follow each change
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", " << c.width << " x " << c.height
                                            << " to " << c.outWidth << " x " << c.outHeight);
            Nv12Image image(c.width, c.height, 5, static_cast<unsigned>(c.width * 7 + c.outWidth));
            const std::vector<uint8_t> full = Convert(image, YuvMatrix::Bt709, ConversionPath::Reference, 0);
            const int padding = 12;
            const ptrdiff_t stride = static_cast<ptrdiff_t>(c.outWidth) * 4 + padding;
            std::vector<uint8_t> out(static_cast<size_t>(stride) * c.outHeight, 0xCD);
            ASSERT_TRUE(scaling.ConvertNv12(image.Picture(), YuvMatrix::Bt709, out.data(), stride, c.outWidth,
                                            c.outHeight, path));
            for (int y = 0; y < c.outHeight; ++y) {
                const int sy = NearestSource(y, c.height, c.outHeight);
                for (int x = 0; x < c.outWidth; ++x) {
                    const int sx = NearestSource(x, c.width, c.outWidth);
                    ASSERT_EQ(0, std::memcmp(&out[y * stride + x * 4], &full[(sy * c.width + sx) * 4], 4))
                        << "pixel " << x << "," << y << " (source " << sx << "," << sy << ")";
                }
                for (int b = 0; b < padding; ++b) ASSERT_EQ(out[y * stride + c.outWidth * 4 + b], 0xCD);
            }
        }
    }

    ScaledConversion scaling;
    Nv12Image image(16, 8, 0, 3);
    std::vector<uint8_t> out(32 * 4 * 16, 0xCD);
    const struct {
        int outWidth, outHeight;
    } refused[] = {{17, 8}, {16, 9}, {0, 4}, {8, 0}, {-1, 4}};
    for (const auto& size : refused) {
        EXPECT_FALSE(scaling.ConvertNv12(image.Picture(), YuvMatrix::Bt601, out.data(), 32 * 4, size.outWidth,
                                         size.outHeight))
            << size.outWidth << " x " << size.outHeight;
    }
    for (uint8_t byte : out) ASSERT_EQ(byte, 0xCD);
}

// BGRA frames (a decoder that gives no NV12) are picked the same way, a bottom-up one walked from its
// last row.
TEST(Nv12Conversion, BgraFramesArePickedTheSameWayEitherWayUp) {
    const int width = 9, height = 7, outWidth = 4, outHeight = 3;
    std::vector<uint32_t> rows(width * height);
    for (int i = 0; i < width * height; ++i) rows[i] = 0xFF000000u | static_cast<uint32_t>(i);
    for (bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
        const uint8_t* first = reinterpret_cast<const uint8_t*>(bottomUp ? &rows[(height - 1) * width] : rows.data());
        const ptrdiff_t stride = (bottomUp ? -1 : 1) * width * 4;
        std::vector<uint32_t> out(outWidth * outHeight, 0);
        ScaledConversion scaling;
        ASSERT_TRUE(scaling.PickBgra(first, stride, width, height, reinterpret_cast<uint8_t*>(out.data()),
                                     outWidth * 4, outWidth, outHeight));
        for (int y = 0; y < outHeight; ++y) {
            const int sy = NearestSource(y, height, outHeight);
            const int row = bottomUp ? height - 1 - sy : sy;
            for (int x = 0; x < outWidth; ++x)
                EXPECT_EQ(out[y * outWidth + x], rows[row * width + NearestSource(x, width, outWidth)]) << x << "," << y;
        }
    }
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
