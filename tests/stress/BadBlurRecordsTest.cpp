// Blur setup records as a damaged or foreign file could hold them, handed to creation with nothing
// readable after their last byte: the 40 bytes of a grown record or the 36 of one the editor could
// not grow, random in every field, sizes at their extremes, mask handles that name no picture.
// Each is created, displayed and destroyed, and read by the frame editor's entry points; creation
// copies what it finds, and nothing reads further or writes into the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "BlurHost.h"
#include "GuardedBlock.h"
#include "editor/PropertyTable.h"

namespace {

using blurtest::BlurHost;

constexpr int X = 20, Y = 10;
constexpr uint16_t MASK = 9;  // the one picture in the bank
constexpr int LARGEST_SURFACE_SIDE = 16384;

using GetObjectRectFn = void(MFX_CALL*)(HostEnvironment*, RECT*, void*, void*);
using IsTransparentFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, void*, int, int);
using GetPropCheckFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, uint32_t);
using EnumImageFn = LRESULT(MFX_CALL*)(uint16_t*, int, LPARAM, LPARAM);
using EnumEltsFn = LRESULT(MFX_CALL*)(HostEnvironment*, void*, EnumImageFn, EnumImageFn, LPARAM, LPARAM);
using EditorDisplayFn = void(MFX_CALL*)(HostEnvironment*, void*, void*, void*, RECT*);

uint16_t seenImage = 0;
LRESULT MFX_CALL SeeImage(uint16_t* image, int, LPARAM, LPARAM) {
    seenImage = *image;
    return 0;
}

TEST(BadBlurRecords, SetupRecordsAreReadInsideTheirBytesAndDisplayed) {
    BlurHost blur({160, 100, 32, 64, 64});
    auto getObjectRect = blur.Entry<GetObjectRectFn>("GetObjectRect");
    auto isTransparent = blur.Entry<IsTransparentFn>("IsTransparent");
    auto getPropCheck = blur.Entry<GetPropCheckFn>("GetPropCheck");
    auto enumElts = blur.Entry<EnumEltsFn>("EnumElts");
    auto editorDisplay = blur.Entry<EditorDisplayFn>("EditorDisplay");
    ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, 3, 2, {0xFFFFFF, 0, 0xFFFFFF, 0, 0x010101, 0}));
    blur.frame().Fill(RGB(10, 200, 90));
    for (int y = 0; y < blur.frame().height(); y += 3) blur.frame().FillRect({0, y, 160, y + 1}, RGB(240, 16, 0));
    const std::vector<uint32_t> painted = blur.frame().Pixels();

    std::mt19937 random(20261218);
    const int16_t extremes[] = {-32768, -1, 0, 32767, 16385};
    int cases = 0, drawn = 0;
    for (int round = 0; round < 200; ++round) {
        const std::size_t size = round % 2 ? BLUR_EDIT_DATA_SIZE : BLUR_EDIT_DATA_DECLARED_SIZE;
        GuardedBlock block(size);
        uint8_t* bytes = block.data();
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(random());
        auto* edit = reinterpret_cast<BlurEditData*>(bytes);
        // Small rectangles, so that the random pass counts (mostly in the millions) stay quick to
        // draw; every fifth record has a size the display must refuse.
        edit->width = round % 5 == 0 ? extremes[random() % 5] : static_cast<int16_t>(1 + random() % 24);
        edit->height = round % 5 == 1 ? extremes[random() % 5] : static_cast<int16_t>(1 + random() % 16);
        if (round % 4 == 0) edit->maskImage = MASK;
        if (round % 8 == 1) edit->maskImage = 0;
        const std::vector<uint8_t> stored(bytes, bytes + size);

        mfx::Instance* object = blur.host().CreateObject(blur.library(), bytes, size, X, Y);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes)) << "creation wrote into the setup record";
        BlurRunData& run = BlurHost::Run(object);
        EXPECT_EQ(run.header.width, edit->width);
        EXPECT_EQ(run.header.height, edit->height);
        EXPECT_EQ(run.blurX, edit->blurX);
        EXPECT_EQ(run.blurY, edit->blurY);
        EXPECT_EQ(run.maskImage, edit->maskImage);
        EXPECT_EQ(run.maskEnabled, edit->maskEnabled);  // any non-zero byte means masked
        EXPECT_EQ(run.maskSurface->IsValid() != FALSE, edit->maskImage == MASK) << edit->maskImage;

        blur.host().Display(*object);
        const bool drawable = edit->width > 0 && edit->height > 0 && edit->width <= LARGEST_SURFACE_SIDE &&
                              edit->height <= LARGEST_SURFACE_SIDE;
        const std::vector<RECT> zones = blur.frame().TakeZones();
        ASSERT_EQ(zones.size(), drawable ? 1u : 0u) << edit->width << " x " << edit->height;
        const std::vector<uint32_t> now = blur.frame().Pixels();
        for (int y = 0; y < blur.frame().height(); ++y) {
            for (int x = 0; x < blur.frame().width(); ++x) {
                const bool inside = drawable && x >= X && x < X + edit->width && y >= Y && y < Y + edit->height;
                if (!inside) {
                    ASSERT_EQ(painted[y * 160 + x], now[y * 160 + x]) << x << "," << y;
                }
            }
        }
        blur.frame().WritePixels(0, 0, 160, 100, painted.data());
        blur.host().DestroyObject(object);

        // The frame editor reads the same record: where it lies, what is picked, the mask check box,
        // its image for renumbering, the preview. None of these writes to it.
        RECT rect{X, Y, X, Y};
        getObjectRect(&blur.host().environment(), &rect, nullptr, bytes);
        EXPECT_EQ(rect.right, X + edit->width);
        EXPECT_EQ(rect.bottom, Y + edit->height);
        EXPECT_EQ(isTransparent(&blur.host().environment(), nullptr, bytes, edit->width / 2, edit->height / 2), 0);
        EXPECT_EQ(getPropCheck(&blur.host().environment(), bytes, PropMask), edit->maskEnabled);
        EXPECT_EQ(enumElts(&blur.host().environment(), bytes, &SeeImage, nullptr, 0, 0), 0);
        editorDisplay(&blur.host().environment(), nullptr, nullptr, bytes, &rect);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes)) << "an editor entry wrote into the record";
        EXPECT_EQ(seenImage, edit->maskImage);
        drawn += drawable;
        ++cases;
    }
    std::printf("[ figures ] damaged blur setup records created, displayed, read by the editor and destroyed against a guard page: "
                "%d (%d drawn, %d refused by their size)\n", cases, drawn, cases - drawn);
}

}  // namespace
