// The frame editor's preview: live blur under the rectangle, the icon half-transparent in the middle
// and a frame of colour value 1, on the editor window's surface.
#include "BlurHost.h"

namespace blurtest {
namespace {

using EditorDisplayFn = void(MFX_CALL*)(HostEnvironment*, void*, void*, void*, RECT*);

constexpr COLORREF GREY = RGB(100, 100, 100);
constexpr COLORREF FRAME = 1;
// The icon's dark edge (0, 0, 64) half over the grey.
constexpr COLORREF EDGE_OVER_GREY = RGB(50, 50, 82);

class EditorDisplay : public testing::Test {
protected:
    void Draw(const BlurEditData& edit, RECT rect) {
        auto display = blur_.Entry<EditorDisplayFn>("EditorDisplay");
        BlurEditData copy = edit;
        display(&blur_.host().environment(), nullptr, nullptr, &copy, &rect);
    }
    mfx::WindowCanvas& editor() { return blur_.surfaces().editor(); }
    BlurHost blur_{{32, 32, 32, 160, 120}};
};

TEST_F(EditorDisplay, IconSitsInTheMiddleAndTheFrameOnTheEdges) {
    editor().Fill(GREY);
    Draw(BlurHost::Edit(64, 40, 4, 4), RECT{10, 20, 74, 60});
    // Frame: rows 20 and 59, columns 10 and 73.
    for (int x = 10; x < 74; ++x) {
        ASSERT_EQ(FRAME, editor().Pixel(x, 20)) << x;
        ASSERT_EQ(FRAME, editor().Pixel(x, 59)) << x;
    }
    for (int y = 20; y < 60; ++y) {
        ASSERT_EQ(FRAME, editor().Pixel(10, y)) << y;
        ASSERT_EQ(FRAME, editor().Pixel(73, y)) << y;
    }
    EXPECT_EQ(GREY, editor().Pixel(10, 60));
    EXPECT_EQ(GREY, editor().Pixel(9, 30));
    // The icon's inner 30 x 30 from (27, 25): its dark edge blended over the grey preview; the grey
    // of a uniform picture stays grey under any blur.
    EXPECT_EQ(EDGE_OVER_GREY, editor().Pixel(27, 25));
    EXPECT_EQ(EDGE_OVER_GREY, editor().Pixel(56, 54));
    EXPECT_EQ(EDGE_OVER_GREY, editor().Pixel(40, 25));
    EXPECT_EQ(GREY, editor().Pixel(26, 25));
    EXPECT_EQ(GREY, editor().Pixel(27, 24));
    EXPECT_EQ(GREY, editor().Pixel(57, 54));
    EXPECT_EQ(GREY, editor().Pixel(56, 55));
    // Inside the icon, the letters darken it; its blue shows through half.
    COLORREF inside = editor().Pixel(30, 40);
    EXPECT_EQ(50, R(inside));
    EXPECT_GT(B(inside), 50);
    EXPECT_TRUE(editor().TakeZones().empty());  // the editor marks no zone
}

TEST_F(EditorDisplay, PreviewBlursWhatLiesUnderTheRectangle) {
    editor().Fill(RGB(0, 0, 0));
    editor().FillRect(RECT{0, 30, 160, 31}, RGB(0, 240, 0));  // one bright row across
    Draw(BlurHost::Edit(150, 40, 0, 2), RECT{0, 20, 150, 60});  // the icon covers x 60 to 89
    // Two vertical passes spread the row over its neighbours: 1/4, 1/2, 1/4.
    EXPECT_EQ(RGB(0, 60, 0), editor().Pixel(20, 29));
    EXPECT_EQ(RGB(0, 120, 0), editor().Pixel(20, 30));
    EXPECT_EQ(RGB(0, 60, 0), editor().Pixel(20, 31));
    EXPECT_EQ(RGB(0, 240, 0), editor().Pixel(155, 30));  // outside the rectangle
    EXPECT_EQ(RGB(0, 0, 0), editor().Pixel(20, 33));
}

TEST_F(EditorDisplay, NothingIsDrawnWithoutTheEditorSurfaceOrARectangle) {
    editor().Fill(GREY);
    Draw(BlurHost::Edit(64, 40, 4, 4), RECT{10, 20, 10, 60});  // no width
    for (int y = 0; y < editor().height(); ++y)
        for (int x = 0; x < editor().width(); ++x) ASSERT_EQ(GREY, editor().Pixel(x, y)) << x << "," << y;
    uint32_t id = blur_.host().environment().editorWindowId;
    blur_.host().environment().editorWindowId = 0;
    Draw(BlurHost::Edit(64, 40, 4, 4), RECT{10, 20, 74, 60});
    blur_.host().environment().editorWindowId = id;
    EXPECT_EQ(GREY, editor().Pixel(10, 20));
}

}  // namespace
}  // namespace blurtest
