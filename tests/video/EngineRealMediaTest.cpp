// The media engine on Wine's real DirectShow with the clips of tests/media.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PlayerWindowFixture.h"
#include "ProcessFigures.h"
#include "TestPaths.h"
#include "engine/GraphNotify.h"
#include "engine/MediaGraph.h"
#include "engine/Playback.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/Placement.h"
#include "engine/ScreenMode.h"
#include "records/VideoEditData.h"
#include "runtime/MediaOpening.h"

using namespace enginetest;

namespace {

// Each test opens a clip through Open, which fills the record and builds the graph, and then
// drives it with the engine functions. The helpers look at the outcome from outside the record:
// the state the graph reports, its entry among the registered graphs, and the player window's
// place in its frame. CloseMedia releases what BuildMediaGraph stored, and a test that builds a
// second record has to close that one itself.
class RealMedia : public PlayerWindowFixture {
protected:
    bool SharesFrameWindow() const override { return false; }
    // BuildMediaGraph takes the file from the record, so the path goes there first; lstrcpynA cuts
    // it to the field and terminates it. The result is handed on unchecked, because some tests
    // expect a failure.
    HRESULT Open(const char* clip) {
        std::string path = mfxtest::MediaPath(clip);
        lstrcpynA(record().rvidFileName, path.c_str(), VIDEO_FILE_NAME_SIZE);
        return BuildMediaGraph(record());
    }

    OAFilterState GraphState() {
        // -1 is none of the graph states (0 to 2), so a GetState that delivers nothing cannot pass
        // for one.
        OAFilterState state = -1;
        record().pMC->GetState(STATE_WAIT_MS, &state);
        return state;
    }

    // The pointer serves only to form the name looked up and is not used as an object here, so a
    // test may pass it after the graph is closed.
    bool Registered(const void* graph) {
        auto names = mfx::RegisteredGraphs();
        return std::find(names.begin(), names.end(), GraphRunningObjectName(graph)) != names.end();
    }

    RECT PlayerRectInFrame() {
        RECT rect{};
        GetWindowRect(playerWindow, &rect);
        // GetWindowRect answers in screen coordinates; a count of 2 converts both corners of the
        // rectangle.
        MapWindowPoints(nullptr, frameWindow, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

// The player's border takes one edge on each side, so a 320 wide video needs a window of 320 + 2 *
// edgeX: 324 when the edge is 2 pixels.
const int edgeX = GetSystemMetrics(SM_CXEDGE);
const int edgeY = GetSystemMetrics(SM_CYEDGE);

TEST_F(RealMedia, VideoWithSoundBuildsAFullGraphSizedToTheVideoAndRegistered) {
    ASSERT_EQ(Open("video_audio_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    EXPECT_TRUE(rd.pGB && rd.pMC && rd.pME && rd.pMS && rd.pMP && rd.pVW && rd.pBV && rd.pBA);
    EXPECT_EQ(rd.rvidAudioOnly, 0);
    // These three may stay null after a successful build, so code that uses them has to check
    // first.
    EXPECT_EQ(rd.pIndeoOptions, nullptr);
    EXPECT_EQ(rd.pIndioKeyText, nullptr);
    EXPECT_EQ(rd.pDivx, nullptr);

    RECT placed = PlayerRectInFrame();
    // A freshly opened video waits at the parking position; it comes to the object's place only
    // with PlaceAfterOpen.
    EXPECT_EQ(placed.left, PLAYER_PARK_X);
    EXPECT_EQ(placed.top, PLAYER_PARK_Y);
    EXPECT_EQ(placed.right - placed.left, 320 + 2 * edgeX);
    EXPECT_EQ(placed.bottom - placed.top, 240 + 2 * edgeY);
    long left = -1, top = -1, width = 0, height = 0;
    ASSERT_EQ(rd.pVW->GetWindowPosition(&left, &top, &width, &height), S_OK);
    RECT client{};
    GetClientRect(playerWindow, &client);
    // A client rectangle starts at 0,0, so its right and bottom are its width and height.
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);
    OAHWND owner = 0;
    rd.pVW->get_Owner(&owner);
    EXPECT_EQ(reinterpret_cast<HWND>(owner), playerWindow);

    EXPECT_NE(rd.rvidRotCookie, 0u);
    // Kept aside because CloseMedia clears rd.pGB, and the name is needed once more afterwards.
    const void* graph = rd.pGB;
    EXPECT_TRUE(Registered(graph));

    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 2000);
    EXPECT_NEAR(GetFrameRate(rd), 25.0, 1e-4);

    EXPECT_EQ(CloseMedia(rd), 0);
    EXPECT_FALSE(Registered(graph));
    EXPECT_EQ(rd.rvidRotCookie, 0u);
    EXPECT_TRUE(!rd.pGB && !rd.pMC && !rd.pME && !rd.pMS && !rd.pMP && !rd.pVW && !rd.pBV && !rd.pBA);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_CUED);
    // The play state after closing is cued, the same as for a medium ready to play; only the
    // position mark tells that there is none.
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_NO_MEDIA);
    EXPECT_FALSE(IsWindowVisible(playerWindow));
    // Closing hides and shrinks the player window but does not destroy it, so it can serve the
    // next medium.
    RECT shrunk = PlayerRectInFrame();
    EXPECT_EQ(shrunk.right - shrunk.left, PLAYER_NO_VIDEO_SIZE);
    EXPECT_EQ(shrunk.left, PLAYER_PARK_X);
    // The file name outlives the graph.
    EXPECT_STRNE(rd.rvidFileName, "");
}

TEST_F(RealMedia, VideoWithoutSoundIsVideo) {
    ASSERT_EQ(Open("video_only_320x240.avi"), S_OK);
    EXPECT_EQ(record().rvidAudioOnly, 0);
    long width = 0, height = 0;
    // This is the size of the picture in the file, independent of the window it is shown in.
    ASSERT_EQ(record().pBV->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(GetMediaLength(record(), TIME_FORMAT_MEDIA_TIME), 2000);
}

TEST_F(RealMedia, AudioOnlyFileShrinksThePlayerInPlaceAndIsStillRegistered) {
    ASSERT_EQ(Open("audio_only_1s.wav"), S_OK);
    VideoRunData& rd = record();
    EXPECT_EQ(rd.rvidAudioOnly, 1);
    // The video interfaces exist even for sound alone, so rvidAudioOnly, not a null pointer, tells
    // whether there is a picture.
    EXPECT_TRUE(rd.pGB && rd.pMC && rd.pME && rd.pMS && rd.pMP && rd.pVW && rd.pBV && rd.pBA);
    EXPECT_EQ(rd.pIndeoOptions, nullptr);
    EXPECT_EQ(rd.pIndioKeyText, nullptr);
    EXPECT_EQ(rd.pDivx, nullptr);
    RECT placed = PlayerRectInFrame();
    // The player keeps the corner it had and is not moved to the parking position.
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.top, 20);
    EXPECT_EQ(placed.right - placed.left, PLAYER_NO_VIDEO_SIZE);
    EXPECT_EQ(placed.bottom - placed.top, PLAYER_NO_VIDEO_SIZE);
    EXPECT_TRUE(Registered(rd.pGB));
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 1000);
    // Without video there is no time per frame, and the rate falls back to 0.
    EXPECT_EQ(GetFrameRate(rd), 0.0);
}

TEST_F(RealMedia, FileNoFilterRendersLeavesOnlyTheGraphManager) {
    ASSERT_EQ(Open("not_media.avi"), OPEN_GRAPH_NOT_RENDERED);
    VideoRunData& rd = record();
    // The graph manager is kept after the failure, so the caller has to call CloseMedia here too.
    EXPECT_NE(rd.pGB, nullptr);
    EXPECT_TRUE(!rd.pMC && !rd.pME && !rd.pMS && !rd.pMP && !rd.pVW && !rd.pBV && !rd.pBA);
    EXPECT_EQ(rd.rvidRotCookie, 0u);
    EXPECT_FALSE(Registered(rd.pGB));
    CloseMedia(rd);
    EXPECT_EQ(rd.pGB, nullptr);
}

TEST_F(RealMedia, MissingFileIsNotRendered) {
    // A missing file gives the same answer as one that no filter can render; the result does not
    // tell them apart.
    ASSERT_EQ(Open("no_such_clip.avi"), OPEN_GRAPH_NOT_RENDERED);
}

// Wine's splitter refuses TIME_FORMAT_FRAME (IsFormatSupported S_FALSE, SetTimeFormat fails);
// Windows accepts it for AVI. Here: what the code makes of the refusal.
TEST_F(RealMedia, RefusedFrameFormatAnswersMinusOne) {
    ASSERT_EQ(Open("video_audio_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::AskOnly), -1);
    // Asking about one format says nothing about the other; this one is supported.
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_MEDIA_TIME, TimeFormatChoice::AskOnly), 0);
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_FRAME), -1);
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_FRAME), -1.0);
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_FRAME, 10.0), -1);
    // The media-time format is still usable afterwards.
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 2000);
}

// On the clip with sound, whose parser a seek of the running or paused graph once wedged under Wine.
TEST_F(RealMedia, PlayPauseStopAndSeekDriveTheGraph) {
    ASSERT_EQ(Open("video_audio_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    // The starting marks are set by hand, so the changes made by PlayMedia show.
    rd.rvidPlayState = PLAY_STATE_CUED;
    rd.rvidPosMark = POS_MARK_AT_START;

    EXPECT_EQ(PlayMedia(rd), 0);
    EXPECT_EQ(GraphState(), State_Running);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_MOVING);
    EXPECT_NEAR(rd.rvidFrameRate, 25.0, 1e-4);

    EXPECT_EQ(PauseMedia(rd), 0);
    EXPECT_EQ(GraphState(), State_Paused);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PAUSED);

    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 1.0), 0);
    // The position is a converted floating-point time, hence the tolerance of one millisecond.
    EXPECT_NEAR(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 1000.0, 1.0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PAUSED);  // a seek away from the start changes no mark

    // Running again from about one second, so the stop below has something to rewind.
    EXPECT_EQ(PlayMedia(rd), 0);
    EXPECT_EQ(StopMedia(rd), 0);
    EXPECT_EQ(GraphState(), State_Paused);  // stands on the first frame
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_STOPPED);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_AT_START);
    EXPECT_NEAR(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 0.0, 1.0);

    // Already stopped: nothing moves, not even the position.
    ASSERT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 0.5), 0);
    // This is the state on which StopMedia returns early.
    rd.rvidPlayState = PLAY_STATE_STOPPED;
    EXPECT_EQ(StopMedia(rd), 0);
    // A rewind would have brought the position back to 0 ms.
    EXPECT_NEAR(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 500.0, 1.0);

    // 0.05 s is close enough to the start to count as the start, while the 0.5 s above was not.
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 0.05), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_AT_START);
}

TEST_F(RealMedia, CompletionArrivesAtThePlayerWindowTaggedAfterASeek) {
    ASSERT_EQ(Open("video_only_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    // Leaves 0.4 s of the two-second clip to play and sets the tag that is checked below.
    ASSERT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 1.6), 0);
    ASSERT_EQ(PlayMedia(rd), 0);

    bool complete = false;
    bool tagged = true;
    // Lives outside the lambda, so each notification is looked at once although the condition is
    // evaluated again and again.
    std::size_t seen = 0;
    PumpUntil(
        [&] {
            for (; seen < notifications.size(); ++seen) {
                EXPECT_EQ(notifications[seen].window, playerWindow);
                // A single notification without the tag turns this false for good.
                tagged = tagged && notifications[seen].lParam == GRAPHNOTIFY_AFTER_SEEK;
                long code = 0;
                LONG_PTR p1 = 0, p2 = 0;
                // One notification can stand for several queued events, so the queue is emptied
                // each time; the timeout of 0 makes GetEvent return at once when nothing is left.
                while (rd.pME->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                    // Each event fetched may carry resources in its parameters, which have to be
                    // freed once per event.
                    rd.pME->FreeEventParams(code, p1, p2);
                    if (code == EC_COMPLETE) complete = true;
                }
            }
            return complete;
        },
        10000);
    EXPECT_TRUE(complete);
    // Without a notification the tag check would pass by itself.
    EXPECT_GT(notifications.size(), 0u);
    EXPECT_TRUE(tagged);
}

TEST_F(RealMedia, TwoGraphsRegisterUnderTheirOwnPointer) {
    ASSERT_EQ(Open("video_only_320x240.avi"), S_OK);
    VideoRunData second{};
    // The second graph needs a player window of its own, made as a child of the same frame window.
    second.rvidHWnd = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 50, 50, frameWindow, nullptr, nullptr,
                                      nullptr);
    lstrcpynA(second.rvidFileName, record().rvidFileName, VIDEO_FILE_NAME_SIZE);
    ASSERT_EQ(BuildMediaGraph(second), S_OK);
    // Both records name the same file, so the registration must depend on the graph and not on the
    // clip.
    EXPECT_NE(second.rvidRotCookie, record().rvidRotCookie);
    EXPECT_TRUE(Registered(record().pGB));
    EXPECT_TRUE(Registered(second.pGB));
    // Closed before its window is destroyed, because the video window belongs to that window while
    // the graph exists.
    CloseMedia(second);
    // Closing one graph removes only its own registration.
    EXPECT_TRUE(Registered(record().pGB));
    DestroyWindow(second.rvidHWnd);
}

TEST_F(RealMedia, KeepAspectLetterboxesThePictureInsideTheWholeWindow) {
    ASSERT_EQ(Open("video_only_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    // Wider than 4:3 on purpose, so the height limits the picture and the bars fall left and
    // right.
    SetWindowPos(playerWindow, nullptr, 0, 0, 400, 200, SWP_NOZORDER);
    RECT client{};
    GetClientRect(playerWindow, &client);

    rd.rvidKeepAspect = 1;
    ASSERT_EQ(FitVideoToWindow(rd), S_OK);
    long left = 0, top = 0, width = 0, height = 0;
    rd.pVW->GetWindowPosition(&left, &top, &width, &height);
    // The video window still covers the whole client area; the bars come from the smaller
    // destination rectangle inside it.
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);
    ASSERT_EQ(rd.pBV->GetDestinationPosition(&left, &top, &width, &height), S_OK);
    // Multiplied before dividing to keep precision: with a client area of 396 by 196 the width is
    // 196 * 320 / 240 = 261, and the left bar is (396 - 261) / 2 = 67.
    long expectedWidth = client.bottom * 320 / 240;
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, client.bottom);
    EXPECT_EQ(left, (client.right - expectedWidth) / 2);
    EXPECT_EQ(top, 0);

    rd.rvidKeepAspect = 0;
    // The same graph still has the letterbox rectangle, so fitting without the flag has to set the
    // full area again.
    ASSERT_EQ(FitVideoToWindow(rd), S_OK);
    ASSERT_EQ(rd.pBV->GetDestinationPosition(&left, &top, &width, &height), S_OK);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);
}

}  // namespace

namespace {

// Wine's video window answers E_NOTIMPL to the full-screen mode (Windows switches); the switch
// ignores that answer, so here: the mode is kept, the video runs on and stays in the player window.
TEST_F(RealMedia, FullScreenSwitchesAndComesBack) {
    ASSERT_EQ(Open("video_only_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    // Running first, so that the return to running after the switch can be seen.
    ASSERT_EQ(PlayMedia(rd), 0);
    ASSERT_EQ(rd.rvidPlayState, PLAY_STATE_PLAYING);

    EXPECT_EQ(SetScreenMode(OATRUE, rd), 0);
    // The mode is kept outside the record, so it is not tied to one player.
    EXPECT_EQ(CurrentScreenMode, OATRUE);
    EXPECT_EQ(GraphState(), State_Running);  // paused for the switch, running again
    // Asking for the mode already in force also answers 0.
    EXPECT_EQ(SetScreenMode(OATRUE, rd), 0);

    // Also needed for the tests that follow, since the mode would outlast this one.
    EXPECT_EQ(SetScreenMode(0, rd), 0);
    EXPECT_EQ(CurrentScreenMode, 0);
    OAHWND owner = 0;
    rd.pVW->get_Owner(&owner);
    EXPECT_EQ(reinterpret_cast<HWND>(owner), playerWindow);
    EXPECT_EQ(GraphState(), State_Running);
    // Mouse capture belongs to the thread and not to the test, so none may be left for the next
    // one.
    ReleaseCapture();
}

}  // namespace

namespace {

TEST_F(RealMedia, DefaultSizeKeepsTheVideosSizeAndGrowsTheObjectByOne) {
    ASSERT_EQ(Open("video_audio_320x240.avi"), S_OK);
    VideoRunData& rd = record();
    rd.rvidOptions = VOPT_DEFAULT_SIZE;
    // The object is 100 by 100, unlike the clip, so the sizes below can only come from the video.
    SetObjectRect(40, 30, 100, 100);
    ASSERT_TRUE(PlaceAfterOpen(rd));
    RECT placed = PlayerRectInFrame();
    // The player has left its parking position for the object's corner.
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 30);
    // One more than the player window: with 2-pixel edges the window is 324 by 244 and the object
    // becomes 325 by 245.
    EXPECT_EQ(rd.header.width, 320 + 2 * edgeX + 1);
    EXPECT_EQ(rd.header.height, 240 + 2 * edgeY + 1);
}

}  // namespace
