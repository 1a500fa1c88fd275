// MMFS2.dll's Surface operations through the ordinals the blur imports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Surface.h"
#include "SurfaceHost.h"
#include "SurfaceSlot.h"
#include "dll/SurfaceState.h"

namespace {

// Drives the surface, window, bank and kernel functions the way a caller of the library does, and
// checks results pixel by pixel. Prototype fetches the shared surface that stands for a depth;
// Create copies that depth into a new surface, which is then filled, blitted or locked and read
// back with GetPixel. Colours passed in and out are COLORREF values, whereas pixel words handed
// over in arrays are 0x00RRGGBB. Windows, banks and the chosen kernels live outside the surfaces,
// so tests that touch them put them back.
Surface* Prototype(int depth) {
    Surface* p = nullptr;
    EXPECT_TRUE(DepthPrototype(&p, depth, 0, 0));
    return p;
}

// Fills a surface with a distinct colour per pixel: R = x, G = y, B = seed.
void Pattern(Surface& s, int seed) {
    // Neighbours differ by 7 in red and rows by 11 in green, so a copy shifted by a single pixel
    // is noticed. On the 6 x 6 surfaces with seed 100 the largest value is 155, still within a
    // byte.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, RGB(x * 7 + seed, y * 11 + seed, seed));
}

TEST(Surface, LifecycleAndPrototypes) {
    // A fresh ScopedSurface already holds a surface object, only without pixels, so its methods
    // can be called and answer zero.
    ScopedSurface s;
    EXPECT_FALSE(s->IsValid());
    EXPECT_EQ(0, s->Width());
    EXPECT_EQ(0u, s->GetPixel(0, 0));
    Surface* p24 = Prototype(24);
    Surface* p32 = Prototype(32);
    ASSERT_TRUE(p24 && p32);
    EXPECT_FALSE(p24->IsValid());
    EXPECT_EQ(24, p24->Depth());
    Surface* none = nullptr;
    // 16 bits has no prototype: the call fails and leaves the pointer null.
    EXPECT_FALSE(DepthPrototype(&none, 16, 0, 0));
    EXPECT_EQ(nullptr, none);
    // A prototype misused as a surface is a prototype again when next asked for.
    ASSERT_TRUE(p24->Create(3, 3, p32));
    EXPECT_EQ(p24, Prototype(24));
    EXPECT_FALSE(p24->IsValid());
    // Create above took the depth of p32, so 24 here shows that asking again restored the depth as
    // well as dropping the pixels.
    EXPECT_EQ(24, p24->Depth());

    ASSERT_TRUE(s->Create(5, 3, p24));
    EXPECT_TRUE(s->IsValid());
    EXPECT_EQ(24, s->Depth());
    EXPECT_EQ(5, s->Width());
    EXPECT_EQ(3, s->Height());
    EXPECT_EQ(0u, s->GetPixel(4, 2));  // new pixels are black
    s->Release();
    EXPECT_FALSE(s->IsValid());
    // Sizes of zero or below are refused and leave the surface without pixels.
    EXPECT_FALSE(s->Create(0, 3, p32));
    EXPECT_FALSE(s->Create(4, -1, p32));
    EXPECT_FALSE(s->IsValid());
}

// Large pixel blocks are kept when freed and given to the next surface of the same size: it must
// still start black, and two live surfaces must never share a block.
TEST(Surface, ReusedPixelMemoryStartsBlackAndIsNeverShared) {
    Surface* p32 = Prototype(32);
    // Each round ends by destroying both surfaces with coloured pixels in them. From the second
    // round on, a block handed out again without clearing would show the old colours.
    for (int round = 0; round < 3; ++round) {
        ScopedSurface a, b;
        ASSERT_TRUE(a->Create(300, 200, p32));
        ASSERT_TRUE(b->Create(300, 200, p32));
        EXPECT_NE(mmfs2::StateOf(a.get()).pixels, mmfs2::StateOf(b.get()).pixels);
        std::vector<uint32_t> words(300 * 200);
        ASSERT_TRUE(Mmfs2ReadSurfacePixels(&a.get(), words.data(), 300 * 200));
        for (uint32_t w : words) ASSERT_EQ(0u, w) << "round " << round;
        ASSERT_TRUE(Mmfs2ReadSurfacePixels(&b.get(), words.data(), 300 * 200));
        for (uint32_t w : words) ASSERT_EQ(0u, w) << "round " << round;
        ASSERT_TRUE(Mmfs2FillSurface(&a.get(), nullptr, RGB(9, 8, 7)));
        ASSERT_TRUE(Mmfs2FillSurface(&b.get(), nullptr, RGB(1, 2, 3)));
        // With a shared block the second fill would have turned this last pixel into RGB(1, 2, 3).
        EXPECT_EQ(RGB(9, 8, 7), a->GetPixel(299, 199));
    }
}

TEST(Surface, WrittenPixelWordsAreClippedToTheSurfaceOnBothDepths) {
    for (int depth : {32, 24}) {
        Surface* s = Mmfs2NewSurface(6, 5, depth);
        ASSERT_NE(nullptr, s);
        std::vector<uint32_t> words(4 * 3);
        // The top byte 0xAA is not part of the colour and must not show up in the result. The
        // multiples stay below 256 per channel: the last word carries 0x0C1824.
        for (int i = 0; i < 12; ++i) words[i] = 0xAA000000u | static_cast<uint32_t>(0x010203 * (i + 1));
        // Two columns hang off the left, one row off the bottom.
        ASSERT_TRUE(Mmfs2WriteSurfacePixels(s, -2, 3, 4, 3, words.data()));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Maps a surface pixel back to the array. Pixel (0, 3) is column 2, row 0, so word
                // 2, 0x030609, and reads RGB(3, 6, 9). Pixels from x = 2 on or above y = 3 were
                // not written and stay black.
                int col = x + 2, row = y - 3;
                uint32_t word = col < 4 && row >= 0 && row < 3 ? words[row * 4 + col] & 0xFFFFFF : 0;
                COLORREF expected = RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
                ASSERT_EQ(expected, s->GetPixel(x, y)) << "depth " << depth << " at " << x << "," << y;
            }
        }
        // Positions whose sum with the size leaves the int range write nothing.
        EXPECT_TRUE(Mmfs2WriteSurfacePixels(s, 0x7FFFFFFE, 0, 4, 3, words.data()));
        EXPECT_TRUE(Mmfs2WriteSurfacePixels(s, 0, -0x7FFFFFFF, 4, 3, words.data()));
        EXPECT_EQ(0u, s->GetPixel(5, 0));
        // Mmfs2NewSurface returns a bare pointer, so nothing but this call frees it.
        Mmfs2DeleteSurface(s);
    }
}

TEST(Surface, PixelsAnswerColourValuesAndZeroOutside) {
    for (int depth : {32, 24}) {
        ScopedSurface s;
        ASSERT_TRUE(s->Create(4, 4, Prototype(depth)));
        s->SetPixel(1, 2, RGB(10, 20, 30));
        s->SetPixel(9, 9, RGB(1, 1, 1));  // outside: ignored
        EXPECT_EQ(RGB(10, 20, 30), s->GetPixel(1, 2));
        EXPECT_EQ(0u, s->GetPixel(-1, 0));
        // Valid positions run from 0 to 3; 4 is the first one outside in either direction.
        EXPECT_EQ(0u, s->GetPixel(4, 0));
        EXPECT_EQ(0u, s->GetPixel(0, 4));
    }
}

TEST(Surface, BlitClipsSourceAndDestinationAndKeepsTheRest) {
    ScopedSurface source, destination;
    // The two depths differ on purpose, so the blit converts 32-bit pixels to 24-bit ones while
    // clipping.
    ASSERT_TRUE(source->Create(6, 6, Prototype(32)));
    ASSERT_TRUE(destination->Create(6, 6, Prototype(24)));
    Pattern(source, 1);
    Pattern(destination, 100);
    std::vector<COLORREF> before;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) before.push_back(destination->GetPixel(x, y));
    // The source starts one row above the surface: its row -1 has no pixels, so destination row 0
    // keeps its value and source row r lands on destination row r + 1.
    ASSERT_TRUE(source->Blit(destination, 0, 0, 0, -1, 6, 6, 0, 0, 0, 0));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The old colours were stored row by row, which makes before[x] the pixel (x, 0).
            COLORREF expected = y == 0 ? before[x] : source->GetPixel(x, y - 1);
            ASSERT_EQ(expected, destination->GetPixel(x, y)) << x << "," << y;
        }
    }
    // Far outside the destination: nothing changes, and it is not an error.
    EXPECT_TRUE(source->Blit(destination, 50, 50, 0, 0, 6, 6, 0, 0, 0, 0));
    ScopedSurface empty;
    // A surface without pixels is an error on either side, unlike a rectangle that is clipped away
    // entirely.
    EXPECT_FALSE(empty->Blit(destination, 0, 0, 0, 0, 6, 6, 0, 0, 0, 0));
    EXPECT_FALSE(source->Blit(empty, 0, 0, 0, 0, 6, 6, 0, 0, 0, 0));
}

TEST(Surface, HalfBlendIsTheTruncatingMeanOfEachChannel) {
    ScopedSurface a, b;
    ASSERT_TRUE(a->Create(2, 1, Prototype(32)));
    ASSERT_TRUE(b->Create(2, 1, Prototype(32)));
    a->SetPixel(0, 0, RGB(200, 3, 255));
    b->SetPixel(0, 0, RGB(100, 0, 254));
    a->SetPixel(1, 0, RGB(1, 1, 1));
    b->SetPixel(1, 0, RGB(0, 0, 0));
    ASSERT_TRUE(a->Blit(b, 0, 0, 0, 0, 2, 1, BLIT_MODE_OPAQUE, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0));
    // (200 + 100) / 2 is 150, (3 + 0) / 2 drops to 1 and (255 + 254) / 2 drops to 254.
    EXPECT_EQ(RGB(150, 1, 254), b->GetPixel(0, 0));
    // 1 and 0 give 0: a rounding mean would leave 1 here.
    EXPECT_EQ(RGB(0, 0, 0), b->GetPixel(1, 0));
}

TEST(Surface, TransparentModeSkipsTheSourcesTransparentColour) {
    ScopedSurface icon, target;
    ASSERT_TRUE(icon->Create(3, 1, Prototype(32)));
    ASSERT_TRUE(target->Create(3, 1, Prototype(32)));
    // The key belongs to the source surface and is compared over all three channels; the blit
    // itself is given no key.
    Mmfs2SetTransparentColour(&icon.get(), RGB(255, 0, 255));
    icon->SetPixel(0, 0, RGB(255, 0, 255));
    icon->SetPixel(1, 0, RGB(0, 0, 200));
    icon->SetPixel(2, 0, RGB(255, 0, 254));  // one off the key: drawn
    Mmfs2FillSurface(&target.get(), nullptr, RGB(10, 10, 10));
    ASSERT_TRUE(icon->Blit(target, 0, 0, 0, 0, 3, 1, BLIT_MODE_TRANSPARENT, BLIT_OP_BLEND, 64, 0));
    EXPECT_EQ(RGB(10, 10, 10), target->GetPixel(0, 0));
    // The pixels that are drawn get blended with the background of 10: (0 + 10) / 2 = 5 and (200 +
    // 10) / 2 = 105.
    EXPECT_EQ(RGB(5, 5, 105), target->GetPixel(1, 0));
    // Both 255 and 254 average with 10 to 132, so the near miss of the key shows only in the pixel
    // being drawn at all.
    EXPECT_EQ(RGB(132, 5, 132), target->GetPixel(2, 0));
}

TEST(Surface, CopyToCopiesEverythingAtTheOrigin) {
    ScopedSurface a, b;
    ASSERT_TRUE(a->Create(3, 2, Prototype(32)));
    ASSERT_TRUE(b->Create(5, 5, Prototype(32)));
    Pattern(a, 9);
    ASSERT_TRUE(a->CopyTo(b));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(a->GetPixel(x, y), b->GetPixel(x, y));
    // The target is larger than the source; what lies beyond the 3 x 2 copy keeps its black.
    EXPECT_EQ(0u, b->GetPixel(3, 0));
}

TEST(Surface, LockGivesThePixelsUntilUnlock) {
    ScopedSurface s;
    // Without pixels there is nothing to lock, and the answer is null.
    EXPECT_EQ(nullptr, s->Lock());
    ASSERT_TRUE(s->Create(2, 2, Prototype(32)));
    void* token = s->Lock();
    ASSERT_NE(nullptr, token);
    EXPECT_EQ(1, mmfs2::StateOf(s.get()).lockCount);
    // The token points straight at the pixels, so a write through it needs no further call to
    // reach the surface.
    static_cast<uint8_t*>(token)[2] = 77;  // red byte of pixel (0, 0)
    s->Unlock(token);
    EXPECT_EQ(0, mmfs2::StateOf(s.get()).lockCount);
    EXPECT_EQ(RGB(77, 0, 0), s->GetPixel(0, 0));
}

TEST(Surface, LineIsOnePixelWide) {
    ScopedSurface s;
    ASSERT_TRUE(s->Create(5, 5, Prototype(32)));
    // Both ends belong to the line, so x = 0 and x = 4 are coloured and row 3 stays black. The
    // value 1 read back is a COLORREF with red 1.
    ASSERT_TRUE(s->Line(0, 4, 4, 4, 1, 1));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(y == 4 ? 1u : 0u, s->GetPixel(x, y));
}

TEST(Surface, LoadResourceBitmapFailsCleanlyForAMissingResource) {
    ScopedSurface s;
    ASSERT_TRUE(s->Create(4, 4, Prototype(32)));
    // A null module name gives the handle of the test program itself, where this resource is
    // looked for.
    EXPECT_FALSE(s->LoadResourceBitmap(GetModuleHandleA(nullptr), 4321, 1));
    EXPECT_TRUE(s->IsValid());  // what it held stays
}

TEST(Surface, ResourceBitmapsArriveAtTheirSizeWithPaletteEntryZeroTransparent) {
    HMODULE blur = LoadLibraryA("Blur.mfx");
    ASSERT_NE(nullptr, blur);
    ScopedSurface icon, target;
    // The 4 x 4 size gives way to the picture's 32 x 32 when the resource is loaded; only the
    // depth chosen here lasts.
    ASSERT_TRUE(icon->Create(4, 4, Prototype(24)));
    ASSERT_TRUE(icon->LoadResourceBitmap(blur, 401, 1));
    EXPECT_EQ(32, icon->Width());
    EXPECT_EQ(32, icon->Height());
    EXPECT_EQ(24, icon->Depth());  // the surface keeps its format
    EXPECT_EQ(RGB(255, 0, 255), mmfs2::StateOf(icon.get()).transparent);
    EXPECT_EQ(RGB(255, 0, 255), icon->GetPixel(1, 0));  // the outer frame
    EXPECT_EQ(RGB(0, 0, 64), icon->GetPixel(1, 1));     // the dark edge

    ASSERT_TRUE(target->Create(32, 32, Prototype(32)));
    Mmfs2FillSurface(&target.get(), nullptr, RGB(7, 8, 9));
    ASSERT_TRUE(icon->Blit(target, 0, 0, 0, 0, 32, 32, BLIT_MODE_TRANSPARENT, BLIT_OP_COPY, 0, 0));
    EXPECT_EQ(RGB(7, 8, 9), target->GetPixel(1, 0));
    // The frame runs down the right edge too, so this pixel also keeps the background.
    EXPECT_EQ(RGB(7, 8, 9), target->GetPixel(31, 15));
    EXPECT_EQ(RGB(0, 0, 64), target->GetPixel(1, 1));
    // The module stays loaded until the last use of its resource.
    FreeLibrary(blur);
}

TEST(Surface, WindowSurfacesAndZones) {
    // Identifier 0 stands for no window.
    EXPECT_EQ(nullptr, WindowSurface(0, 0));
    uint32_t id = Mmfs2RegisterWindow(nullptr, 30, 20, 24);
    ASSERT_NE(0u, id);
    Surface* w = WindowSurface(id, 0);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(w, Mmfs2WindowSurface(id));
    EXPECT_EQ(24, w->Depth());
    EXPECT_EQ(30, w->Width());
    w->Release();  // a window's pixels are the window's: nothing happens
    EXPECT_TRUE(w->IsValid());

    // Right and bottom edges are exclusive. On the 30 x 20 window the second rectangle is cut to
    // 25, 15, 30, 20 and the third has nothing left.
    RECT inside{2, 3, 10, 8}, overhang{25, 15, 40, 40}, outside{50, 50, 60, 60};
    MarkWindowZone(id, &inside);
    MarkWindowZone(id, &overhang);
    MarkWindowZone(id, &outside);
    // An identifier that is not registered is ignored.
    MarkWindowZone(id + 1000, &inside);
    RECT zones[4];
    // Only the two zones with visible area were kept, in the order they were marked. Taking them
    // empties the list, so the next call below answers 0.
    ASSERT_EQ(2, Mmfs2TakeWindowZones(id, zones, 4));
    EXPECT_EQ(2, zones[0].left);
    EXPECT_EQ(8, zones[0].bottom);
    EXPECT_EQ(30, zones[1].right);
    EXPECT_EQ(20, zones[1].bottom);
    EXPECT_EQ(0, Mmfs2TakeWindowZones(id, zones, 4));
    EXPECT_TRUE(Mmfs2UnregisterWindow(id));
    // Once unregistered, the identifier finds no surface, so the pointer w must not be used from
    // here on.
    EXPECT_EQ(nullptr, WindowSurface(id, 0));
}

TEST(Surface, BankPicturesAttachAtTheirOwnSize) {
    const uint32_t app = 0x1234;
    // The words are 0x00RRGGBB, three to a row: word 0 is red and word 4 is pixel (1, 1).
    std::vector<uint32_t> words = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x010203, 0xFFFFFF};
    ASSERT_TRUE(Mmfs2BankAddPixels(app, 7, 3, 2, words.data(), RGB(0, 0, 0)));
    // Picture number 0 is refused.
    EXPECT_FALSE(Mmfs2BankAddPixels(app, 0, 3, 2, words.data(), 0));
    ImageInfoRecord info{};
    // The preset 32 makes it visible that a failed lookup leaves the record as it was.
    info.width = info.height = 32;
    EXPECT_FALSE(BankImageInfo(app, 8, &info));
    EXPECT_EQ(32, info.width);
    ASSERT_TRUE(BankImageInfo(app, 7, &info));
    EXPECT_EQ(3, info.width);
    EXPECT_EQ(2, info.height);

    ScopedSurface s;
    EXPECT_FALSE(AttachBankImage(app, 8, s, 1));
    EXPECT_FALSE(s->IsValid());
    // The surface had no pixels and no Create call before this; the picture brings its own size of
    // 3 x 2.
    ASSERT_TRUE(AttachBankImage(app, 7, s, 1));
    EXPECT_EQ(3, s->Width());
    EXPECT_EQ(RGB(255, 0, 0), s->GetPixel(0, 0));
    EXPECT_EQ(RGB(1, 2, 3), s->GetPixel(1, 1));  // word 0x00010203
    // Pictures are found by application and number together, so number 7 under another application
    // is unknown.
    EXPECT_FALSE(AttachBankImage(app + 1, 7, s, 1));  // another application's bank
    Mmfs2BankClear(app);
    EXPECT_EQ(0, Mmfs2BankCount(app));
}

TEST(Surface, KernelSetsCanBeChosenByName) {
    // The default is the fastest set the processor runs; the processor's own answer says which.
    const bool avx2 = IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE);
    // Held as a string of its own so that the name outlasts the selections below and can be chosen
    // again at the end.
    const std::string initial = Mmfs2KernelName();
    EXPECT_EQ(avx2 ? "avx2" : "sse2", initial);
    // Choosing avx2 has to succeed exactly when the processor reports it.
    EXPECT_EQ(avx2, Mmfs2SelectKernels("avx2") != FALSE);
    EXPECT_TRUE(Mmfs2SelectKernels("reference"));
    EXPECT_STREQ("reference", Mmfs2KernelName());
    // An unknown name is refused and the earlier choice stays in force.
    EXPECT_FALSE(Mmfs2SelectKernels("avx512"));
    EXPECT_STREQ("reference", Mmfs2KernelName());
    EXPECT_TRUE(Mmfs2SelectKernels("sse2"));
    EXPECT_STREQ("sse2", Mmfs2KernelName());
    // The choice is not tied to a surface, so without this the tests that run later would use the
    // sse2 set.
    EXPECT_TRUE(Mmfs2SelectKernels(initial.c_str()));
}

}  // namespace
