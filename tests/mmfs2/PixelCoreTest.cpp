// The fast blit path against the per-pixel reference, byte for byte, on awkward geometry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/BlitGeometry.h"
#include "core/PixelBlit.h"

using namespace mmfs2;

namespace {

struct Image {
    std::vector<uint8_t> bytes;
    PixelView view;
    // offset shifts the first pixel off any alignment; pitch gets slack at each row's end.
    Image(int width, int height, int bytesPerPixel, int offset, uint32_t seed) {
        int pitch = RowPitch(width, bytesPerPixel) + 8;
        bytes.resize(static_cast<std::size_t>(pitch) * height + offset + 16);
        std::mt19937 random(seed);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        view = PixelView{bytes.data() + offset, width, height, pitch, bytesPerPixel};
    }
    // Plants the key colour in about a third of the pixels so that keyed paths skip some.
    void Plant(Colour key, uint32_t seed) {
        std::mt19937 random(seed);
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                if (random() % 3 == 0) WriteColour(view, x, y, key);
    }
};

struct Case {
    int sw, sh, dw, dh;
    BlitRect rect;
};

const Case kCases[] = {
    {17, 9, 17, 9, {0, 0, 0, 0, 17, 9}},        // whole, odd width
    {33, 7, 40, 11, {3, 2, 1, 0, 31, 7}},       // inside, odd offsets
    {31, 13, 31, 13, {0, 0, 0, -1, 31, 13}},    // vertical pass up
    {31, 13, 31, 13, {0, 0, 0, 1, 31, 13}},     // vertical pass down
    {31, 13, 31, 13, {0, 0, -1, 0, 31, 13}},    // horizontal pass left
    {31, 13, 31, 13, {0, 0, 1, 0, 31, 13}},     // horizontal pass right
    {20, 20, 15, 15, {-4, -3, 0, 0, 30, 30}},   // off the destination's top-left and bottom-right
    {20, 20, 25, 25, {10, 10, -5, -6, 40, 40}}, // source reaching out on every side
    {5, 3, 64, 2, {1, 0, 0, 0, 5, 3}},          // narrow rows: only scalar tails
    {70, 4, 70, 4, {1, 1, 2, 1, 67, 3}},        // rows longer than the unrolled loop
    {131, 5, 131, 5, {0, 0, 1, -1, 131, 5}},    // odd width over several wide vectors, clipped twice
    {97, 6, 90, 6, {-3, 0, 2, 0, 97, 6}},       // unaligned rows cut on both sides
};

// Every fast set this processor runs, each checked against the reference the same way.
std::vector<const PixelKernels*> FastSets() {
    const PixelKernels* sets[2];
    int n = FastKernelSets(sets);
    return std::vector<const PixelKernels*>(sets, sets + n);
}

// One blit through kernels and through the reference, compared pixel by pixel.
void ExpectSameAsReference(const PixelKernels& kernels, const Case& c, int srcBpp, int dstBpp,
                           const BlitParams& params, int seed) {
    Image source(c.sw, c.sh, srcBpp, 1, 100 + seed);
    source.Plant(params.transparent, 200 + seed);
    Image fast(c.dw, c.dh, dstBpp, 3, 300 + seed);
    Image reference = fast;
    reference.view.pixels = reference.bytes.data() + 3;
    BlitRect clipped = c.rect;
    ClipBlit(c.sw, c.sh, c.dw, c.dh, clipped);
    ASSERT_TRUE(Blit(source.view, fast.view, c.rect, params, kernels));
    ASSERT_TRUE(BlitReference(source.view, reference.view, clipped, params));
    for (int y = 0; y < c.dh; ++y) {
        for (int x = 0; x < c.dw; ++x) {
            ASSERT_EQ(ReadColour(fast.view, x, y), ReadColour(reference.view, x, y))
                << kernels.name << " case " << (&c - kCases) << " bpp " << srcBpp << "->" << dstBpp
                << " mode " << params.mode << " op " << params.operation << " p " << params.parameter
                << " at " << x << "," << y;
        }
    }
}

TEST(PixelCore, FastPathEqualsReferenceForEveryModeOperationAndLayout) {
    const Colour key = 0x00FF00FF;
    for (const PixelKernels* kernels : FastSets()) {
        int n = 0;
        for (const Case& c : kCases) {
            for (int srcBpp : {4, 3}) {
                for (int dstBpp : {4, 3}) {
                    for (BlitParams params : {BlitParams{0, 0, 64, key}, BlitParams{1, 0, 64, key},
                                              BlitParams{0, 1, 64, key}, BlitParams{1, 1, 64, key},
                                              BlitParams{0, 1, 32, key}, BlitParams{1, 1, 32, key}}) {
                        ExpectSameAsReference(*kernels, c, srcBpp, dstBpp, params, ++n);
                        if (HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

void ExpectOnlyTheClippedRectangleWritten(const PixelKernels& kernels) {
    Image source(19, 19, 4, 0, 7);
    Image destination(19, 19, 4, 1, 8);
    std::vector<uint8_t> before = destination.bytes;
    ASSERT_TRUE(Blit(source.view, destination.view, {5, 6, -2, -3, 10, 10},
                     BlitParams{0, 1, 64, 0}, kernels));
    // Source x from -2: the two leftmost columns have no source; destination columns 7..12 change.
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 19; ++x) {
            bool inside = x >= 7 && x < 15 && y >= 9 && y < 16;
            if (inside) continue;
            const uint8_t* p = destination.view.at(x, y);
            ASSERT_EQ(0, std::memcmp(p, before.data() + (p - destination.bytes.data()), 4)) << x << "," << y;
        }
    }
    // And the padding after each row.
    for (int y = 0; y < 19; ++y) {
        const uint8_t* pad = destination.view.row(y) + 19 * 4;
        EXPECT_EQ(0, std::memcmp(pad, before.data() + (pad - destination.bytes.data()), 8));
    }
}

TEST(PixelCore, BytesOutsideTheClippedRectangleAreNeverWritten) {
    for (const PixelKernels* kernels : FastSets()) {
        SCOPED_TRACE(kernels->name);
        ExpectOnlyTheClippedRectangleWritten(*kernels);
    }
}

TEST(PixelCore, KernelsAgreeOnEveryLengthAndAlignment) {
    // Lengths up to 130 pixels cross every unrolled width and leave every possible tail.
    std::mt19937 random(42);
    std::vector<uint8_t> src(600), dst(600);
    for (auto& b : src) b = static_cast<uint8_t>(random());
    for (auto& b : dst) b = static_cast<uint8_t>(random());
    const uint32_t key = ColourToWord(0x123456);
    for (int i = 0; i < 600; i += 28) std::memcpy(src.data() + i, &key, 3);
    const PixelKernels& plain = ReferenceKernels();
    for (const PixelKernels* fast : FastSets()) {
        for (std::size_t offset = 0; offset < 4; ++offset) {
            for (std::size_t n = 0; n < 130; ++n) {
                auto a = dst, b = dst;
                fast->blendHalfBytes(a.data() + offset, src.data() + 2 * offset, n * 4 + offset);
                plain.blendHalfBytes(b.data() + offset, src.data() + 2 * offset, n * 4 + offset);
                ASSERT_EQ(a, b) << fast->name << " blend n " << n << " offset " << offset;
                a = dst, b = dst;
                fast->copyKeyed32(a.data() + offset, src.data() + offset, n, key);
                plain.copyKeyed32(b.data() + offset, src.data() + offset, n, key);
                ASSERT_EQ(a, b) << fast->name << " keyed copy n " << n << " offset " << offset;
                a = dst, b = dst;
                fast->blendHalfKeyed32(a.data() + offset, src.data() + offset, n, key);
                plain.blendHalfKeyed32(b.data() + offset, src.data() + offset, n, key);
                ASSERT_EQ(a, b) << fast->name << " keyed blend n " << n << " offset " << offset;
            }
        }
    }
}

TEST(PixelCore, HalfBlendTruncates) {
    // 48 bytes: the wide loops of every set see the same extreme pairs as the scalar tail.
    for (const PixelKernels* fast : FastSets()) {
        uint8_t d[48], s[48];
        for (int i = 0; i < 48; i += 3) {
            d[i] = 0, d[i + 1] = 255, d[i + 2] = 100;
            s[i] = 1, s[i + 1] = 254, s[i + 2] = 103;
        }
        fast->blendHalfBytes(d, s, 48);
        for (int i = 0; i < 48; i += 3) {
            EXPECT_EQ(0, d[i]) << fast->name;
            EXPECT_EQ(254, d[i + 1]) << fast->name;
            EXPECT_EQ(101, d[i + 2]) << fast->name;
        }
    }
}

TEST(PixelCore, BlitWithinOneViewReadsTheSourceBeforeWriting) {
    for (const PixelKernels* kernels : FastSets())
    for (int dy : {-1, 1}) {
        Image fast(9, 7, 4, 0, 5);
        Image reference = fast;
        reference.view.pixels = reference.bytes.data();
        BlitParams params{0, 1, 64, 0};
        ASSERT_TRUE(Blit(fast.view, fast.view, {0, 0, 0, dy, 9, 7}, params, *kernels));
        BlitRect clipped{0, 0, 0, dy, 9, 7};
        ClipBlit(9, 7, 9, 7, clipped);
        ASSERT_TRUE(BlitReference(reference.view, reference.view, clipped, params));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(ReadColour(fast.view, x, y), ReadColour(reference.view, x, y));
    }
}

TEST(PixelCore, ClipBlitMovesTheDestinationWithTheSource) {
    struct Row {
        int sw, sh, dw, dh;
        BlitRect in;
        bool any;
        BlitRect out;
    };
    const Row rows[] = {
        {10, 10, 10, 10, {0, 0, 0, -1, 10, 10}, true, {0, 1, 0, 0, 10, 9}},
        {10, 10, 10, 10, {0, 0, 0, 1, 10, 10}, true, {0, 0, 0, 1, 10, 9}},
        {10, 10, 10, 10, {0, 0, -1, 0, 10, 10}, true, {1, 0, 0, 0, 9, 10}},
        {10, 10, 4, 4, {2, 2, 0, 0, 10, 10}, true, {2, 2, 0, 0, 2, 2}},
        {10, 10, 10, 10, {-3, 0, 0, 0, 5, 5}, true, {0, 0, 3, 0, 2, 5}},
        {10, 10, 10, 10, {0, 0, 10, 0, 5, 5}, false, {}},
        {10, 10, 10, 10, {0, 0, 0, 0, 0, 5}, false, {}},
        {10, 10, 10, 10, {12, 0, 0, 0, 5, 5}, false, {}},
        {10, 10, 10, 10, {0, 0, INT32_MIN, 0, INT32_MAX, 5}, false, {}},
        {10, 10, 10, 10, {INT32_MIN, 0, 0, 0, INT32_MAX, 5}, false, {}},
        {10, 10, 10, 10, {-5, 0, INT32_MIN + 3, 0, INT32_MAX, 5}, false, {}},
        {10, 10, 10, 10, {INT32_MAX, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX}, false, {}},
        {10, 10, 10, 10, {-2, -2, 0, 0, INT32_MAX, INT32_MAX}, true, {0, 0, 2, 2, 8, 8}},
    };
    for (const Row& row : rows) {
        BlitRect r = row.in;
        bool any = ClipBlit(row.sw, row.sh, row.dw, row.dh, r);
        ASSERT_EQ(row.any, any) << (&row - rows);
        if (!any) continue;
        EXPECT_EQ(row.out.dx, r.dx) << (&row - rows);
        EXPECT_EQ(row.out.dy, r.dy) << (&row - rows);
        EXPECT_EQ(row.out.sx, r.sx) << (&row - rows);
        EXPECT_EQ(row.out.sy, r.sy) << (&row - rows);
        EXPECT_EQ(row.out.width, r.width) << (&row - rows);
        EXPECT_EQ(row.out.height, r.height) << (&row - rows);
    }
}

TEST(PixelCore, FillRectTakesAnyIntCoordinates) {
    struct Row {
        int x, y, width, height;
        int filled;  // pixels of the 10 x 10 view that get the colour
    };
    const Row rows[] = {
        {-2000000000, 0, -2000000000, 10, 0},  // far left, negative size: nothing
        {5, 0, INT32_MAX, 10, 50},               // right edge beyond int: the right half
        {0, 7, 10, INT32_MAX, 30},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0},
        {-5, -5, INT32_MAX, INT32_MAX, 100},
    };
    for (const Row& row : rows) {
        Image image(10, 10, 4, 0, 3);
        FillRect(image.view, 0, 0, 10, 10, 0);
        FillRect(image.view, row.x, row.y, row.width, row.height, 0x123456);
        int filled = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) filled += ReadColour(image.view, x, y) == 0x123456;
        EXPECT_EQ(row.filled, filled) << (&row - rows);
    }
}

TEST(PixelCore, LineDrawsBothEndsAndSkipsWhatIsOutside) {
    Image flat(8, 8, 4, 0, 1);
    FillRect(flat.view, 0, 0, 8, 8, 0);
    DrawLine(flat.view, -2, 3, 9, 3, 0x010101);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(y == 3 ? 0x010101u : 0u, ReadColour(flat.view, x, y));

    Image steep(8, 8, 3, 0, 2);
    FillRect(steep.view, 0, 0, 8, 8, 0);
    DrawLine(steep.view, 0, 0, 3, 6, 0x0000FF);
    EXPECT_EQ(0x0000FFu, ReadColour(steep.view, 0, 0));
    EXPECT_EQ(0x0000FFu, ReadColour(steep.view, 3, 6));
    for (int y = 0; y <= 6; ++y) {
        int inRow = 0;
        for (int x = 0; x < 8; ++x) inRow += ReadColour(steep.view, x, y) == 0x0000FF;
        EXPECT_EQ(1, inRow) << "row " << y;  // one pixel per row of a steep line
    }
}

// A line between points far outside the surface steps only across what can be seen: it ends at
// once and draws the visible part (it used to walk every pixel between the ends).
TEST(PixelCore, LineBetweenFarPointsEndsAndDrawsItsVisiblePart) {
    Image img(16, 16, 4, 0, 3);
    FillRect(img.view, 0, 0, 16, 16, 0);
    DrawLine(img.view, -2000000000, -2000000000, 2000000000, 2000000000, 0x00FF00);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(0x00FF00u, ReadColour(img.view, i, i)) << i;
    DrawLine(img.view, -2000000000, 40, 2000000000, 40, 0xFF0000);  // wholly below: nothing
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(x == y ? 0x00FF00u : 0u, ReadColour(img.view, x, y)) << x << "," << y;
}

}  // namespace
