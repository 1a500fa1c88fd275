// The runner's surfaces on a HostRuntime: identifiers in the records, canvases, overlay, editor.
#include <gtest/gtest.h>

#include <cstring>

#include "HostSurfaces.h"
#include "dll/SurfaceState.h"
#include "TestPaths.h"

namespace {

// Checks that the host classes and the records they publish describe the same things. HostRuntime
// owns the run header and the environment; HostSurfaces, built on it, puts window identifiers,
// overlay objects and bank pictures there, and EditorHost answers the editor callbacks. The tests
// change something on one side and read it back through the other, so HostRuntime has to be
// constructed first and to outlive the objects that refer to it.
TEST(HostSide, IdentifiersReachTheRecordsAndSurfaces) {
    mfx::HostRuntime host;
    mfx::HostSurfaces surfaces(host, {320, 200, 32, 100, 80});
    ASSERT_TRUE(surfaces.ok());
    EXPECT_EQ(surfaces.frame().id(), host.runHeader().displayWindowId);
    EXPECT_EQ(surfaces.editor().id(), host.environment().editorWindowId);
    EXPECT_NE(surfaces.frame().id(), surfaces.editor().id());
    Surface* frame = WindowSurface(host.runHeader().displayWindowId, 0);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(320, frame->Width());
    EXPECT_EQ(80, WindowSurface(host.environment().editorWindowId, 0)->Height());

    surfaces.frame().Fill(RGB(1, 2, 3));
    // Right and bottom are exclusive: this fills columns 10 and 11 of row 10 only.
    surfaces.frame().FillRect(RECT{10, 10, 12, 11}, RGB(200, 0, 0));
    EXPECT_EQ(RGB(1, 2, 3), surfaces.frame().Pixel(0, 0));
    EXPECT_EQ(RGB(200, 0, 0), surfaces.frame().Pixel(11, 10));
    auto words = surfaces.frame().Pixels();
    ASSERT_EQ(320u * 200u, words.size());
    EXPECT_EQ(0x00010203u, words[0]);
    // Pixel words are 0x00RRGGBB in row order, so red 200 is 0x00C80000 and pixel (11, 10) is word
    // 3211.
    EXPECT_EQ(0x00C80000u, words[10 * 320 + 11]);

    RECT zone{0, 0, 5, 5};
    MarkWindowZone(surfaces.frame().id(), &zone);
    // The first Present uses up the mark, so the second answers 0; passing true gets 1 with
    // nothing marked.
    EXPECT_EQ(1, surfaces.frame().Present());
    EXPECT_EQ(0, surfaces.frame().Present());
    EXPECT_EQ(1, surfaces.frame().Present(true));
}

TEST(HostSide, OverlayIsAnObjectOfItsKindWithItsSurfaceAtByte360) {
    mfx::HostRuntime host;
    mfx::HostSurfaces surfaces(host);
    mfx::OverlayObject& overlay = surfaces.AddOverlay(5, 6, 200, 100);
    ASSERT_TRUE(overlay.ok());
    // The low 16 bits of the fixed value are the index into the object list.
    const ObjectListEntry& slot = host.runHeader().objectList[overlay.fixedValue() & 0xFFFF];
    ASSERT_EQ(overlay.instance()->record, slot.record);
    auto* header = static_cast<ObjectHeader*>(slot.record);
    EXPECT_EQ(OVERLAY_IDENTIFIER, header->identifier);
    Surface* stored = nullptr;
    // The surface pointer lies at a byte offset inside the record, so it is copied out rather than
    // read through a cast.
    std::memcpy(&stored, static_cast<uint8_t*>(slot.record) + OVERLAY_SURFACE_OFFSET, sizeof(stored));
    EXPECT_EQ(overlay.surface(), stored);
    EXPECT_EQ(200, stored->Width());
    EXPECT_EQ(100, stored->Height());

    Mmfs2FillSurface(overlay.surface(), nullptr, RGB(0, 90, 0));
    RECT hole{0, 0, 1, 1};
    Mmfs2FillSurface(overlay.surface(), &hole, RGB(0, 0, 0));  // black is skipped when drawn
    surfaces.frame().Fill(RGB(7, 7, 7));
    overlay.DrawOnto(surfaces.frame());
    // Overlay pixel (0, 0) lands on frame pixel (5, 6). Being black it lets the frame show
    // through, while its neighbour is drawn.
    EXPECT_EQ(RGB(7, 7, 7), surfaces.frame().Pixel(5, 6));
    EXPECT_EQ(RGB(0, 90, 0), surfaces.frame().Pixel(6, 6));
    // 200 columns starting at 5 end at 204, so 205 is the first one beyond the overlay.
    EXPECT_EQ(RGB(7, 7, 7), surfaces.frame().Pixel(205, 6));

    // Taken while the overlay is still in place; the slot is looked up by it after the removal.
    int index = overlay.fixedValue() & 0xFFFF;
    surfaces.RemoveOverlay(overlay);
    EXPECT_EQ(nullptr, host.runHeader().objectList[index].record);
}

TEST(HostSide, ImageBankTakesBitmapFilesAndForgetsThemAtTheEnd) {
    mfx::HostRuntime host;
    uint32_t app = host.runHeader().applicationId;
    {
        // The inner block ends the life of the surfaces while the host lives on, so the count
        // after it shows that their destruction empties the bank.
        mfx::HostSurfaces surfaces(host);
        EXPECT_FALSE(surfaces.bank().AddBitmapFile(3, mfxtest::SourcePath("no/such.bmp")));
        EXPECT_TRUE(surfaces.bank().AddPixels(3, 1, 1, {0x00FFFFFF}));
        EXPECT_FALSE(surfaces.bank().AddPixels(4, 2, 1, {0x00FFFFFF}));  // too few words
        // The two refused additions leave no entry behind; only picture 3 counts.
        EXPECT_EQ(1, surfaces.bank().Count());
        ASSERT_TRUE(surfaces.bank().AddBitmapFile(4, mfxtest::SourcePath("blur/resources/BlurIcon.bmp")));
        ScopedSurface picture;
        ASSERT_TRUE(AttachBankImage(app, 4, picture, 1));
        EXPECT_EQ(32, picture->Width());
        EXPECT_EQ(RGB(255, 0, 255), mmfs2::StateOf(picture.get()).transparent);
        EXPECT_EQ(RGB(0, 0, 64), picture->GetPixel(1, 1));
    }
    EXPECT_EQ(0, Mmfs2BankCount(app));
}

TEST(HostSide, EditorHostGrowsTheEditDataKeepingItsContent) {
    mfx::HostRuntime host;
    mfx::EditorHost editor(host.environment());
    auto* data = static_cast<uint8_t*>(editor.NewEditData(36));
    for (int i = 0; i < 36; ++i) data[i] = static_cast<uint8_t>(i + 1);
    CallFunctionCallback call = host.environment().callFunction;
    ASSERT_NE(nullptr, call);
    // Asks to grow the block from 36 to 40 bytes. The answer replaces the old pointer, so later
    // calls pass grown and not data.
    auto* grown = reinterpret_cast<uint8_t*>(call(data, HOST_FUNCTION_REALLOC_EDIT_DATA,
                                                  reinterpret_cast<LPARAM>(data), 40, 0));
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(grown, editor.editData());
    EXPECT_EQ(40u, editor.editDataSize());
    for (int i = 0; i < 36; ++i) ASSERT_EQ(i + 1, grown[i]);
    EXPECT_EQ(0, grown[39]);
    editor.refuseGrow = true;
    EXPECT_EQ(0, call(grown, HOST_FUNCTION_REALLOC_EDIT_DATA, reinterpret_cast<LPARAM>(grown), 80, 0));
    // The refused request is counted too.
    EXPECT_EQ(2, editor.CountCalls(HOST_FUNCTION_REALLOC_EDIT_DATA));

    EditImageRecord request{24, nullptr, 5, 0, 32, 32};
    EXPECT_FALSE(host.environment().editImage(grown, &request, nullptr));
    editor.editImageAnswer = 9;
    EXPECT_TRUE(host.environment().editImage(grown, &request, nullptr));
    EXPECT_EQ(9, request.image);
    ASSERT_EQ(2u, editor.editImageRequests.size());
    // The log holds its own copy of the request: it still says 5 although the second call wrote 9
    // into the caller's record.
    EXPECT_EQ(5, editor.editImageRequests[0].image);
}

}  // namespace
