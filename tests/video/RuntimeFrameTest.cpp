// The per-turn handler and the display step of a video object, through the exports.
#include <gtest/gtest.h>

#include "runtime/RunObjectFrame.h"
#include "support/VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using videohost::MakeEditData;
using videohost::RaisedConditions;
using videohost::RecordOf;
using videohost::VideoHost;

// AdjustWindowRect grows the wanted client rectangle outward by the borders and caption of the
// frame's style, so left and top can turn negative and the outer size has to be taken as
// differences. FALSE counts no menu bar: a frame with one would get a client area that is too low.
void ResizeClient(HWND frame, int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(frame, GWL_STYLE)), FALSE);
    // The null window and the zero position are ignored because of the two flags; just the size
    // changes.
    SetWindowPos(frame, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

// A coordinate or size is multiplied by the client size now and divided by the client size at
// creation, in its own direction. For 960 against 640, 101 gives 151.5 and so 151, while -15 gives
// -22.5 and so -22; rounding down would have made that -23.
TEST(ScalePlayerRect, FollowsTheClientAreaTruncatingTowardZero) {
    struct Case {
        PlayerRect in;
        int32_t clientWidth, clientHeight, creationWidth, creationHeight;
        PlayerRect out;
    } cases[] = {
        {{100, 50, 320, 240}, 640, 480, 640, 480, {100, 50, 320, 240}},
        {{100, 50, 320, 240}, 1280, 960, 640, 480, {200, 100, 640, 480}},
        {{10, 10, 101, 20}, 960, 480, 640, 480, {15, 10, 151, 20}},
        {{-15, -15, 10, 10}, 960, 720, 640, 480, {-22, -22, 15, 15}},
        {{7, 9, 30, 40}, 320, 480, 640, 480, {3, 9, 15, 40}},
        // No size at creation: nothing to scale by in that direction.
        {{7, 9, 30, 40}, 640, 480, 0, 240, {7, 18, 30, 80}},
        {{7, 9, 30, 40}, 640, 480, 0, 0, {7, 9, 30, 40}},
    };
    for (const Case& c : cases) {
        // The current client size goes before the size at creation; swapped, the doubling row
        // would halve.
        PlayerRect got = ScalePlayerRect(c.in, c.clientWidth, c.clientHeight, c.creationWidth,
                                         c.creationHeight);
        EXPECT_EQ(got.x, c.out.x);
        EXPECT_EQ(got.y, c.out.y);
        EXPECT_EQ(got.width, c.out.width);
        EXPECT_EQ(got.height, c.out.height);
    }
}

TEST(DisplayRunObject, PutsThePlayerWindowOnTheObjectScaledWithTheFrame) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(320, 240, 0), 100, 50);
    VideoRunData& r = RecordOf(object);
    ASSERT_TRUE(IsWindow(r.rvidHWnd));
    // The frame's client size kept at creation is the divisor of the later scaling, so the
    // expected numbers below rest on 640 by 480.
    EXPECT_EQ(r.rvidFrameWidth, 640);
    EXPECT_EQ(r.rvidFrameHeight, 480);

    // The display origin is subtracted from the object's position: 100 - 30 gives 70 and 50 - 20
    // gives 30. The size is unaffected.
    video.host.runHeader().displayOriginX = 30;
    video.host.runHeader().displayOriginY = 20;
    r.rvidLastError = 4;  // whatever an action left
    EXPECT_EQ(video.library->displayRunObject(object->record), 0);
    EXPECT_EQ(r.rvidLastError, 0);
    RECT place = videohost::RectInParent(r.rvidHWnd);
    EXPECT_EQ(place.left, 70);
    EXPECT_EQ(place.top, 30);
    EXPECT_EQ(place.right - place.left, 320);
    EXPECT_EQ(place.bottom - place.top, 240);

    // With the origin back at zero, the places expected from here on come from scaling alone: 1280
    // / 640 and 960 / 480 double all four numbers.
    video.host.runHeader().displayOriginX = 0;
    video.host.runHeader().displayOriginY = 0;
    ResizeClient(video.host.frameWindow(), 1280, 960);
    video.library->displayRunObject(object->record);
    place = videohost::RectInParent(r.rvidHWnd);
    EXPECT_EQ(place.left, 200);
    EXPECT_EQ(place.top, 100);
    EXPECT_EQ(place.right - place.left, 640);
    EXPECT_EQ(place.bottom - place.top, 480);

    // One and a half times as wide: 101 becomes 151, -15 becomes -22 (toward zero).
    ResizeClient(video.host.frameWindow(), 960, 480);
    // Written straight into the header, the new position and width take effect at the next display
    // call. The height ratio is 480 / 480, so top and height keep their 50 and 240.
    object->header().x = -15;
    object->header().width = 101;
    video.library->displayRunObject(object->record);
    place = videohost::RectInParent(r.rvidHWnd);
    EXPECT_EQ(place.left, -22);
    EXPECT_EQ(place.right - place.left, 151);
    EXPECT_EQ(place.top, 50);
    EXPECT_EQ(place.bottom - place.top, 240);
}

TEST(DisplayRunObject, WithoutPlayerWindowOnlyReportsIt) {
    VideoHost video;
    video.library->Free(&video.host.environment());  // no window class: creation makes no window
    auto* object = video.Create(MakeEditData(10, 10, 0), 0, 0);
    VideoRunData& r = RecordOf(object);
    ASSERT_EQ(r.rvidHWnd, nullptr);
    // Cleared first, so that the -1 below can come from nothing but the display call, which still
    // returns 0.
    r.rvidLastError = 0;
    EXPECT_EQ(video.library->displayRunObject(object->record), 0);
    EXPECT_EQ(r.rvidLastError, -1);
}

// The rows pin the order paused, file opened, start, end. The start mark raises its condition in
// the cued row but not in the stopped one, whereas the end mark raises its own when cued, stopped
// or paused.
TEST(HandleRunObject, RaisesTheStateConditionsInTheirOrder) {
    struct Case {
        int32_t playState;
        int32_t posMark;
        std::vector<LPARAM> raised;
    } cases[] = {
        {PLAY_STATE_PAUSED, POS_MARK_MOVING, {CND_VIDEO_PAUSED}},
        {PLAY_STATE_CUED, POS_MARK_AT_START, {CND_FILE_OPENED, CND_START_OF_VIDEO}},
        {PLAY_STATE_CUED, POS_MARK_AT_END, {CND_FILE_OPENED, CND_END_OF_VIDEO}},
        {PLAY_STATE_STOPPED, POS_MARK_AT_END, {CND_END_OF_VIDEO}},
        {PLAY_STATE_PAUSED, POS_MARK_AT_END, {CND_VIDEO_PAUSED, CND_END_OF_VIDEO}},
        {PLAY_STATE_STOPPED, POS_MARK_AT_START, {}},
        {PLAY_STATE_PLAYING, POS_MARK_MOVING, {}},
        {PLAY_STATE_CUED, POS_MARK_NO_MEDIA, {CND_FILE_OPENED}},
    };
    // One object serves all rows, so both fields are written anew and the recorded calls cleared
    // before the handler runs.
    VideoHost video;
    auto* object = video.Create(MakeEditData(10, 10, 0), 0, 0);
    VideoRunData& r = RecordOf(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.playState << " mark " << c.posMark);
        r.rvidPlayState = c.playState;
        r.rvidPosMark = c.posMark;
        video.host.calls.clear();
        video.library->handleRunObject(object->record);
        EXPECT_EQ(RaisedConditions(video.host, object->record), c.raised);
    }
}

// The event code runs inside the raise, before the handler goes on to its next test. A handler
// that read state and mark once at its start would raise the paused condition alone; reading them
// again, it finds the cued state and the start mark and raises two more in the same call.
TEST(HandleRunObject, EachTestSeesWhatTheEventsOfAnEarlierRaiseChanged) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(10, 10, 0), 0, 0);
    VideoRunData& r = RecordOf(object);
    // The author's event on "video paused?" resumes from the start: cued at the start.
    video.host.onEvent = [&](mfx::Instance&, int code) {
        if (code == CND_VIDEO_PAUSED) {
            r.rvidPlayState = PLAY_STATE_CUED;
            r.rvidPosMark = POS_MARK_AT_START;
        }
    };
    r.rvidPlayState = PLAY_STATE_PAUSED;
    r.rvidPosMark = POS_MARK_MOVING;
    video.host.calls.clear();
    video.library->handleRunObject(object->record);
    EXPECT_EQ(RaisedConditions(video.host, object->record), (std::vector<LPARAM>{CND_VIDEO_PAUSED, CND_FILE_OPENED, CND_START_OF_VIDEO}));
}

// The handler returns 2 while the request is set and 0 otherwise. The repeated call shows that
// answering does not use the request up.
TEST(HandleRunObject, AsksForADisplayWhileTheRequestStands) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(10, 10, 0), 0, 0);
    object->header().redisplayRequest = 0;
    EXPECT_EQ(video.library->handleRunObject(object->record), 0);
    object->header().redisplayRequest = 1;
    EXPECT_EQ(video.library->handleRunObject(object->record), 2);
    EXPECT_EQ(video.library->handleRunObject(object->record), 2);
    EXPECT_EQ(object->header().redisplayRequest, 1);  // only the host clears it
}

}  // namespace
