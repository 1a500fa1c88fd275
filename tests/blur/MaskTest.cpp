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
    EXPECT_EQ(2, BlurHost::Run(instance).maskSurface->Width());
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
    EXPECT_FALSE(BlurHost::Run(instance).maskSurface->IsValid());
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
// hangs off the frame's edges and the scale is not a whole number, on both depths; a small mask
// scaled up lets large areas through at once, a fine one single pixels.
TEST(Mask, PicksBlurredOrBackgroundPerPixelAtAnyScaleAndOffTheFrame) {
    struct Case {
        int frameW, frameH, W, H, left, top, mw, mh;
    };
    const Case cases[] = {
        {32, 24, 13, 11, -3, 24 - 6, 7, 5},    // off the left and the bottom
        {64, 48, 45, 37, 30, -9, 5, 4},        // off the right and the top, in blocks of 9 x 9
        {64, 48, 40, 30, 10, 10, 40, 30},      // one mask pixel for each rectangle pixel
    };
    for (int depth : {32, 24}) {
        for (const Case& c : cases) {
            std::vector<uint32_t> mask(c.mw * c.mh);
            for (int i = 0; i < c.mw * c.mh; ++i) mask[i] = (i * 7 + i / 3) % 3 ? 0 : 0x102030;
            BlurHost blur({c.frameW, c.frameH, depth, 16, 16});
            ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, c.mw, c.mh, mask));
            Paint(blur.frame());
            const std::vector<uint32_t> background = blur.frame().Pixels();
            mfx::Instance* plain = blur.Create(BlurHost::Edit(c.W, c.H, 3, 2), c.left, c.top);
            blur.host().Display(*plain);
            const std::vector<uint32_t> blurred = blur.frame().Pixels();
            blur.frame().WritePixels(0, 0, c.frameW, c.frameH, background.data());
            mfx::Instance* masked = blur.Create(BlurHost::Edit(c.W, c.H, 3, 2, 1, MASK), c.left, c.top);
            blur.host().Display(*masked);
            const std::vector<uint32_t> shown = blur.frame().Pixels();
            for (int y = 0; y < c.frameH; ++y) {
                for (int x = 0; x < c.frameW; ++x) {
                    const int rx = x - c.left, ry = y - c.top;
                    bool inside = rx >= 0 && rx < c.W && ry >= 0 && ry < c.H;
                    bool through = inside && mask[(ry * c.mh / c.H) * c.mw + rx * c.mw / c.W] != 0;
                    const std::vector<uint32_t>& expected = through ? blurred : background;
                    ASSERT_EQ(expected[y * c.frameW + x], shown[y * c.frameW + x])
                        << "depth " << depth << ", " << c.W << " x " << c.H << " at " << x << "," << y
                        << (through ? " through" : " kept");
                }
            }
        }
    }
}

}  // namespace
}  // namespace blurtest
