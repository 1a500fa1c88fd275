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

}  // namespace
}  // namespace blurtest
