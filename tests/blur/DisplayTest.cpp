// DisplayRunObject blurs what lies under the object's rectangle in the frame's surface, and nothing
// outside it.
#include <algorithm>
#include <array>
#include <cstdint>

#include "BlendRounding.h"
#include "BlurHost.h"

namespace blurtest {
namespace {

constexpr int X = 10, Y = 20, W = 7, H = 5;

// Multiples of 4 in every channel, so that the quarter weights of two passes are exact.
COLORREF Background(int x, int y) {
    return RGB((x * 12 + y * 40) % 256 & ~3, (y * 52 + 8) % 256 & ~3, (x * 36 + 100) % 256 & ~3);
}

void Paint(mfx::WindowCanvas& canvas) {
    std::vector<uint32_t> words(static_cast<std::size_t>(canvas.width()) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            COLORREF c = Background(x, y);
            words[y * canvas.width() + x] = (R(c) << 16) | (G(c) << 8) | B(c);
        }
    canvas.WritePixels(0, 0, canvas.width(), canvas.height(), words.data());
}

COLORREF Mix(COLORREF a, int wa, COLORREF b, int wb, COLORREF c, int wc) {
    int total = wa + wb + wc;
    return RGB((R(a) * wa + R(b) * wb + R(c) * wc) / total, (G(a) * wa + G(b) * wb + G(c) * wc) / total,
               (B(a) * wa + B(b) * wb + B(c) * wc) / total);
}

void ExpectOutsideUntouched(mfx::WindowCanvas& canvas) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (x >= X && x < X + W && y >= Y && y < Y + H) continue;
            ASSERT_EQ(Background(x, y), canvas.Pixel(x, y)) << x << "," << y;
        }
}

class Display : public testing::TestWithParam<int> {
protected:
    Display() : blur_({64, 48, GetParam(), 16, 16}) {}
    mfx::WindowCanvas& frame() { return blur_.frame(); }
    void Show(int blurX, int blurY) {
        Paint(frame());
        frame().TakeZones();
        mfx::Instance* instance = blur_.Create(BlurHost::Edit(W, H, blurX, blurY), X, Y);
        blur_.host().Display(*instance);
    }
    BlurHost blur_;
};

TEST_P(Display, NoPassCopiesTheRectangleBackUnchangedAndMarksItsZone) {
    Show(0, 0);
    for (int y = 0; y < frame().height(); ++y)
        for (int x = 0; x < frame().width(); ++x) ASSERT_EQ(Background(x, y), frame().Pixel(x, y));
    auto zones = frame().TakeZones();
    ASSERT_EQ(1u, zones.size());
    EXPECT_EQ(X, zones[0].left);
    EXPECT_EQ(Y, zones[0].top);
    EXPECT_EQ(X + W, zones[0].right);
    EXPECT_EQ(Y + H, zones[0].bottom);
}

TEST_P(Display, OneVerticalPassMeansEachRowWithTheOneAboveAndKeepsTheFirst) {
    Show(0, 1);
    for (int x = X; x < X + W; ++x) {
        EXPECT_EQ(Background(x, Y), frame().Pixel(x, Y));  // the pixel above the rectangle is not used
        for (int y = Y + 1; y < Y + H; ++y)
            ASSERT_EQ(Mix(Background(x, y - 1), 1, Background(x, y), 1, 0, 0), frame().Pixel(x, y)) << x << "," << y;
    }
    ExpectOutsideUntouched(frame());
}

TEST_P(Display, TwoVerticalPassesWeighAQuarterAHalfAndAQuarter) {
    Show(0, 2);
    for (int x = X; x < X + W; ++x) {
        for (int y = Y + 1; y < Y + H - 1; ++y) {
            ASSERT_EQ(Mix(Background(x, y - 1), 1, Background(x, y), 2, Background(x, y + 1), 1),
                      frame().Pixel(x, y)) << x << "," << y;
        }
        // First row: three quarters of itself and a quarter of the row below, as it was.
        EXPECT_EQ(Mix(Background(x, Y), 3, Background(x, Y + 1), 1, 0, 0), frame().Pixel(x, Y));
        // Last row: the first pass's mean with the row above; the second pass leaves it.
        int last = Y + H - 1;
        EXPECT_EQ(Mix(Background(x, last - 1), 1, Background(x, last), 1, 0, 0), frame().Pixel(x, last));
    }
    ExpectOutsideUntouched(frame());
}

TEST_P(Display, TwoHorizontalPassesWeighTheSameAcross) {
    Show(2, 0);
    for (int y = Y; y < Y + H; ++y) {
        for (int x = X + 1; x < X + W - 1; ++x) {
            ASSERT_EQ(Mix(Background(x - 1, y), 1, Background(x, y), 2, Background(x + 1, y), 1),
                      frame().Pixel(x, y)) << x << "," << y;
        }
        EXPECT_EQ(Mix(Background(X, y), 3, Background(X + 1, y), 1, 0, 0), frame().Pixel(X, y));
    }
    ExpectOutsideUntouched(frame());
}

// The passes in integer arithmetic, channel by channel: each takes the library's mean with the
// neighbour at offset d where it lies inside the rectangle.
using Channels = std::vector<std::array<int, 3>>;

Channels Under(int w, int h) {
    Channels c(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF p = Background(X + x, Y + y);
            c[y * w + x] = {R(p), G(p), B(p)};
        }
    return c;
}

void ModelPasses(Channels& c, int w, int h, int64_t count, bool vertical) {
    for (int64_t i = 0; i < count; ++i) {
        const int d = i % 2 == 0 ? -1 : 1;
        const Channels before = c;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int nx = vertical ? x : x + d, ny = vertical ? y + d : y;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                for (int k = 0; k < 3; ++k) c[y * w + x][k] = LibraryMean(before[y * w + x][k], before[ny * w + nx][k]);
            }
    }
}

// Counts far beyond any the editor offers. The model runs at most MODEL_PASSES of them; where a count
// is larger, the model's picture must already be one that no further pass changes.
TEST_P(Display, HugeCountsEndWithThePictureTheirPassesMake) {
    constexpr int64_t MODEL_PASSES = 20000;
    struct Case { int32_t blurX, blurY; };
    const Case cases[] = {{65, 0}, {0, 2001}, {2001, 3001}, {INT32_MAX, 0}, {0, INT32_MAX},
                          {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {-1, 70}};
    for (const Case& c : cases) {
        Show(c.blurX, c.blurY);
        Channels model = Under(W, H);
        ModelPasses(model, W, H, std::min<int64_t>(std::max(c.blurY, 0), MODEL_PASSES), true);
        if (c.blurY > MODEL_PASSES) {
            Channels still = model;
            ModelPasses(still, W, H, 2, true);
            ASSERT_EQ(model, still) << "the model has not settled after " << MODEL_PASSES << " passes";
        }
        ModelPasses(model, W, H, std::min<int64_t>(std::max(c.blurX, 0), MODEL_PASSES), false);
        if (c.blurX > MODEL_PASSES) {
            Channels still = model;
            ModelPasses(still, W, H, 2, false);
            ASSERT_EQ(model, still) << "the model has not settled after " << MODEL_PASSES << " passes";
        }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto& m = model[y * W + x];
                ASSERT_EQ(RGB(m[0], m[1], m[2]), frame().Pixel(X + x, Y + y))
                    << c.blurX << " x " << c.blurY << " passes, at " << x << "," << y;
            }
        ExpectOutsideUntouched(frame());
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Display, testing::Values(32, 24), testing::PrintToStringParamName());

// How far one pass spreads a pixel: each pass mixes it into one neighbour, the first pass the next
// pixel (right, or down), the second the one before, and so on in turn; n passes carry a lone pixel's
// colour ceil(n / 2) pixels after it and floor(n / 2) before it, and not one pixel further.
TEST(Spread, NPassesCarryAPixelHalfOfThemEachWay) {
    constexpr int CX = 32, CY = 24;
    for (bool vertical : {false, true}) {
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + " passes: " + std::to_string(n));
            BlurHost blur({64, 48, 32, 16, 16});
            std::vector<uint32_t> black(64 * 48, 0);
            blur.frame().WritePixels(0, 0, 64, 48, black.data());
            const uint32_t white = 0xFFFFFF;
            blur.frame().WritePixels(CX, CY, 1, 1, &white);
            mfx::Instance* instance =
                blur.Create(BlurHost::Edit(30, 20, vertical ? 0 : n, vertical ? n : 0), CX - 15, CY - 10);
            blur.host().Display(*instance);
            for (int d = -5; d <= 5; ++d) {
                const COLORREF c = vertical ? blur.frame().Pixel(CX, CY + d) : blur.frame().Pixel(CX + d, CY);
                const bool reached = d >= -(n / 2) && d <= (n + 1) / 2;
                EXPECT_EQ(R(c) > 0, reached) << "at " << d << ": " << R(c);
            }
        }
    }
}

TEST(DisplayRefusals, NothingIsDrawnWithoutAWindowSurfaceOrARectangle) {
    BlurHost blur;
    Paint(blur.frame());
    mfx::Instance* empty = blur.Create(BlurHost::Edit(0, 5, 3, 3), X, Y);
    blur.frame().TakeZones();
    EXPECT_EQ(0, static_cast<int16_t>(blur.library().displayRunObject(empty->record)));
    blur.host().Display(*empty);
    EXPECT_TRUE(blur.frame().TakeZones().empty());

    mfx::Instance* instance = blur.Create(BlurHost::Edit(W, H, 3, 3), X, Y);
    uint32_t id = blur.host().runHeader().displayWindowId;
    blur.host().runHeader().displayWindowId = 0;
    blur.host().Display(*instance);
    blur.host().runHeader().displayWindowId = id;
    EXPECT_TRUE(blur.frame().TakeZones().empty());
    for (int y = 0; y < blur.frame().height(); ++y)
        for (int x = 0; x < blur.frame().width(); ++x) ASSERT_EQ(Background(x, y), blur.frame().Pixel(x, y));
}

TEST(DisplayRefusals, TheRectangleMayReachOutOfTheFrame) {
    BlurHost blur({40, 30, 32, 16, 16});
    Paint(blur.frame());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(20, 20, 2, 2), 30, 20);
    blur.host().Display(*instance);  // what lies outside the frame is simply not there
    EXPECT_EQ(Background(29, 25), blur.frame().Pixel(29, 25));
    EXPECT_NE(Background(39, 25), blur.frame().Pixel(39, 25));  // mixed with the empty beyond
}

TEST(HandleRunObject, AsksForADisplayWhileTheRedisplayRequestIsSet) {
    BlurHost blur;
    mfx::Instance* instance = blur.Create(BlurHost::Edit(8, 8, 1, 1), 0, 0);
    EXPECT_EQ(0, static_cast<int16_t>(blur.library().handleRunObject(instance->record)));
    instance->header().redisplayRequest = 1;
    EXPECT_EQ(2, static_cast<int16_t>(blur.library().handleRunObject(instance->record)));
    EXPECT_EQ(1, instance->header().redisplayRequest);  // the host clears it, not the object
}

}  // namespace
}  // namespace blurtest
