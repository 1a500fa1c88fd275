// Full screen on the Media Foundation engine, in the prefix kind like a stock Windows (whose
// DirectShow renders no ISO media file), through the exports of the loaded Flickbox.mfx: the window
// over the monitor and its pixels, clicks in it reaching the object as clicks on the player window
// do, and every way out of it leaving no window behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "catalog/VideoStates.h"
#include "engine/MediaEngine.h"
#include "records/VideoOptions.h"
#include "support/MediaDialogDriver.h"
#include "support/OwnDialogs.h"
#include "support/WindowPixels.h"

using namespace videohost;
using namespace catalog::video;

namespace {

// 2 s at 25 frames per second, 16:9. The top three quarters red on the left half and blue on the
// right; the bottom quarter black with a white bar a tenth of the width wide whose left edge moves
// right by 0.45 of the width each second.
constexpr char WIDE_CLIP[] = "h264_aac_320x180.m4v";
constexpr int WIDE_WIDTH = 320, WIDE_HEIGHT = 180;
// The same picture at 4:3 without sound.
constexpr char PLAYER_CLIP[] = "h264_only_320x240.mp4";
// Uncompressed and silent: a file the stock prefix kind's graph renders, never run here.
constexpr char GRAPH_CLIP[] = "rgb24_96x72.avi";

constexpr int SIDE = 160;
constexpr COLORREF BORDER = RGB(0, 255, 0);
constexpr COLORREF RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255), BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

void Paint(HWND window, COLORREF colour) {
    RECT all{};
    GetClientRect(window, &all);
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

BOOL CALLBACK CollectPlayerClassWindow(HWND window, LPARAM found) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "VidPlayer") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The windows of the player class that are not children: the player windows are children of the
// host's frame, so these are the full-screen windows, hidden or not.
std::vector<HWND> FullScreenWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &CollectPlayerClassWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Whether `upper` comes before `lower` in the order of the windows on the screen, top first.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == lower) return true;
    }
    return false;
}

RECT MonitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

class FullScreen : public ::testing::Test {
protected:
    ComApartment com;
    VideoHost video{ShownFrame()};  // the pixels are read back from the screen

    mfx::Instance* Create(const char* clip, uint16_t options = 0) {
        LRESULT answer = -2;
        auto* object = video.Create(MakeEditData(SIDE, SIDE, options, mfxtest::MediaPath(clip)), 20, 20, &answer);
        EXPECT_EQ(answer, 0);
        if (object) EXPECT_NE(RecordOf(object).pMF, nullptr) << clip << " should play through Media Foundation here";
        return object;
    }
    // The one full-screen window there should be, or null (with a failure) if there is not one.
    HWND OnlyFullScreenWindow() {
        const std::vector<HWND> windows = FullScreenWindows();
        EXPECT_EQ(windows.size(), 1u);
        return windows.size() == 1 ? windows.front() : nullptr;
    }
    void Wait(DWORD ms) { video.host.PumpUntil([] { return false; }, ms); }
};

TEST_F(FullScreen, CoversTheMonitorAndShowsEachFrameLetterboxedAndRepaints) {
    auto* object = Create(WIDE_CLIP, VOPT_KEEP_ASPECT);
    ASSERT_NE(object, nullptr);
    VideoRunData& r = RecordOf(object);
    video.host.CallAction(*object, ACT_SET_BACK_COLOR, BORDER);
    ASSERT_TRUE(FullScreenWindows().empty());

    video.host.CallAction(*object, ACT_FULL_SCREEN);
    video.host.CallAction(*object, ACT_FULL_SCREEN);  // asked twice: still one window
    HWND popup = OnlyFullScreenWindow();
    ASSERT_NE(popup, nullptr);
    RECT placed{};
    GetWindowRect(popup, &placed);
    const RECT monitor = MonitorOf(r.rvidHWnd);
    EXPECT_TRUE(EqualRect(&placed, &monitor)) << placed.left << "," << placed.top << " " << placed.right << "x"
                                              << placed.bottom;
    EXPECT_TRUE(IsShown(popup));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), video.host.frameWindow()) << "no window of its own on the task bar";
    EXPECT_TRUE(Above(popup, video.host.frameWindow()));
    EXPECT_TRUE(IsShown(r.rvidHWnd)) << "the player window stays where the object is";

    // The letterbox of a 16:9 picture kept whole on the monitor, worked out here.
    const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
    const double scale = std::min(static_cast<double>(width) / WIDE_WIDTH, static_cast<double>(height) / WIDE_HEIGHT);
    const int pictureWidth = static_cast<int>(WIDE_WIDTH * scale), pictureHeight = static_cast<int>(WIDE_HEIGHT * scale);
    const int left = (width - pictureWidth) / 2, top = (height - pictureHeight) / 2;
    const int bottom = top + pictureHeight;

    // Painted over, the player window is left alone while the video is full screen.
    Paint(r.rvidHWnd, MAGENTA);
    Paint(popup, MAGENTA);
    video.host.CallAction(*object, ACT_PLAY);
    ASSERT_TRUE(video.host.PumpUntil([&] { return r.rvidPosMark == POS_MARK_AT_END; }, 8000))
        << "no end within 8 s of a 2 s clip";
    struct Spot {
        const char* what;
        int x, y;
        COLORREF colour;
    } spots[] = {
        {"left half", left + pictureWidth / 4, top + pictureHeight / 3, RED},
        {"right half", left + pictureWidth * 3 / 4, top + pictureHeight / 3, BLUE},
        // The last frame (1.96 s), drawn as it came: the white bar's left edge at 0.88 of the width.
        {"band left of the moving bar", left + pictureWidth / 8, bottom - pictureHeight / 16, BLACK},
        {"the moving bar at the end", left + pictureWidth * 93 / 100, bottom - pictureHeight / 16, WHITE},
    };
    std::vector<Spot> all(std::begin(spots), std::end(spots));
    if (top > 1) {
        all.push_back({"bar above", width / 2, top / 2, BORDER});
        all.push_back({"bar below", width / 2, (bottom + height) / 2, BORDER});
    }
    if (left > 1) {
        all.push_back({"bar on the left", left / 2, height / 2, BORDER});
        all.push_back({"bar on the right", (left + pictureWidth + width) / 2, height / 2, BORDER});
    }
    auto checkSpots = [&](const char* when) {
        for (const Spot& s : all) {
            const COLORREF seen = PixelAt(popup, s.x, s.y);
            EXPECT_TRUE(Near(seen, s.colour)) << when << ": " << s.what << " at " << s.x << "," << s.y << ": " << Hex(seen);
        }
    };
    checkSpots("after the frames of the clip");
    EXPECT_TRUE(Near(PixelAt(r.rvidHWnd, SIDE / 4, SIDE / 2), MAGENTA)) << Hex(PixelAt(r.rvidHWnd, SIDE / 4, SIDE / 2));

    // A paint over the full-screen window is answered by drawing the picture again.
    Paint(popup, MAGENTA);
    RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    checkSpots("after a paint");

    // Without the flag the picture is stretched over the whole monitor.
    video.host.CallAction(*object, ACT_TOGGLE_KEEP_ASPECT);
    EXPECT_TRUE(Near(PixelAt(popup, width / 4, 2), RED)) << Hex(PixelAt(popup, width / 4, 2));
    EXPECT_TRUE(Near(PixelAt(popup, width * 3 / 4, height / 3), BLUE)) << Hex(PixelAt(popup, width * 3 / 4, height / 3));

    // Back to normal: the window is gone and the player window shows the picture again.
    video.host.CallAction(*object, ACT_NORMAL_SCREEN);
    EXPECT_TRUE(FullScreenWindows().empty());
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(Near(PixelAt(r.rvidHWnd, SIDE / 4, 2), RED)) << Hex(PixelAt(r.rvidHWnd, SIDE / 4, 2));
    EXPECT_TRUE(Near(PixelAt(r.rvidHWnd, SIDE * 3 / 4, SIDE / 3), BLUE));
    video.host.DestroyObject(object);
}

// "Hide" and "Show" take the full-screen picture with them, as they take a graph's video window.
TEST_F(FullScreen, HideAndShowHideAndShowTheFullScreenPicture) {
    auto* object = Create(PLAYER_CLIP);
    ASSERT_NE(object, nullptr);
    video.host.CallAction(*object, ACT_GOTO_TIME, 1);
    video.host.CallAction(*object, ACT_FULL_SCREEN);
    HWND popup = OnlyFullScreenWindow();
    ASSERT_NE(popup, nullptr);
    const RECT monitor = MonitorOf(RecordOf(object).rvidHWnd);
    const int x = (monitor.right - monitor.left) / 4, y = (monitor.bottom - monitor.top) / 3;

    video.host.CallAction(*object, ACT_HIDE);
    EXPECT_FALSE(IsShown(popup));
    EXPECT_EQ(FullScreenWindows().size(), 1u) << "still full screen, only hidden";
    Paint(popup, MAGENTA);
    video.host.CallAction(*object, ACT_SHOW);
    EXPECT_TRUE(IsShown(popup));
    EXPECT_TRUE(Near(PixelAt(popup, x, y), RED)) << Hex(PixelAt(popup, x, y));
    video.host.CallAction(*object, ACT_NORMAL_SCREEN);
    EXPECT_TRUE(FullScreenWindows().empty());
    video.host.DestroyObject(object);
}

// Each mouse message, given to the full-screen window, raises what it raises given to the player
// window (whose messages the host routes to the object's hook), also when posted rather than sent.
TEST_F(FullScreen, AClickInItRaisesWhatTheSameClickOnThePlayerWindowRaises) {
    auto* object = Create(PLAYER_CLIP);
    ASSERT_NE(object, nullptr);
    VideoRunData& r = RecordOf(object);
    video.host.CallAction(*object, ACT_FULL_SCREEN);
    HWND popup = OnlyFullScreenWindow();
    ASSERT_NE(popup, nullptr);

    struct Seen {
        std::vector<LPARAM> raised;
        bool recordedThisLoop;
        LRESULT firstTest, secondTest;  // the click condition asked twice for the row's type
        bool operator==(const Seen&) const = default;
    };
    struct Case {
        const char* what;
        UINT message;
        int32_t type;  // the click type recorded, or -1 for none
        bool posted;
    };
    const Case cases[] = {
        {"left press", WM_LBUTTONDOWN, CLICK_LEFT, false},
        {"right press, posted", WM_RBUTTONDOWN, CLICK_RIGHT, true},
        {"middle press", WM_MBUTTONDOWN, CLICK_MIDDLE, false},
        {"left double click, posted", WM_LBUTTONDBLCLK, CLICK_LEFT_DOUBLE, true},
        {"right double click", WM_RBUTTONDBLCLK, CLICK_RIGHT_DOUBLE, false},
        {"middle double click", WM_MBUTTONDBLCLK, CLICK_MIDDLE_DOUBLE, false},
        {"left release", WM_LBUTTONUP, -1, false},
        {"mouse move, posted", WM_MOUSEMOVE, -1, true},
        {"key press", WM_KEYDOWN, -1, false},
    };
    auto deliver = [&](HWND window, const Case& c) {
        video.host.Turn();
        video.host.calls.clear();
        const LPARAM where = MAKELPARAM(7, 9);
        if (c.posted) PostMessageA(window, c.message, 0, where);
        else SendMessageA(window, c.message, 0, where);
        video.host.PumpMessages();
        Seen seen{RaisedConditions(video.host, object->record),
                  r.rvidClickLoop == video.host.runHeader().eventLoopCounter, 0, 0};
        const LPARAM asked = c.type >= 0 ? c.type : CLICK_LEFT;
        seen.firstTest = video.host.CallCondition(*object, CND_USER_CLICK, asked);
        seen.secondTest = video.host.CallCondition(*object, CND_USER_CLICK, asked);
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen onPlayer = deliver(r.rvidHWnd, c);
        const Seen onFullScreen = deliver(popup, c);
        const bool click = c.type >= 0;
        EXPECT_EQ(onPlayer.raised, click ? std::vector<LPARAM>{CND_USER_CLICK} : std::vector<LPARAM>{});
        EXPECT_EQ(onPlayer.firstTest, click ? 1 : 0);
        EXPECT_EQ(onPlayer.secondTest, 0) << "one click makes one event true";
        EXPECT_TRUE(onFullScreen == onPlayer)
            << "raised " << onFullScreen.raised.size() << " (player window " << onPlayer.raised.size()
            << "), this loop " << onFullScreen.recordedThisLoop << " (" << onPlayer.recordedThisLoop << "), tests "
            << onFullScreen.firstTest << onFullScreen.secondTest << " (" << onPlayer.firstTest << onPlayer.secondTest
            << ")";
    }
    EXPECT_TRUE(IsWindow(popup)) << "a closing message to it does not end full screen";
    SendMessageA(popup, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(popup));
    video.host.CallAction(*object, ACT_NORMAL_SCREEN);
    EXPECT_TRUE(FullScreenWindows().empty());
    video.host.DestroyObject(object);
}

// Every way the media goes while full screen takes the window with it and gives the module's screen
// mode back: another object can then go full screen. A missing file keeps the old video, and so full
// screen.
TEST_F(FullScreen, EveryWayTheMediaGoesTakesTheWindowWithIt) {
    const std::string player = mfxtest::MediaPath(PLAYER_CLIP);
    const std::string graph = mfxtest::MediaPath(GRAPH_CLIP);
    const std::string neither = mfxtest::MediaPath("not_media.avi");
    const std::string missing = mfxtest::MediaPath("missing.mp4");
    auto newFile = [&](const std::string& path) {
        return [&, path](mfx::Instance*& object) {
            video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(path.c_str()));
        };
    };
    auto chosen = [&](const std::string& path) {
        return [&, path](mfx::Instance*& object) {
            MediaDialogDriver driver(path);
            video.host.CallAction(*object, ACT_NEW_FILE_FROM_SELECTOR);
            driver.Wait();
            EXPECT_TRUE(driver.found());
            EXPECT_FALSE(driver.forcedClosed()) << "the dialog did not take the name";
        };
    };
    enum class After { Player, Graph, NoMedia, Gone };
    struct Way {
        const char* what;
        std::function<void(mfx::Instance*&)> steps;
        After after;
        std::size_t windowsLeft;
    };
    const Way ways[] = {
        {"Normal video", [&](mfx::Instance*& o) { video.host.CallAction(*o, ACT_NORMAL_SCREEN); }, After::Player, 0},
        {"New file, Media Foundation again", newFile(player), After::Player, 0},
        {"New file, a graph", newFile(graph), After::Graph, 0},
        {"New file from selector, Media Foundation again", chosen(player), After::Player, 0},
        {"New file from selector, a graph", chosen(graph), After::Graph, 0},
        // The graph's partial build stays, as for any file no engine plays.
        {"New file that neither engine opens", newFile(neither), After::Graph, 0},
        // The engine's close, which destruction makes, alone: the object lives on without media.
        {"close", [](mfx::Instance*& o) { RecordOf(o).pMF->Close(RecordOf(o)); }, After::NoMedia, 0},
        {"destruction", [&](mfx::Instance*& o) { video.host.DestroyObject(o); o = nullptr; }, After::Gone, 0},
        {"New file of a missing file", newFile(missing), After::Player, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Made first: opening a video gives the module's mode back to the player window anyway.
        mfx::Instance* other = Create(PLAYER_CLIP);
        mfx::Instance* object = Create(PLAYER_CLIP);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(object, nullptr);
        video.host.CallAction(*object, ACT_FULL_SCREEN);
        ASSERT_EQ(FullScreenWindows().size(), 1u);

        way.steps(object);
        video.host.PumpMessages();
        EXPECT_EQ(FullScreenWindows().size(), way.windowsLeft);
        if (object) {
            const VideoRunData& r = RecordOf(object);
            EXPECT_EQ(r.pMF != nullptr, way.after == After::Player);
            EXPECT_EQ(r.pGB != nullptr, way.after == After::Graph);
            if (way.after == After::NoMedia) EXPECT_EQ(r.rvidPosMark, POS_MARK_NO_MEDIA);
        }

        // With nothing full screen any more, another object's "Full video" makes its window; while
        // the video is still full screen, the mode is the module's and the request does nothing.
        video.host.CallAction(*other, ACT_FULL_SCREEN);
        EXPECT_EQ(FullScreenWindows().size(), way.windowsLeft == 0 ? 1u : way.windowsLeft);
        video.host.DestroyObject(other);
        if (object) {
            // Without media "Normal video" shows its message box: only a played file is taken back.
            if (RecordOf(object).pMF) video.host.CallAction(*object, ACT_NORMAL_SCREEN);
            video.host.DestroyObject(object);
        }
        // A graph's close leaves its last release to a worker thread of Wine's, once the stop it
        // asks for is ready, and that release destroys the renderer's window. The next row's file,
        // rendered while it ran, deadlocked with it once under load (Wine's graph threads on both
        // sides): the release is given time to end, with this thread's messages answered.
        Wait(500);
        EXPECT_TRUE(FullScreenWindows().empty());
        EXPECT_EQ(CountChildWindows(video.host.frameWindow()), 0);
    }
}

// A message box that the user must answer while a video is full screen comes over the picture,
// where it can be seen and answered.
TEST_F(FullScreen, AMessageBoxOfTheApplicationComesOverIt) {
    auto* object = Create(PLAYER_CLIP);
    ASSERT_NE(object, nullptr);
    LRESULT answer = -2;
    auto* empty = video.Create(MakeEditData(SIDE, SIDE, 0), 200, 20, &answer);  // no file: no picture
    ASSERT_NE(empty, nullptr);
    video.host.CallAction(*object, ACT_FULL_SCREEN);
    HWND popup = OnlyFullScreenWindow();
    ASSERT_NE(popup, nullptr);

    std::atomic<bool> seen{false}, above{false};
    std::thread answerer([&] {
        const DWORD start = GetTickCount();
        HWND box = nullptr;
        while (!box && GetTickCount() - start < 10000) {
            box = FindOwnDialog("error");
            if (!box) Sleep(20);
        }
        if (!box) return;
        seen = true;
        // Found as it is made, it comes to the top once it is shown, which a loaded machine makes later.
        const DWORD found = GetTickCount();
        while (!(above = IsWindowVisible(box) && Above(box, popup)) && GetTickCount() - found < 3000) Sleep(20);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    video.host.CallAction(*empty, ACT_NORMAL_SCREEN);  // "There is no window"
    answerer.join();
    EXPECT_TRUE(seen) << "no message box within 10 s";
    EXPECT_TRUE(above) << "the message box is under the full-screen picture";
    EXPECT_TRUE(IsWindow(popup)) << "the other object's request leaves this video full screen";
    video.host.DestroyObject(empty);
    video.host.DestroyObject(object);
}

// Two objects share one screen mode: once one has gone back, the other's "Full video" again must not
// make a second window for the one still full screen.
TEST_F(FullScreen, TwoObjectsNeverMakeASecondWindow) {
    auto* first = Create(PLAYER_CLIP);
    auto* second = Create(PLAYER_CLIP);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    video.host.CallAction(*first, ACT_FULL_SCREEN);
    HWND popup = OnlyFullScreenWindow();
    video.host.CallAction(*second, ACT_FULL_SCREEN);  // the mode is already full screen: nothing
    EXPECT_EQ(FullScreenWindows(), std::vector<HWND>{popup});
    video.host.CallAction(*second, ACT_NORMAL_SCREEN);  // the mode back, the first's window stays
    video.host.CallAction(*first, ACT_FULL_SCREEN);
    EXPECT_EQ(FullScreenWindows(), std::vector<HWND>{popup});
    video.host.CallAction(*first, ACT_NORMAL_SCREEN);
    EXPECT_TRUE(FullScreenWindows().empty());
    video.host.DestroyObject(second);
    video.host.DestroyObject(first);
}

// Messages still on their way to the full-screen window, or already passed on from it to the player
// window, when the object is destroyed: records freed by the host become inaccessible here, so a
// paint or a click that reached the freed record would end the program.
TEST_F(FullScreen, MessagesOnTheirWayWhenTheObjectGoesTouchNothing) {
    std::vector<uint8_t*> freed;
    video.host.allocateRecord = [](std::size_t size) {
        return static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    };
    // Decommitted but kept reserved, so that no later allocation takes the address.
    video.host.freeRecord = [&](uint8_t* record) {
        VirtualFree(record, 0, MEM_DECOMMIT);
        freed.push_back(record);
    };
    struct Case {
        const char* what;
        std::function<void(HWND popup)> before;
    };
    const Case cases[] = {
        {"a click and a paint waiting for the full-screen window",
         [](HWND popup) {
             PostMessageA(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             InvalidateRect(popup, nullptr, TRUE);
         }},
        {"a click passed on to the player window, not yet delivered",
         [](HWND popup) { SendMessageA(popup, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* object = Create(PLAYER_CLIP);
        ASSERT_NE(object, nullptr);
        void* record = object->record;
        video.host.CallAction(*object, ACT_FULL_SCREEN);
        HWND popup = OnlyFullScreenWindow();
        ASSERT_NE(popup, nullptr);
        c.before(popup);
        video.host.DestroyObject(object);
        video.host.calls.clear();
        Wait(200);
        EXPECT_TRUE(RaisedConditions(video.host, record).empty());
        EXPECT_TRUE(FullScreenWindows().empty());
    }
    EXPECT_EQ(freed.size(), 2u);
    for (uint8_t* record : freed) VirtualFree(record, 0, MEM_RELEASE);
}

}  // namespace
