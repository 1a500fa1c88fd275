// The second surface library through the exports its callers use: it does what the operations
// promise, in its own way (a blend that rounds up or halves to even, a transparent colour of its own),
// it counts the operations asked of it, and it ends the process of a caller that breaks its rules.
// This program runs only beside that library.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "SurfaceHost.h"
#include "TestPaths.h"

namespace {

constexpr int OTHER_SURFACE_FAULT = 86;

using SurfacePtr = std::unique_ptr<Surface, void (*)(Surface*)>;

SurfacePtr New(int width, int height, int depth = 32) {
    return SurfacePtr(Mmfs2NewSurface(width, height, depth), Mmfs2DeleteSurface);
}

// Every pixel a different colour: R = x, G = y, B = seed.
void Paint(Surface& s, int seed) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, RGB(x * 9 + seed, y * 13 + seed, seed));
}

std::vector<COLORREF> Pixels(const Surface& s) {
    std::vector<COLORREF> p;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) p.push_back(s.GetPixel(x, y));
    return p;
}

int Up(int a, int b) { return (a + b + 1) >> 1; }
int ToEven(int a, int b) { return ((a + b) >> 1) + ((a + b) & (a + b) >> 1 & 1); }

// The blit as its callers rely on it: only the part of the source rectangle inside the source moves,
// the destination moving with it, clipped to the destination too; a blend takes the mean, its halves
// rounded as mean rounds them.
std::vector<COLORREF> ModelBlit(const Surface& from, const Surface& to, int dx, int dy, int sx, int sy, int w,
                                int h, int operation, int (*mean)(int, int)) {
    std::vector<COLORREF> out = Pixels(to);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int fx = sx + i, fy = sy + j, tx = dx + i, ty = dy + j;
            if (fx < 0 || fy < 0 || fx >= from.Width() || fy >= from.Height()) continue;
            if (tx < 0 || ty < 0 || tx >= to.Width() || ty >= to.Height()) continue;
            COLORREF s = from.GetPixel(fx, fy), &d = out[ty * to.Width() + tx];
            d = operation == 0 ? s
                               : RGB(mean(GetRValue(s), GetRValue(d)), mean(GetGValue(s), GetGValue(d)),
                                     mean(GetBValue(s), GetBValue(d)));
        }
    return out;
}

// The pixel loops "reference" (the default) round the blend's halves up, "half-even" to the even
// neighbour; no other loops are offered.
TEST(OtherSurface, BlitsClipToBothSurfacesOnBothDepthsAndBlendWithTheSelectedRounding) {
    struct Case {
        const char* what;
        int dx, dy, sx, sy, w, h;
    };
    const Case cases[] = {
        {"inside both", 1, 1, 0, 0, 3, 2},
        {"source off its left and top", 2, 2, -2, -1, 4, 4},
        {"source off its right and bottom", 0, 0, 3, 2, 9, 9},
        {"destination off its left and top", -3, -2, 0, 0, 6, 5},
        {"destination off its right and bottom", 5, 3, 0, 0, 6, 5},
        {"wholly outside", 20, 0, 0, 0, 3, 3},
        {"one row down, as a pass takes it", 0, 0, 0, 1, 6, 5},
    };
    EXPECT_STREQ("reference", Mmfs2KernelName());
    EXPECT_FALSE(Mmfs2SelectKernels("sse2"));
    EXPECT_FALSE(Mmfs2SelectKernels(nullptr));
    const struct {
        const char* loops;
        int (*mean)(int, int);
    } roundings[] = {{"half-even", ToEven}, {"reference", Up}};
    for (const auto& rounding : roundings) {
        ASSERT_TRUE(Mmfs2SelectKernels(rounding.loops));
        EXPECT_STREQ(rounding.loops, Mmfs2KernelName());
        for (int depth : {32, 24}) {
            for (int operation : {0, 1}) {
                for (const Case& c : cases) {
                    SurfacePtr from = New(6, 5, depth), to = New(7, 4, depth);
                    ASSERT_TRUE(from && to);
                    Paint(*from, 3);
                    Paint(*to, 200);
                    std::vector<COLORREF> want =
                        ModelBlit(*from, *to, c.dx, c.dy, c.sx, c.sy, c.w, c.h, operation, rounding.mean);
                    from->Blit(*to, c.dx, c.dy, c.sx, c.sy, c.w, c.h, BLIT_MODE_OPAQUE, operation,
                               BLEND_PARAMETER_HALF, 0);
                    EXPECT_EQ(want, Pixels(*to)) << rounding.loops << ", " << c.what << ", depth " << depth
                                                 << ", operation " << operation;
                }
            }
        }
    }
}

TEST(OtherSurface, ItsOwnChoicesShowThroughTheOperations) {
    SurfacePtr s = New(3, 2), d = New(3, 2);
    ASSERT_TRUE(s && d);
    EXPECT_EQ(RGB(0, 0, 0), d->GetPixel(2, 1));  // new pixels are black
    // New surfaces skip magenta in mode 1; black is copied.
    s->SetPixel(0, 0, RGB(255, 0, 255));
    s->SetPixel(1, 0, RGB(0, 0, 0));
    Mmfs2FillSurface(d.get(), nullptr, RGB(7, 7, 7));
    s->Blit(*d, 0, 0, 0, 0, 3, 2, BLIT_MODE_TRANSPARENT, BLIT_OP_COPY, 0, 0);
    EXPECT_EQ(RGB(7, 7, 7), d->GetPixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 0), d->GetPixel(1, 0));
    // 24-bit surfaces keep every colour exactly.
    SurfacePtr t = New(2, 1, 24);
    ASSERT_TRUE(t);
    EXPECT_EQ(24, t->Depth());
    t->SetPixel(1, 0, RGB(1, 2, 254));
    EXPECT_EQ(RGB(1, 2, 254), t->GetPixel(1, 0));
    EXPECT_EQ(0u, t->GetPixel(2, 0));  // outside
    // A lock's token is the lock's, not the pixels: two surfaces give two tokens, each unlocks once.
    void* a = s->Lock();
    void* b = d->Lock();
    EXPECT_TRUE(a && b && a != b);
    d->Unlock(b);
    s->Unlock(a);
    s->Unlock(nullptr);  // a failed lock's token

    // Each operation asked counts once, whatever it does inside.
    using Counter = uint32_t(__cdecl*)();
    const auto count = reinterpret_cast<Counter>(
        GetProcAddress(GetModuleHandleA("MMFS2.dll"), "OtherSurfaceOperationCount"));
    ASSERT_NE(nullptr, count);
    const uint32_t before = count();
    s->CopyTo(*d);
    s->GetPixel(0, 0);
    s->Blit(*d, 0, 0, 0, 0, 3, 2, BLIT_MODE_OPAQUE, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
    EXPECT_EQ(before + 3, count());
}

// What the host does with it: a window surface shown through a device context, zone by zone, and
// the image bank filled from a bitmap file, which holds what the same bitmap as a resource holds.
TEST(OtherSurface, WindowZonesAreShownAndBankPicturesMatchTheirResource) {
    const uint32_t id = Mmfs2RegisterWindow(nullptr, 5, 4, 24);
    ASSERT_NE(0u, id);
    Surface* window = WindowSurface(id, 0);
    ASSERT_EQ(window, Mmfs2WindowSurface(id));
    ASSERT_EQ(24, window->Depth());
    Paint(*window, 40);
    const RECT zone{1, 1, 3, 4};
    MarkWindowZone(id, &zone);

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dc && target && bits);
    HGDIOBJ old = SelectObject(dc, target);
    std::memset(bits, 0x11, 5 * 4 * 4);
    EXPECT_EQ(1, Mmfs2PresentWindow(id, dc, FALSE));
    GdiFlush();
    const auto* shown = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= zone.left && x < zone.right && y >= zone.top && y < zone.bottom;
            const COLORREF c = window->GetPixel(x, y);
            const uint32_t want = inside ? (GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)) : 0x11111111u;
            EXPECT_EQ(want, shown[y * 5 + x] & (inside ? 0xFFFFFFu : 0xFFFFFFFFu)) << x << "," << y;
        }
    EXPECT_EQ(0, Mmfs2PresentWindow(id, dc, FALSE));  // the zone has been shown
    EXPECT_EQ(1, Mmfs2PresentWindow(id, dc, TRUE));
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    EXPECT_TRUE(Mmfs2UnregisterWindow(id));
    EXPECT_EQ(nullptr, WindowSurface(id, 0));

    const uint32_t application = 0x600D;
    ASSERT_TRUE(Mmfs2BankAddBitmapFile(application, 9, mfxtest::SourcePath("blur/resources/BlurIcon.bmp").c_str()));
    ImageInfoRecord record{};
    ASSERT_TRUE(BankImageInfo(application, 9, &record));
    EXPECT_EQ(32, record.width);
    EXPECT_EQ(32, record.height);
    SurfacePtr fromBank = New(1, 1), fromResource = New(1, 1);
    ASSERT_TRUE(AttachBankImage(application, 9, *fromBank, 1));
    HMODULE blur = LoadLibraryA("Blur.mfx");
    ASSERT_TRUE(fromResource->LoadResourceBitmap(blur, 401, 1));
    FreeLibrary(blur);
    EXPECT_EQ(Pixels(*fromResource), Pixels(*fromBank));
    // A loaded bitmap's transparent colour is its top-left pixel.
    SurfacePtr under = New(32, 32);
    ASSERT_TRUE(under);
    Mmfs2FillSurface(under.get(), nullptr, RGB(1, 2, 3));
    fromBank->Blit(*under, 0, 0, 0, 0, 32, 32, BLIT_MODE_TRANSPARENT, BLIT_OP_COPY, 0, 0);
    ASSERT_NE(fromBank->GetPixel(0, 0), fromBank->GetPixel(16, 16));
    EXPECT_EQ(RGB(1, 2, 3), under->GetPixel(0, 0));
    EXPECT_EQ(fromBank->GetPixel(16, 16), under->GetPixel(16, 16));
    EXPECT_EQ(1, Mmfs2BankCount(application));
    Mmfs2BankClear(application);
    EXPECT_FALSE(AttachBankImage(application, 9, *fromBank, 1));
    EXPECT_EQ(32, fromBank->Width());  // a picture that is not there leaves the surface as it was
}

// Each row a way a caller breaks the rules; the library ends the process and says what it saw.
TEST(OtherSurfaceDeathTest, ACallerThatBreaksTheRulesIsStopped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*misuse)();
        const char* message;
    };
    const Case cases[] = {
        {"a byte of the object written by its caller",
         [] {
             Surface* s = Mmfs2NewSurface(4, 4, 32);
             reinterpret_cast<unsigned char*>(s)[120] ^= 1;
             s->Width();
         },
         "written into"},
        {"the object copied into other storage",
         [] {
             alignas(8) static unsigned char copy[256];
             std::memcpy(copy, Mmfs2NewSurface(4, 4, 32), 200);
             reinterpret_cast<Surface*>(copy)->IsValid();
         },
         "copied or moved"},
        {"zero-filled storage never made into a surface",
         [] {
             alignas(8) static unsigned char zero[256] = {};
             reinterpret_cast<Surface*>(zero)->Width();
         },
         "never made"},
        {"a surface unlocked with another's token",
         [] {
             Surface* a = Mmfs2NewSurface(4, 4, 32);
             Surface* b = Mmfs2NewSurface(4, 4, 32);
             b->Lock();
             b->Unlock(a->Lock());
         },
         "token"},
        {"a surface released while locked",
         [] {
             Surface* a = Mmfs2NewSurface(4, 4, 32);
             a->Lock();
             a->Release();
         },
         "released while it is locked"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(c.misuse(), testing::ExitedWithCode(OTHER_SURFACE_FAULT), c.message) << c.what;
    }
}

}  // namespace
