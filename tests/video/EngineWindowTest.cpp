// Player window sizing, placement after an open and full screen, against the scripted graph.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "ScriptedGraphFixture.h"
#include "engine/GraphNotify.h"
#include "engine/Placement.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"
#include "records/VideoEditData.h"

using namespace enginetest;

namespace {

using Strings = std::vector<std::string>;

// Constants of one file are initialised in the order they are written, so both edges must stay
// above the case tables that add them to the expected sizes.
const int edgeX = GetSystemMetrics(SM_CXEDGE);
const int edgeY = GetSystemMetrics(SM_CYEDGE);

class WindowTest : public ScriptedGraphFixture {
protected:
    // Empties the log after the build, so the counts and call lists in the tests hold just what
    // their own steps caused.
    HRESULT Open() {
        HRESULT hr = OpenScripted();
        graph->calls.Clear();
        return hr;
    }
    // The player window's outer rectangle relative to the frame window, which is the system
    // SetWindowPos uses for a child. The rectangle is mapped as two points.
    RECT PlayerInFrame() const {
        RECT rect{};
        GetWindowRect(playerWindow, &rect);
        MapWindowPoints(nullptr, frameWindow, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

struct SizeCase {
    long videoWidth, videoHeight;
    // The scale as a fraction: 2 and 1 double the video, 1 and 2 halve it.
    int multiplier, divisor;
    int width, height;  // before the edges
};

class InitVideoWindowSizes : public WindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InitVideoWindowSizes, ScalesTheNativeSizeAndParksTheWindow) {
    const SizeCase& c = GetParam();
    // Set before the build, which already sizes the window once from these numbers; the call under
    // test then sizes it again with the scale.
    graph->videoWidth = c.videoWidth;
    graph->videoHeight = c.videoHeight;
    ASSERT_EQ(Open(), S_OK);

    EXPECT_EQ(InitVideoWindow(record(), c.multiplier, c.divisor), S_OK);
    RECT placed = PlayerInFrame();
    EXPECT_EQ(placed.left, PLAYER_PARK_X);
    EXPECT_EQ(placed.top, PLAYER_PARK_Y);
    EXPECT_EQ(placed.right - placed.left, c.width + 2 * edgeX);
    EXPECT_EQ(placed.bottom - placed.top, c.height + 2 * edgeY);
    RECT client{};
    GetClientRect(playerWindow, &client);
    // The video starts at the client area's corner and fills it, so the edges stay visible at any
    // scale.
    EXPECT_EQ(graph->windowPosition.left, 0);
    EXPECT_EQ(graph->windowPosition.right, client.right);
    EXPECT_EQ(graph->windowPosition.bottom, client.bottom);
}

// The odd size shows the rounding: 321 x 241 halved is 160.5 x 120.5, and the fractions are
// dropped to give 160 x 120.
INSTANTIATE_TEST_SUITE_P(Cases, InitVideoWindowSizes,
                         ::testing::Values(SizeCase{320, 240, 1, 1, 320, 240}, SizeCase{320, 240, 2, 1, 640, 480},
                                           SizeCase{321, 241, 1, 2, 160, 120}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             const SizeCase& c = info.param;  // "320x240_scaled_2_to_1"
                             std::ostringstream text;
                             text << c.videoWidth << "x" << c.videoHeight << " scaled " << c.multiplier << " to "
                                  << c.divisor;
                             // Test names may hold only letters, digits and underscores, so the
                             // text with its spaces has to pass through CaseName.
                             return mfxtest::CaseName(text.str());
                         });

TEST_F(WindowTest, InitVideoWindowWithoutVideoSizeLeavesTheWindowAlone) {
    ASSERT_EQ(Open(), S_OK);
    // A place and size that differ from the parking position and from the video's size, so any
    // move would show.
    SetWindowPos(playerWindow, nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    // Scripted after the build, which asks for the video size itself and would otherwise fail
    // first.
    graph->results["GetVideoSize"] = E_UNEXPECTED;
    EXPECT_EQ(InitVideoWindow(record(), 1, 1), E_UNEXPECTED);
    RECT placed = PlayerInFrame();
    EXPECT_EQ(placed.left, 5);
    EXPECT_EQ(placed.right - placed.left, 70);

    // Taken out of the record for one call and put back after it, so that the teardown can still
    // release the reference.
    IBasicVideo* basicVideo = record().pBV;
    record().pBV = nullptr;
    // Without IBasicVideo the answer is 1, which is no failure code to FAILED; a caller has to
    // compare with S_OK to notice it.
    EXPECT_EQ(InitVideoWindow(record(), 1, 1), 1);
    record().pBV = basicVideo;
}

// Unlike InitVideoWindow, this one keeps the window where it is and changes its size alone.
TEST_F(WindowTest, InitPlayerWindowShrinksInPlace) {
    SetWindowPos(playerWindow, nullptr, 44, 55, 300, 200, SWP_NOZORDER);
    EXPECT_EQ(InitPlayerWindow(playerWindow), 0);
    RECT placed = PlayerInFrame();
    EXPECT_EQ(placed.left, 44);
    EXPECT_EQ(placed.top, 55);
    EXPECT_EQ(placed.right - placed.left, 32);
    EXPECT_EQ(placed.bottom - placed.top, 32);
}

TEST_F(WindowTest, WithoutVideoWindowFitAnswersOneAndNoColourIsSet) {
    VideoRunData rd{};
    rd.rvidHWnd = playerWindow;
    EXPECT_EQ(FitVideoToWindow(rd), 1);
    SetBorderColor(0xFF, rd);  // nothing to call, nothing to crash
}

TEST_F(WindowTest, BorderColourGoesToTheVideoWindow) {
    ASSERT_EQ(Open(), S_OK);
    SetBorderColor(0x00336699, record());
    EXPECT_EQ(graph->borderColor, 0x00336699);
}

TEST_F(WindowTest, FitStretchesOrKeepsTheProportionsCentred) {
    ASSERT_EQ(Open(), S_OK);
    VideoRunData& rd = record();
    SetWindowPos(playerWindow, nullptr, 0, 0, 200, 400, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    GetClientRect(playerWindow, &client);
    // The sums below take the client area to be as large as the window. A border on the test
    // window would break them, so the test stops here in that case.
    ASSERT_EQ(client.right, 200);

    rd.rvidKeepAspect = 0;
    EXPECT_EQ(FitVideoToWindow(rd), S_OK);
    EXPECT_EQ(graph->windowPosition.right, 200);
    EXPECT_EQ(graph->windowPosition.bottom, 400);
    // Stretching relies on the renderer's default destination, which fills the whole video window.
    EXPECT_TRUE(graph->defaultDestination);

    rd.rvidKeepAspect = 1;  // 320 x 240 in 200 x 400: 200 x 150, 125 from the top
    // The width limits the fit: 200 / 320 is 0.625 and 400 / 240 is about 1.67, so the smaller
    // factor makes the height 240 * 0.625 = 150 and leaves (400 - 150) / 2 = 125 above it.
    EXPECT_EQ(FitVideoToWindow(rd), S_OK);
    EXPECT_EQ(graph->windowPosition.right, 200);
    EXPECT_EQ(graph->windowPosition.bottom, 400);
    EXPECT_FALSE(graph->defaultDestination);
    EXPECT_EQ(graph->destination.left, 0);
    EXPECT_EQ(graph->destination.top, 125);
    // The right and bottom fields of the scripted rectangles hold a width and a height, as the
    // renderer's calls take them. That is why the bottom is 150 here and not 125 + 150.
    EXPECT_EQ(graph->destination.right, 200);
    EXPECT_EQ(graph->destination.bottom, 150);
    FitVideoToWindow(rd);  // the same fit again asks the renderer for nothing new
    EXPECT_EQ(graph->calls.Count("SetDestinationPosition"), 1);

    // Going back to stretching has to undo the destination set before, or the video would stay in
    // its centred strip.
    rd.rvidKeepAspect = 0;
    FitVideoToWindow(rd);
    EXPECT_TRUE(graph->defaultDestination);

    graph->results["SetWindowPosition"] = E_FAIL;
    EXPECT_EQ(FitVideoToWindow(rd), E_FAIL);
}

// ---- placement after an open ---------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    uint16_t options;
    bool audioOnly;
    // A negative number stands for the object's own size, 250 x 150.
    int windowWidth, windowHeight;  // expected outer size of the player window
    bool parked;                    // InitVideoWindow moved it to (1600, 1600)
};

class PlacementTable : public WindowTest, public ::testing::WithParamInterface<PlacementCase> {};

// The object lies at (110, 70) on a display whose origin is (10, 20), so the window belongs at
// (100, 50) in the frame. A parked window stays at the parking position instead.
TEST_P(PlacementTable, PlacesAndSizesWindowAndObject) {
    const PlacementCase& c = GetParam();
    // Makes the build take the file as audio only, so the window has its small size without video
    // before it is placed.
    if (c.audioOnly) graph->results["get_Visible"] = E_NOINTERFACE;
    ASSERT_EQ(Open(), S_OK);
    VideoRunData& rd = record();
    rd.rvidOptions = c.options;
    runHeader.displayOriginX = 10;
    runHeader.displayOriginY = 20;
    SetObjectRect(110, 70, 250, 150);

    ASSERT_TRUE(PlaceAfterOpen(rd));
    RECT placed = PlayerInFrame();
    int width = c.windowWidth < 0 ? 250 : c.windowWidth;
    int height = c.windowHeight < 0 ? 150 : c.windowHeight;
    EXPECT_EQ(placed.right - placed.left, width);
    EXPECT_EQ(placed.bottom - placed.top, height);
    EXPECT_EQ(placed.left, c.parked ? PLAYER_PARK_X : 100);
    EXPECT_EQ(placed.top, c.parked ? PLAYER_PARK_Y : 50);
    if (c.options & VOPT_DEFAULT_SIZE) {
        // With the default size the object takes its size from the window, plus one: an edge of 2
        // pixels gives a window 324 wide and an object 325 wide.
        EXPECT_EQ(rd.header.width, width + 1);
        EXPECT_EQ(rd.header.height, height + 1);
    } else {
        EXPECT_EQ(rd.header.width, 250);
        EXPECT_EQ(rd.header.height, 150);
        EXPECT_EQ(graph->windowPosition.right, 250);  // the video fitted to the new size
        EXPECT_EQ(graph->windowPosition.bottom, 150);
    }
}

// VOPT_X2 counts only together with VOPT_DEFAULT_SIZE. The plain default size keeps the size the
// build gave the window and just moves it, while the doubled one sizes the window anew and so ends
// up parked.
INSTANTIATE_TEST_SUITE_P(
    Options, PlacementTable,
    ::testing::Values(PlacementCase{"ObjectSize", 0, false, -1, -1, false},
                      PlacementCase{"X2AloneDoesNothing", VOPT_X2, false, -1, -1, false},
                      PlacementCase{"DefaultSize", VOPT_DEFAULT_SIZE, false, 320 + 2 * edgeX, 240 + 2 * edgeY, false},
                      PlacementCase{"DefaultSizeX2", VOPT_DEFAULT_SIZE | VOPT_X2, false, 640 + 2 * edgeX,
                                    480 + 2 * edgeY, true},
                      PlacementCase{"AudioOnlyDefaultSize", VOPT_DEFAULT_SIZE, true, 32, 32, false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// Both ways are tried, with the object's size and with the default size. In neither may the object
// take over a size from a window that does not exist.
TEST_F(WindowTest, PlacementFailsWhenTheWindowCannotBeMoved) {
    VideoRunData rd{};
    rd.rvidHWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0));  // no such window
    EXPECT_FALSE(PlaceAfterOpen(rd));
    rd.rvidOptions = VOPT_DEFAULT_SIZE;
    EXPECT_FALSE(PlaceAfterOpen(rd));
    EXPECT_EQ(rd.header.width, 0);
}

// ---- full screen ---------------------------------------------------------------------------------

class ScreenModeTest : public WindowTest {
protected:
    // Mouse capture and screen mode belong to the thread and the program, not to the fixture, so
    // both are reset before the base class takes the windows down.
    void TearDown() override {
        ReleaseCapture();
        CurrentScreenMode = 0;
        WindowTest::TearDown();
    }
    // Reduces the log to the calls that make up a switch, in their order, so that other queries to
    // the graph do not disturb the comparisons.
    Strings Switch() const {
        return graph->calls.Only({"Run", "Pause", "put_FullScreenMode", "SetWindowForeground", "SetNotifyWindow",
                                  "put_Owner", "put_MessageDrain", "HideCursor"});
    }
};

TEST_F(ScreenModeTest, FullScreenAndBackWithoutDisturbingAPausedVideo) {
    ASSERT_EQ(Open(), S_OK);
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PAUSED;
    // Gives the notifications a tag before the switch, so that the 0 below shows that
    // SetNotifyWindow was called with a fresh one.
    graph->notifyInstance = GRAPHNOTIFY_AFTER_SEEK;

    EXPECT_EQ(SetScreenMode(OATRUE, rd), 0);
    EXPECT_EQ(CurrentScreenMode, OATRUE);
    EXPECT_EQ(graph->fullScreen, OATRUE);
    EXPECT_EQ(graph->notifyInstance, 0);  // the after-seek tag is dropped
    EXPECT_EQ(Switch(), (Strings{"put_FullScreenMode", "SetWindowForeground", "SetNotifyWindow"}));

    graph->calls.Clear();
    EXPECT_EQ(SetScreenMode(OATRUE, rd), 0);  // already full screen: nothing
    EXPECT_TRUE(graph->calls.entries.empty());

    EXPECT_EQ(SetScreenMode(0, rd), 0);
    EXPECT_EQ(CurrentScreenMode, 0);
    EXPECT_EQ(graph->fullScreen, OAFALSE);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->owner), playerWindow);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->messageDrain), playerWindow);
    EXPECT_EQ(graph->cursorHidden, OAFALSE);
    // On the way back the owner and the message drain are set again, after full screen has ended
    // and before the window is brought to the front. Neither list holds Pause or Run, as the video
    // was already paused.
    EXPECT_EQ(Switch(), (Strings{"put_FullScreenMode", "put_Owner", "put_MessageDrain", "SetWindowForeground",
                                 "HideCursor"}));
}

// A playing video is paused before the first step and run again after the last one.
TEST_F(ScreenModeTest, SwitchingWhilePlayingPausesAndRunsAgain) {
    ASSERT_EQ(Open(), S_OK);
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PLAYING;
    EXPECT_EQ(SetScreenMode(OATRUE, rd), 0);
    EXPECT_EQ(Switch(), (Strings{"Pause", "put_FullScreenMode", "SetWindowForeground", "SetNotifyWindow", "Run"}));

    graph->calls.Clear();
    // S_FALSE is a success code but not S_OK, so the switch answers -1. The mode has changed all
    // the same, because the steps before Run went through.
    graph->results["Run"] = S_FALSE;  // the answer of the last call decides
    EXPECT_EQ(SetScreenMode(0, rd), -1);
    EXPECT_EQ(CurrentScreenMode, 0);
}

TEST_F(ScreenModeTest, FailingStepStopsWithItsCodeAndKeepsTheMode) {
    ASSERT_EQ(Open(), S_OK);
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PLAYING;
    graph->results["SetNotifyWindow"] = E_UNEXPECTED;
    EXPECT_EQ(SetScreenMode(OATRUE, rd), E_UNEXPECTED);
    // The mode is recorded after the steps, so a switch that fails on the way still counts as the
    // old mode, although put_FullScreenMode was already called.
    EXPECT_EQ(CurrentScreenMode, 0);
    EXPECT_EQ(graph->calls.Count("Run"), 0);  // a failed switch leaves the video paused

    // Lifts the first failure so that full screen is really reached and the way back can be made
    // to fail in turn.
    graph->results.erase("SetNotifyWindow");
    ASSERT_EQ(SetScreenMode(OATRUE, rd), 0);
    graph->calls.Clear();
    graph->results["put_MessageDrain"] = E_ACCESSDENIED;
    EXPECT_EQ(SetScreenMode(0, rd), E_ACCESSDENIED);
    EXPECT_EQ(CurrentScreenMode, OATRUE);
    // HideCursor comes after put_MessageDrain in the switch, so its absence shows that the failing
    // step was the last one tried.
    EXPECT_EQ(graph->calls.Count("HideCursor"), 0);
    EXPECT_EQ(graph->calls.Count("Run"), 0);
}

TEST_F(ScreenModeTest, RefusedWithoutGraphOrVideo) {
    VideoRunData none{};
    // The current mode is compared before the graph is looked at: an empty record is refused a
    // change of mode, yet asking for the mode already in force answers 0.
    EXPECT_EQ(SetScreenMode(OATRUE, none), -1);
    EXPECT_EQ(SetScreenMode(0, none), 0);  // already in that mode

    graph->results["get_Visible"] = E_NOINTERFACE;
    ASSERT_EQ(Open(), S_OK);
    EXPECT_EQ(record().rvidAudioOnly, 1);
    EXPECT_EQ(SetScreenMode(OATRUE, record()), -1);
    EXPECT_EQ(CurrentScreenMode, 0);
    // The refusal comes before any call to the graph, even though an audio-only record holds a
    // complete one.
    EXPECT_TRUE(graph->calls.entries.empty());
}

// The mode is kept once for the program, not per record. With the first object in full screen, the
// same request for a second one counts as done and leaves its graph untouched.
TEST_F(ScreenModeTest, OneModeForEveryObject) {
    ASSERT_EQ(Open(), S_OK);
    ASSERT_EQ(SetScreenMode(OATRUE, record()), 0);

    ScriptedGraph* other = ScriptedGraph::Create();
    VideoRunData second{};
    // The record borrows these pointers without adding references, so it is not closed and the one
    // Release at the end matches Create.
    second.pMC = static_cast<IMediaControl*>(other);
    second.pVW = static_cast<IVideoWindow*>(other);
    second.pME = static_cast<IMediaEventEx*>(other);
    EXPECT_EQ(SetScreenMode(OATRUE, second), 0);
    EXPECT_TRUE(other->calls.entries.empty());
    other->Release();
}

}  // namespace
