// The player window's procedure and the mouse hook, with real clips: graph events becoming the play
// state and the position mark, the paint handling, and clicks routed through the host.
#include <gtest/gtest.h>

#include "engine/Playback.h"
#include "support/VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using mfx::CallbackKind;
using videohost::MakeEditData;
using videohost::RaisedConditions;
using videohost::RecordOf;
using videohost::VideoHost;

// Runs the player window and the mouse hook against a real clip inside a simulated host. A test
// creates objects, lets the host's loop turn or sends a window message directly, then reads the
// object's record and the conditions the host saw raised. The host's call log keeps growing, so it
// is cleared just before the stretch a test wants to count.
const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");

// Counts repeats as well, which lets a test tell a condition raised once from one raised in each
// turn.
int CountRaised(const mfx::HostRuntime& host, void* record, LPARAM code) {
    int n = 0;
    for (LPARAM c : RaisedConditions(host, record)) n += (c == code);
    return n;
}

// Turns of the host's loop until the predicate holds or the time is up.
bool TurnUntil(VideoHost& video, const std::function<bool()>& done, DWORD timeoutMs) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps round to
    // zero.
    DWORD start = GetTickCount();
    // The predicate is tested before the first turn, so one that already holds costs no turn. One
    // that never holds makes this a plain wait with the host running.
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        video.host.Turn();
        // Waits up to 10 ms but wakes early for window messages, so the graph's notifications are
        // not held up and the loop doesn't spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

TEST(GraphEvents, AClipPlayedToItsEndRaisesEndOfVideoInEveryTurnUntilMoved) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    ASSERT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    ASSERT_TRUE(TurnUntil(video, [&] { return r.rvidPosMark == POS_MARK_AT_END; }, 10000))
        << "the 2-second clip never reported its end";
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);

    // Drops what was raised while the clip played, so that five turns must give exactly five
    // conditions, one a turn.
    video.host.calls.clear();
    for (int i = 0; i < 5; ++i) video.host.Turn();
    EXPECT_EQ(CountRaised(video.host, object->record, CND_END_OF_VIDEO), 5);

    // A stop changes nothing now (the end already set the state to stopped); moving it does.
    StopMedia(r);
    EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_END);
    // Moving to 0.0 takes the mark off the end, and with it the condition: the next five turns
    // raise none.
    ASSERT_EQ(SeekMedia(r, TIME_FORMAT_MEDIA_TIME, 0.0), 0);
    EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_START);
    video.host.calls.clear();
    for (int i = 0; i < 5; ++i) video.host.Turn();
    EXPECT_EQ(CountRaised(video.host, object->record, CND_END_OF_VIDEO), 0);
}

TEST(GraphEvents, AStoppedClipNeverReachesItsEnd) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    // The predicate never holds, so this just plays for 300 ms, well short of the 2-second clip's
    // end; the false it returns is expected.
    TurnUntil(video, [] { return false; }, 300);
    StopMedia(r);
    video.host.calls.clear();
    // Longer than the whole clip: a stopped graph sends no completion.
    TurnUntil(video, [] { return false; }, 3000);
    EXPECT_NE(r.rvidPosMark, POS_MARK_AT_END);
    EXPECT_EQ(CountRaised(video.host, object->record, CND_END_OF_VIDEO), 0);
}

TEST(PlayerWindowPaint, RefreshesOnlyAShownVideo) {
    VideoHost video;
    auto* shown = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0);
    auto* hidden = video.Create(MakeEditData(160, 120, VOPT_HIDE_AT_START, VIDEO), 200, 0);
    auto* empty = video.Create(MakeEditData(160, 120, 0), 400, 0);
    // Messages still waiting from the creations are handled before the requests are reset, so they
    // can't be mistaken for the effect of the WM_PAINT sent below.
    video.host.PumpMessages();
    for (auto* object : {shown, hidden, empty}) {
        object->header().redisplayRequest = 0;
        SendMessageA(RecordOf(object).rvidHWnd, WM_PAINT, 0, 0);
    }
    EXPECT_EQ(shown->header().redisplayRequest, 1);
    EXPECT_EQ(hidden->header().redisplayRequest, 0);
    EXPECT_FALSE(videohost::IsShown(RecordOf(hidden).rvidHWnd));
    EXPECT_EQ(empty->header().redisplayRequest, 0);  // no video window to refresh
}

TEST(MouseHook, RecordsButtonPressesAndRaisesTheClickAtOnce) {
    struct Case {
        UINT message;
        // The button gives 0, 1 or 2 and a double click adds 256, so a right double click is 2 +
        // 256 = 258.
        int16_t clickType;  // CLICK_NONE: nothing recorded
    } cases[] = {
        {WM_LBUTTONDOWN, 0},   {WM_MBUTTONDOWN, 1},   {WM_RBUTTONDOWN, 2},
        {WM_LBUTTONDBLCLK, 256}, {WM_MBUTTONDBLCLK, 257}, {WM_RBUTTONDBLCLK, 258},
        {WM_LBUTTONUP, CLICK_NONE}, {WM_MBUTTONUP, CLICK_NONE}, {WM_RBUTTONUP, CLICK_NONE},
        {WM_MOUSEMOVE, CLICK_NONE},
    };
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    int clickCode = -1;
    // Takes a copy of the code at the moment the host runs the click's events; reading the record
    // after the message would not show which came first.
    video.host.onEvent = [&](mfx::Instance&, int code) {
        if (code == CND_USER_CLICK) clickCode = r.rvidClickCode;  // recorded before the events run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message);
        // The code and loop number are put back for each message, since a value left from the
        // previous row could hide a press that was not recorded.
        r.rvidClickCode = CLICK_NONE;
        r.rvidClickLoop = 0;
        // An arbitrary mark: finding 77 in the record shows that the click was stamped with the
        // host's current loop number.
        video.host.runHeader().eventLoopCounter = 77;
        video.host.calls.clear();
        clickCode = -1;
        SendMessageA(r.rvidHWnd, c.message, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(r.rvidClickCode, c.clickType);
        if (c.clickType != CLICK_NONE) {
            EXPECT_EQ(RaisedConditions(video.host, object->record), std::vector<LPARAM>{CND_USER_CLICK});
            EXPECT_EQ(clickCode, c.clickType);
            EXPECT_EQ(r.rvidClickLoop, 77);
        } else {
            EXPECT_TRUE(RaisedConditions(video.host, object->record).empty());
        }
    }
}

// While the block is set a press must leave neither a code nor a condition. The same press after
// lifting it is recorded, which proves that the block, and not a missing hook, kept the first one
// out. No clip is needed for this.
TEST(MouseHook, RecordsNothingWhileTheHostBlocksHooks) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, 0), 0, 0);
    VideoRunData& r = RecordOf(object);
    video.host.runHeader().hookBlock = 1;
    video.host.calls.clear();
    SendMessageA(r.rvidHWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(r.rvidClickCode, CLICK_NONE);
    EXPECT_TRUE(RaisedConditions(video.host, object->record).empty());
    video.host.runHeader().hookBlock = 0;
    SendMessageA(r.rvidHWnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(r.rvidClickCode, 0);
}

}  // namespace
