// Bitmaps as resources and files hold them: palette and true-colour, bottom-up and top-down.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BmpDecode.h"

using namespace mmfs2;

namespace {

// Builds bitmaps byte by byte in memory and checks what DecodeDib and DecodeBmpFile make of them.
// Put32 and Put16 append little-endian values, InfoHeader strings them into a 40-byte header, and
// the tests add palette and pixels behind it before decoding. Decoded words are expected as
// 0x00RRGGBB with the top row first, however the rows were stored, while the transparent colour is
// a COLORREF, so comparisons between the two go through ColourToWord.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A negative height survives the cast as two's complement: -2 becomes 0xFFFFFFFE, which marks rows
// stored top first.
std::vector<uint8_t> InfoHeader(int width, int height, int bits, int colours) {
    std::vector<uint8_t> b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(bits));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(colours));
    Put32(b, 0);
    return b;
}

TEST(BitmapDecode, EightBitBottomUpTakesPaletteEntryZeroAsTransparent) {
    auto b = InfoHeader(3, 2, 8, 3);
    // Entry 1 goes out as the bytes FF 00 00 00, that is blue 255, which as a COLORREF is
    // 0x00FF0000.
    for (uint32_t bgr : {0x00FF00FFu, 0x000000FFu, 0x0000FF00u}) Put32(b, bgr);  // B,G,R bytes
    // Bottom row first: bottom = 1 2 0, top = 0 1 2; each row padded to 4 bytes.
    for (uint8_t v : {1, 2, 0, 0, 0, 1, 2, 0}) b.push_back(v);
    DecodedBitmap out;
    std::string error;
    ASSERT_TRUE(DecodeDib(b.data(), b.size(), out, &error)) << error;
    EXPECT_EQ(3, out.width);
    EXPECT_EQ(2, out.height);
    EXPECT_EQ(0x00FF00FFu, out.transparent);  // magenta as a COLORREF
    EXPECT_EQ(ColourToWord(0x00FF00FF), out.words[0]);  // top-left: entry 0
    EXPECT_EQ(ColourToWord(0x00FF0000), out.words[1]);  // entry 1: blue
    EXPECT_EQ(ColourToWord(0x0000FF00), out.words[2]);  // entry 2: green
    EXPECT_EQ(ColourToWord(0x00FF0000), out.words[3]);  // bottom-left: entry 1
}

TEST(BitmapDecode, TrueColourTopDownTakesTheTopLeftPixelAsTransparent) {
    auto b = InfoHeader(2, -2, 24, 0);
    // Row 0: (B,G,R) 10 20 30, 40 50 60, pad 2; row 1: 0 0 0, 255 255 255, pad 2.
    for (uint8_t v : {10, 20, 30, 40, 50, 60, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0}) b.push_back(v);
    DecodedBitmap out;
    ASSERT_TRUE(DecodeDib(b.data(), b.size(), out, nullptr));
    EXPECT_EQ(0x001E140Au, out.words[0]);
    EXPECT_EQ(0x00FFFFFFu, out.words[3]);
    EXPECT_EQ(0x001E140Au, ColourToWord(out.transparent));
}

TEST(BitmapDecode, RefusesWhatItCannotRead) {
    DecodedBitmap out;
    std::string error;
    auto shortPixels = InfoHeader(4, 4, 24, 0);
    // Four rows of 4 x 3 = 12 bytes need 48; only 10 are there.
    shortPixels.resize(shortPixels.size() + 10);
    EXPECT_FALSE(DecodeDib(shortPixels.data(), shortPixels.size(), out, &error));
    EXPECT_FALSE(error.empty());
    auto rle = InfoHeader(2, 2, 8, 0);
    rle[16] = 1;  // BI_RLE8
    // Enough bytes for a full 256-entry palette and the pixels, so that the compression field, not
    // the length, is the reason to refuse.
    rle.resize(rle.size() + 2048);
    EXPECT_FALSE(DecodeDib(rle.data(), rle.size(), out, &error));
    auto zero = InfoHeader(0, 2, 24, 0);
    zero.resize(zero.size() + 64);
    EXPECT_FALSE(DecodeDib(zero.data(), zero.size(), out, &error));
    EXPECT_FALSE(DecodeDib(nullptr, 0, out, &error));
    const uint8_t notBmp[20] = {'P', 'K'};
    EXPECT_FALSE(DecodeBmpFile(notBmp, sizeof(notBmp), out, &error));
}

TEST(BitmapDecode, FileHeaderPixelOffsetIsHonoured) {
    auto info = InfoHeader(1, 1, 32, 0);
    std::vector<uint8_t> file = {'B', 'M'};
    Put32(file, 0);
    Put32(file, 0);
    // The file header takes 2 + 4 + 4 + 4 = 14 bytes, so the pixels start at byte 62.
    Put32(file, 14 + 40 + 8);  // a gap of 8 bytes before the pixels
    file.insert(file.end(), info.begin(), info.end());
    // A decoder that ignored the offset would read 0x00EEEEEE from this filler.
    for (int i = 0; i < 8; ++i) file.push_back(0xEE);
    for (uint8_t v : {3, 2, 1, 0}) file.push_back(v);
    DecodedBitmap out;
    ASSERT_TRUE(DecodeBmpFile(file.data(), file.size(), out, nullptr));
    EXPECT_EQ(0x00010203u, out.words[0]);
}

}  // namespace
