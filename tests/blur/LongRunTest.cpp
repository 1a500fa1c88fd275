// Pass counts far beyond any the editor offers, on pictures small enough to run every pass: the
// display gives the picture of the literal count with each rounding of the blend that the loaded
// surface library offers, and it does not run them all.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "BlendRounding.h"
#include "BlurHost.h"
#include "SurfaceHost.h"

namespace blurtest {
namespace {

constexpr int X = 9, Y = 7;

struct Picture {
    int width, height;
    std::vector<uint32_t> words;  // 0x00RRGGBB, rows top first
};

Picture Grey(int width, int height, std::vector<int> values) {
    Picture p{width, height, {}};
    for (int v : values) p.words.push_back(0x010101u * v);
    return p;
}

Picture Pattern(int width, int height, int seed) {
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.words.push_back(((x * 97 + y * 31 + seed) % 256) << 16 | ((x * 13 + y * 71 + seed * 3) % 256) << 8 |
                              ((x * y * 29 + seed * 7) % 256));
    return p;
}

// The passes one by one through the library, as many as asked: vertical ones first, directions
// alternating from the one above (or to the left).
std::vector<uint32_t> Literal(const Picture& picture, int64_t blurX, int64_t blurY) {
    Surface* result = Mmfs2NewSurface(picture.width, picture.height, 32);
    Surface* copy = Mmfs2NewSurface(picture.width, picture.height, 32);
    std::vector<uint32_t> words(picture.words.size());
    if (result && copy) {
        Mmfs2WriteSurfacePixels(result, 0, 0, picture.width, picture.height, picture.words.data());
        Mmfs2WriteSurfacePixels(copy, 0, 0, picture.width, picture.height, picture.words.data());
        for (bool vertical : {true, false}) {
            const int64_t count = vertical ? blurY : blurX;
            for (int64_t i = 0; i < count; ++i) {
                const int d = i % 2 == 0 ? -1 : 1;
                copy->Blit(*result, 0, 0, vertical ? 0 : d, vertical ? d : 0, picture.width, picture.height,
                           BLIT_MODE_OPAQUE, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
                result->CopyTo(*copy);
            }
        }
        Mmfs2ReadSurfacePixels(result, words.data(), static_cast<int>(words.size()));
    } else {
        ADD_FAILURE() << "no surfaces for the literal passes";
    }
    Mmfs2DeleteSurface(result);
    Mmfs2DeleteSurface(copy);
    return words;
}

// What the display leaves in the object's rectangle; ops, when given, the library operations it took.
std::vector<uint32_t> Displayed(BlurHost& blur, const Picture& picture, int32_t blurX, int32_t blurY,
                                uint32_t* ops = nullptr) {
    blur.frame().Fill(RGB(0, 0, 0));
    blur.frame().WritePixels(X, Y, picture.width, picture.height, picture.words.data());
    mfx::Instance* instance = blur.Create(BlurHost::Edit(picture.width, picture.height, blurX, blurY), X, Y);
    const OperationCounter counter = SurfaceOperationCounter();
    const uint32_t before = counter ? counter() : 0;
    blur.host().Display(*instance);
    if (ops) *ops = counter ? counter() - before : 0;
    std::vector<uint32_t> words;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = blur.frame().Pixel(X + x, Y + y);
            words.push_back(static_cast<uint32_t>(R(c) << 16 | G(c) << 8 | B(c)));
        }
    return words;
}

// Each set of pixel loops the library offers, selected in turn (its rounding may differ from the
// others'), with the loops in use at the start selected again at the end.
template <class F>
void WithEachLoops(F f) {
    const std::string initial = Mmfs2KernelName();
    for (const char* loops : {"reference", "sse2", "avx2", "half-even"}) {
        if (!Mmfs2SelectKernels(loops)) continue;
        SCOPED_TRACE(std::string("pixel loops ") + loops + ", the blend " + RoundingName(BlendRounding()));
        f(BlendRounding());
    }
    EXPECT_TRUE(Mmfs2SelectKernels(initial.c_str()));
}

TEST(LongRuns, HugeCountsGiveThePictureOfTheirLiteralPasses) {
    const Picture column = Grey(1, 3, {252, 253, 254});
    struct Case {
        const char* what;
        Picture picture;
        int32_t blurX, blurY;
    };
    const Case cases[] = {
        {"a column that a blend halving to even keeps in two pictures, odd count", column, 0, 1000001},
        {"the same column, even count", column, 0, 1000000},
        {"the same as a row", Grey(3, 1, {252, 253, 254}), 100001, 0},
        {"a step that settles into one colour", Grey(2, 5, {0, 255, 0, 255, 0, 255, 255, 0, 255, 0}), 30001, 30001},
        {"colours, both axes", Pattern(4, 3, 5), 100001, 100000},
        {"counts around the first look", Pattern(5, 4, 9), 67, 98},
        {"a count that ends a pass after the first look", Pattern(3, 6, 1), 0, 67},
    };
    BlurHost blur;
    std::set<Rounding> seen;
    WithEachLoops([&](Rounding rounding) {
        seen.insert(rounding);
        for (const Case& c : cases) {
            const std::vector<uint32_t> literal = Literal(c.picture, c.blurX, c.blurY);
            EXPECT_EQ(literal, Displayed(blur, c.picture, c.blurX, c.blurY))
                << c.what << ": " << c.blurX << " x " << c.blurY << " passes";
        }
        // The column settles into two pictures only where halves go to even; the count's parity picks.
        if (rounding == Rounding::HalvesToEven) {
            EXPECT_EQ(Grey(1, 3, {252, 252, 254}).words, Literal(column, 0, 1000001));
            EXPECT_EQ(column.words, Literal(column, 0, 1000000));
        }
    });
    EXPECT_FALSE(seen.empty()) << "the library offered no pixel loops";
}

// A picture that settles within a few dozen passes, with a count that would take billions: the display
// makes the passes until it has settled and some more to see it, not the count nor any cap of it.
TEST(LongRuns, AHugeCountOnAPictureThatSettlesEarlyEndsEarly) {
    const OperationCounter counter = SurfaceOperationCounter();
    if (!counter) GTEST_SKIP() << "only the second surface library counts the operations asked of it";
    // Grey 10, with a 12 in the second row and a 14 in the last corner.
    Picture picture = Grey(4, 16, std::vector<int>(4 * 16, 10));
    picture.words[5] = 0x0C0C0C;
    picture.words[63] = 0x0E0E0E;
    BlurHost blur;
    WithEachLoops([&](Rounding) {
        // The first count n after which two more passes give the same picture again.
        int64_t settled = 0;
        while (Literal(picture, 0, settled) != Literal(picture, 0, settled + 2)) ASSERT_LT(++settled, 2000);
        uint32_t opsOfHuge = 0, opsOfLiteral = 0;
        const std::vector<uint32_t> huge = Displayed(blur, picture, 0, INT32_MAX, &opsOfHuge);
        EXPECT_EQ(Literal(picture, 0, settled + (INT32_MAX - settled) % 2), huge);
        // A count some passes past the settling point, of the same parity: the huge one costs no more.
        const int64_t past = std::max<int64_t>(settled, 64) + 96;
        const int32_t sameParity = static_cast<int32_t>(past + (INT32_MAX - past) % 2);
        EXPECT_EQ(huge, Displayed(blur, picture, 0, sameParity, &opsOfLiteral));
        EXPECT_LE(opsOfHuge, opsOfLiteral) << "settled after " << settled << " passes";
        EXPECT_GT(opsOfHuge, 2 * settled);
    });
}

}  // namespace
}  // namespace blurtest
