// The masked display: the mask picture, scaled to the rectangle, lets the blur through wherever it is
// not exactly black.
#include "BlurHost.h"

namespace blurtest {
namespace {

constexpr int X = 8, Y = 6;
constexpr uint16_t MASK = 5;

// A checkerboard of two colours, so that one vertical pass changes every pixel but the top row's.
COLORREF Background(int x, int y) { return (x + y) % 2 ? RGB(200, 100, 40) : RGB(40, 20, 200); }
COLORREF Blurred(int x, int y) {
    COLORREF a = Background(x, y), b = Background(x, y - 1);
    return RGB((R(a) + R(b)) / 2, (G(a) + G(b)) / 2, (B(a) + B(b)) / 2);
}

void Paint(mfx::WindowCanvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            COLORREF c = Background(x, y);
            uint32_t word = (R(c) << 16) | (G(c) << 8) | B(c);
            canvas.WritePixels(x, y, 1, 1, &word);
        }
}

TEST(Mask, ATwoByTwoMaskDecidesFourPixelsEach) {
    BlurHost blur({32, 24, 32, 16, 16});
    // (0, 0) white, (1, 0) black, (0, 1) black, (1, 1) colour value 1: almost black, but not black.
    ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, 2, 2, {0xFFFFFF, 0x000000, 0x000000, 0x010000}));
    Paint(blur.frame());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(4, 4, 0, 1, 1, MASK), X, Y);
    EXPECT_EQ(2, BlurHost::Run(instance).maskSurface.Width());
    blur.host().Display(*instance);
    for (int y = 1; y < 4; ++y) {  // row 0 of the rectangle is the same blurred or not
        for (int x = 0; x < 4; ++x) {
            bool through = (x < 2) == (y < 2);  // mask pixels (0, 0) and (1, 1)
            COLORREF expected = through ? Blurred(X + x, Y + y) : Background(X + x, Y + y);
            ASSERT_EQ(expected, blur.frame().Pixel(X + x, Y + y)) << x << "," << y;
        }
    }
    ASSERT_EQ(1u, blur.frame().TakeZones().size());
}

TEST(Mask, DisabledMaskBlursEverywhere) {
    BlurHost blur({32, 24, 32, 16, 16});
    ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, 1, 1, {0x000000}));
    Paint(blur.frame());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(4, 4, 0, 1, 0, MASK), X, Y);
    blur.host().Display(*instance);
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(Blurred(X + x, Y + y), blur.frame().Pixel(X + x, Y + y));
}

TEST(Mask, NoPictureInTheBankLeavesTheRectangleUnblurred) {
    BlurHost blur({32, 24, 32, 16, 16});
    Paint(blur.frame());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(4, 4, 0, 1, 1, 77), X, Y);
    EXPECT_FALSE(BlurHost::Run(instance).maskSurface.IsValid());
    blur.host().Display(*instance);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(Background(X + x, Y + y), blur.frame().Pixel(X + x, Y + y));
    EXPECT_EQ(1u, blur.frame().TakeZones().size());  // drawn (unchanged) and marked all the same
}

TEST(Mask, ALargerMaskIsSampledDown) {
    BlurHost blur({32, 24, 32, 16, 16});
    // 8 x 8 onto 4 x 4: rectangle pixel (x, y) reads mask pixel (2x, 2y). Only even mask columns are
    // white, so every rectangle column is let through; odd columns alone would let nothing through.
    std::vector<uint32_t> columns(64);
    for (int i = 0; i < 64; ++i) columns[i] = (i % 8) % 2 == 0 ? 0xFFFFFF : 0;
    ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, 8, 8, columns));
    Paint(blur.frame());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(4, 4, 0, 1, 1, MASK), X, Y);
    blur.host().Display(*instance);
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(Blurred(X + x, Y + y), blur.frame().Pixel(X + x, Y + y));
}

// Against an oracle made of two displays: the unmasked display of the same picture gives the blurred
// pixels, and the mask, scaled with truncation, picks between them and the background. The rectangle
// hangs off the frame's left and bottom edges and the scale is not a whole number, on both depths.
TEST(Mask, PicksBlurredOrBackgroundPerPixelAtAnyScaleAndOffTheFrame) {
    for (int depth : {32, 24}) {
        const int W = 13, H = 11, left = -3, top = 24 - 6;
        const int mw = 7, mh = 5;
        std::vector<uint32_t> mask(mw * mh);
        for (int i = 0; i < mw * mh; ++i) mask[i] = (i * 7 + i / 3) % 3 ? 0 : 0x102030;
        BlurHost blur({32, 24, depth, 16, 16});
        ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, mw, mh, mask));
        Paint(blur.frame());
        const std::vector<uint32_t> background = blur.frame().Pixels();
        mfx::Instance* plain = blur.Create(BlurHost::Edit(W, H, 3, 2), left, top);
        blur.host().Display(*plain);
        const std::vector<uint32_t> blurred = blur.frame().Pixels();
        blur.frame().WritePixels(0, 0, 32, 24, background.data());
        mfx::Instance* masked = blur.Create(BlurHost::Edit(W, H, 3, 2, 1, MASK), left, top);
        blur.host().Display(*masked);
        const std::vector<uint32_t> shown = blur.frame().Pixels();
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int rx = x - left, ry = y - top;
                bool inside = rx >= 0 && rx < W && ry >= 0 && ry < H;
                bool through = inside && mask[(ry * mh / H) * mw + rx * mw / W] != 0;
                const std::vector<uint32_t>& expected = through ? blurred : background;
                ASSERT_EQ(expected[y * 32 + x], shown[y * 32 + x])
                    << "depth " << depth << " at " << x << "," << y << (through ? " through" : " kept");
            }
        }
    }
}

}  // namespace
}  // namespace blurtest
