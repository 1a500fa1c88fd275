// What only the Media Foundation engine does, in the prefix kind like a stock Windows (whose
// DirectShow renders no ISO media file), through the exports of the loaded Flickbox.mfx: the
// object draws the picture into the player window itself, and "New file" moves an object between
// a file the graph renders and one only Media Foundation plays.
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

// 2 s at 25 frames per second, 16:9. The top three quarters red on the left half and blue on the
// right; the bottom quarter black with a white bar a tenth of the width wide whose left edge moves
// right by 0.45 of the width each second.
constexpr char WIDE_CLIP[] = "h264_aac_320x180.m4v";
// Uncompressed: the one kind of AVI video the stock prefix kind's graph still renders.
constexpr char GRAPH_CLIP[] = "rgb24_pcm_96x72.avi";
constexpr char PLAYER_CLIP[] = "h264_only_320x240.mp4";

constexpr int SIDE = 160;                  // a square object: a 16:9 picture leaves bars above and below
constexpr int PICTURE_HEIGHT = SIDE * 9 / 16;  // 90
constexpr int BAR_HEIGHT = (SIDE - PICTURE_HEIGHT) / 2;
constexpr COLORREF BORDER = RGB(0, 255, 0);

class PlayerEngine : public ::testing::Test {
protected:
    ComApartment com;
    VideoHost video{ShownFrame()};  // the pixels are read back from the screen

    mfx::Instance* Create(const char* clip, uint16_t options) {
        LRESULT answer = -2;
        auto* object = video.Create(MakeEditData(SIDE, SIDE, options, mfxtest::MediaPath(clip)), 20, 20, &answer);
        EXPECT_EQ(answer, 0);
        return object;
    }
    void Wait(DWORD ms) { video.host.PumpUntil([] { return false; }, ms); }
};

TEST_F(PlayerEngine, APlayedClipIsDrawnLetterboxedToItsEnd) {
    auto* object = Create(WIDE_CLIP, VOPT_KEEP_ASPECT);
    ASSERT_NE(object, nullptr);
    VideoRunData& r = RecordOf(object);
    ASSERT_NE(r.pMF, nullptr) << "the stock prefix kind should play the clip through Media Foundation";
    video.host.CallAction(*object, ACT_SET_BACK_COLOR, BORDER);
    video.host.CallAction(*object, ACT_PLAY);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);

    ASSERT_TRUE(video.host.PumpUntil([&] { return r.rvidPosMark == POS_MARK_AT_END; }, 8000))
        << "no end within 8 s of a 2 s clip";
    video.host.Display(*object);
    HWND window = r.rvidHWnd;
    const int top = BAR_HEIGHT, bottom = BAR_HEIGHT + PICTURE_HEIGHT;
    struct Spot {
        const char* what;
        int x, y;
        COLORREF colour;
    } spots[] = {
        {"bar above", SIDE / 2, top / 2, BORDER},
        {"bar below", SIDE / 2, (bottom + SIDE) / 2, BORDER},
        {"left half", SIDE / 4, top + PICTURE_HEIGHT / 3, RGB(255, 0, 0)},
        {"right half", SIDE * 3 / 4, top + PICTURE_HEIGHT / 3, RGB(0, 0, 255)},
        // The last frame (1.96 s): the white bar's left edge at 0.88 of the width.
        {"band left of the moving bar", SIDE / 8, bottom - PICTURE_HEIGHT / 16, RGB(0, 0, 0)},
        {"the moving bar at the end", SIDE * 93 / 100, bottom - PICTURE_HEIGHT / 16, RGB(255, 255, 255)},
    };
    for (const Spot& s : spots) {
        COLORREF seen = PixelAt(window, s.x, s.y);
        EXPECT_TRUE(Near(seen, s.colour)) << s.what << " at " << s.x << "," << s.y << ": " << Hex(seen);
    }

    // A paint over the window is answered by drawing the picture again.
    HDC dc = GetDC(window);
    RECT all{0, 0, SIDE, SIDE};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    ReleaseDC(window, dc);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(Near(PixelAt(window, SIDE / 4, top + PICTURE_HEIGHT / 3), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(PixelAt(window, SIDE / 2, top / 2), BORDER));

    // Without the flag the picture is stretched over the whole window.
    video.host.CallAction(*object, ACT_TOGGLE_KEEP_ASPECT);
    EXPECT_TRUE(Near(PixelAt(window, SIDE / 4, 4), RGB(255, 0, 0))) << Hex(PixelAt(window, SIDE / 4, 4));
    video.host.DestroyObject(object);
}

// "New file" gives each file the engine that plays it and lets the other one go. The graph's clip
// is never run: Wine's graph can deadlock releasing a clip with sound that has run (under load).
TEST_F(PlayerEngine, NewFileMovesBetweenTheGraphAndTheMediaFoundationEngineBothWays) {
    auto* object = Create(PLAYER_CLIP, 0);
    ASSERT_NE(object, nullptr);
    VideoRunData& r = RecordOf(object);
    EXPECT_NE(r.pMF, nullptr);
    EXPECT_EQ(RegisteredGraphs().size(), 0u);
    for (const char* clip : {GRAPH_CLIP, PLAYER_CLIP, GRAPH_CLIP}) {
        SCOPED_TRACE(clip);
        const std::string path = mfxtest::MediaPath(clip);
        const bool byPlayer = std::string(clip) == PLAYER_CLIP;
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(path.c_str()));
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_EQ(r.pMF != nullptr, byPlayer);
        EXPECT_EQ(r.pGB != nullptr, !byPlayer);
        EXPECT_EQ(r.pMC != nullptr, !byPlayer);
        EXPECT_EQ(r.rvidTotalTime, 2000);
        EXPECT_EQ(RegisteredGraphs().size(), byPlayer ? 0u : 1u) << "only a graph is in the Running Object Table";
        if (!byPlayer) continue;
        video.host.CallAction(*object, ACT_PLAY);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
        Wait(300);
        EXPECT_GT(static_cast<int32_t>(video.host.CallCondition(*object, CND_CURRENT_TIME)), 100);
    }
    video.host.DestroyObject(object);
    EXPECT_EQ(RegisteredGraphs().size(), 0u);
}

// A file neither engine opens leaves the object as a graph that renders nothing leaves it.
TEST_F(PlayerEngine, AFileNeitherEngineOpensIsAnsweredAsBefore) {
    auto* object = Create("not_media.avi", 0);
    ASSERT_NE(object, nullptr);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(r.pMF, nullptr);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_CUED);
    const std::string player = mfxtest::MediaPath(PLAYER_CLIP);
    video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(player.c_str()));
    ASSERT_NE(r.pMF, nullptr);
    const std::string bad = mfxtest::MediaPath("not_media.avi");
    video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(bad.c_str()));
    EXPECT_EQ(r.rvidLastError, -1);
    EXPECT_EQ(r.pMF, nullptr);
    video.host.DestroyObject(object);
}

}  // namespace
