// Many passes over a real picture against the exact arithmetic of the same passes, and in the
// interior against the binomial weights they amount to. Each pass takes the library's mean, which
// rounds one way (down with ours, up with others), so the result never lies beyond the exact value on
// the other side and at most half a level away from it per pass.
#include <cmath>

#include "BlendRounding.h"
#include "BlurHost.h"
#include "TestPaths.h"

namespace blurtest {
namespace {

constexpr int W = 61, H = 47, X = 3, Y = 2;

using Plane = std::vector<double>;

// The icon of the library itself, tiled and shifted so the rectangle holds edges, letters and flats.
std::vector<uint32_t> Picture(int width, int height) {
    ScopedSurface icon;
    Surface* prototype = nullptr;
    EXPECT_TRUE(DepthPrototype(&prototype, 32, 0, 0));
    icon->Create(4, 4, prototype);
    HMODULE module = LoadLibraryA("Blur.mfx");
    EXPECT_TRUE(icon->LoadResourceBitmap(module, 401, 1));
    std::vector<uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = icon->GetPixel((x * 3 + y) % 32, (y * 2 + x / 5) % 32);
            words[y * width + x] = (R(c) << 16) | (G(c) << 8) | B(c);
        }
    FreeLibrary(module);
    return words;
}

// One pass in exact arithmetic: the mean with the neighbour at offset d along one axis, where it
// exists.
void Pass(Plane& p, int w, int h, int d, bool vertical) {
    Plane before = p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int nx = vertical ? x : x + d, ny = vertical ? y + d : y;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            p[y * w + x] = (before[y * w + x] + before[ny * w + nx]) / 2;
        }
}

Plane Exact(const Plane& start, int w, int h, int blurX, int blurY) {
    Plane p = start;
    for (int i = 0; i < blurY; ++i) Pass(p, w, h, i % 2 ? 1 : -1, true);
    for (int i = 0; i < blurX; ++i) Pass(p, w, h, i % 2 ? 1 : -1, false);
    return p;
}

double Binomial(int n, int k) {
    double v = 1;
    for (int i = 1; i <= k; ++i) v = v * (n - k + i) / i;
    return v;
}

TEST(Binomial, ManyPassesStayWithinTheRoundingOfTheExactBlur) {
    const int blurX = 6, blurY = 8;
    BlurHost blur({W + 8, H + 6, 32, 16, 16});
    std::vector<uint32_t> picture = Picture(blur.frame().width(), blur.frame().height());
    blur.frame().WritePixels(0, 0, blur.frame().width(), blur.frame().height(), picture.data());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(W, H, blurX, blurY), X, Y);
    blur.host().Display(*instance);

    const double bound = (blurX + blurY) / 2.0;
    double worst = 0;
    for (int shift : {0, 8, 16}) {
        Plane start(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                start[y * W + x] = (picture[(Y + y) * blur.frame().width() + X + x] >> shift) & 0xFF;
        Plane exact = Exact(start, W, H, blurX, blurY);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                COLORREF c = blur.frame().Pixel(X + x, Y + y);
                int got = shift == 16 ? R(c) : shift == 8 ? G(c) : B(c);
                // How far the rounding has carried the pixel, in the direction the library rounds.
                double carried = BlendRoundsUp() ? got - exact[y * W + x] : exact[y * W + x] - got;
                ASSERT_GE(carried, -1e-9) << x << "," << y;
                ASSERT_LE(carried, bound) << x << "," << y;
                worst = std::max(worst, carried);
            }

        // Away from the edges, 2m alternating passes are the binomial average over -m..m.
        const int mx = blurX / 2, my = blurY / 2;
        for (int y = my; y < H - my; ++y)
            for (int x = mx; x < W - mx; ++x) {
                double sum = 0;
                for (int j = -my; j <= my; ++j)
                    for (int i = -mx; i <= mx; ++i)
                        sum += Binomial(blurY, j + my) * Binomial(blurX, i + mx) * start[(y + j) * W + x + i];
                sum /= std::pow(2.0, blurX + blurY);
                ASSERT_NEAR(sum, exact[y * W + x], 1e-6) << x << "," << y;
            }
    }
    EXPECT_GT(worst, 0.0);  // the rounding shows, within its bound
}

}  // namespace
}  // namespace blurtest
