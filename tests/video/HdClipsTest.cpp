// HD as authors' files come (H.264 High profile with B-frames, 30 fps, 1280 x 720 and 1920 x 1080,
// silent and with AAC), in the prefix kind like a stock Windows, where only Media Foundation plays
// them: many creations in one process, each played a little and let go, and the picture drawn whole
// into the window with its bars exactly where they belong.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "records/VideoOptions.h"
#include "support/WindowPixels.h"

using namespace videohost;
using namespace catalog::video;

namespace {

const char* const HD_CLIPS[] = {"h264_aac_1280x720.mp4", "h264_only_1280x720.mp4", "h264_aac_1920x1080.mp4",
                                "h264_only_1920x1080.mp4"};
constexpr COLORREF BORDER = RGB(0, 255, 0);

class HdClips : public ::testing::Test {
protected:
    ComApartment com;
    VideoHost video{ShownFrame()};

    mfx::Instance* Create(const char* clip, int width, int height, uint16_t options) {
        LRESULT answer = -2;
        auto* object = video.Create(MakeEditData(width, height, options, mfxtest::MediaPath(clip)), 20, 20, &answer);
        EXPECT_EQ(answer, 0);
        return object;
    }
};

TEST_F(HdClips, FiftyCreationsOfEachPlayAndLetGo) {
    for (const char* clip : HD_CLIPS) {
        SCOPED_TRACE(clip);
        DWORD slowest = 0;
        for (int round = 0; round < 50; ++round) {
            const DWORD start = GetTickCount();
            auto* object = Create(clip, 160, 90, VOPT_PLAY_AT_START);
            ASSERT_NE(object, nullptr);
            VideoRunData& r = RecordOf(object);
            ASSERT_NE(r.pMF, nullptr) << "round " << round << ": not opened through Media Foundation";
            EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
            // A few turns, a frame or two drawn: the reader, the presenter and the sound all at work.
            for (int turn = 0; turn < 3; ++turn) {
                video.host.Turn();
                video.host.PumpUntil([] { return false; }, 20);
            }
            video.host.DestroyObject(object);
            slowest = std::max(slowest, GetTickCount() - start);
        }
        std::printf("[ figures ] %s: slowest of 50 creations, plays and destructions %lu ms\n", clip,
                    static_cast<unsigned long>(slowest));
    }
}

// The picture's first and last rows and columns, and the border colour just outside them, for a
// leftover of an odd number of pixels, above and below and then left and right.
TEST_F(HdClips, TheLetterboxHasThePictureToItsEdgesAndTheBarsBeyond) {
    struct Shape {
        const char* what;
        int width, height;  // the object's
        bool barsAboveAndBelow;
    } shapes[] = {{"square", 161, 161, true}, {"wide", 322, 101, false}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        auto* object = Create("h264_only_1920x1080.mp4", shape.width, shape.height, VOPT_KEEP_ASPECT);
        ASSERT_NE(object, nullptr);
        VideoRunData& r = RecordOf(object);
        ASSERT_NE(r.pMF, nullptr);
        video.host.CallAction(*object, ACT_SET_BACK_COLOR, BORDER);
        RECT client{};
        GetClientRect(r.rvidHWnd, &client);
        const int w = client.right, h = client.bottom;
        // The picture whole and centred: 16:9 within the client area, the leftover halved (the
        // extra pixel of an odd leftover after the picture).
        const int pictureW = shape.barsAboveAndBelow ? w : h * 16 / 9;
        const int pictureH = shape.barsAboveAndBelow ? w * 9 / 16 : h;
        const int left = (w - pictureW) / 2, top = (h - pictureH) / 2;
        const int leftover = shape.barsAboveAndBelow ? h - pictureH : w - pictureW;
        ASSERT_EQ(leftover % 2, 1) << "client " << w << " x " << h << ": choose a size with an odd leftover";
        const HWND window = r.rvidHWnd;
        // The first frame held, as the file's size stretched; then a frame a second in, made at the
        // size the picture was drawn at and copied (the bar is in the middle by then).
        for (int second : {-1, 1}) {
            SCOPED_TRACE(second < 0 ? "the first frame" : "a frame made at the picture's size");
            if (second < 0) video.host.CallAction(*object, ACT_GOTO_START);
            else video.host.CallAction(*object, ACT_GOTO_TIME, second);
            video.host.Display(*object);
            auto expect = [&](const char* spot, int x, int y, COLORREF wanted) {
                const COLORREF seen = PixelAt(window, x, y);
                EXPECT_TRUE(Near(seen, wanted)) << spot << " at " << x << "," << y << ": " << Hex(seen);
            };
            // The top of the picture is red on the left, blue on the right; its bottom rows the black band.
            const int upper = top + pictureH / 4, lastRow = top + pictureH - 1;
            const int lastColumn = left + pictureW - 1;
            if (shape.barsAboveAndBelow) {
                expect("the bar's last row above", w / 4, top - 1, BORDER);
                expect("the picture's first row", w / 4, top, RGB(255, 0, 0));
                expect("the picture's last row", w / 8, lastRow, RGB(0, 0, 0));
                expect("the bar's first row below", w / 8, lastRow + 1, BORDER);
                expect("the bar's last row below", w / 8, h - 1, BORDER);
                expect("the picture's first column", 0, upper, RGB(255, 0, 0));
                expect("the picture's last column", w - 1, upper, RGB(0, 0, 255));
            } else {
                expect("the bar's last column on the left", left - 1, upper, BORDER);
                expect("the picture's first column", left, upper, RGB(255, 0, 0));
                expect("the picture's last column", lastColumn, upper, RGB(0, 0, 255));
                expect("the bar's first column on the right", lastColumn + 1, upper, BORDER);
                expect("the bar's last column on the right", w - 1, upper, BORDER);
                expect("the picture's first row", left + pictureW / 4, 0, RGB(255, 0, 0));
                expect("the picture's last row", left + pictureW / 8, h - 1, RGB(0, 0, 0));
            }
        }
        video.host.DestroyObject(object);
    }
}

}  // namespace
