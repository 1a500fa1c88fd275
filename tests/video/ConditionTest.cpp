// The video object's conditions, called through the condition table of the loaded Flickbox.mfx.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "VideoObjectFixture.h"
#include "engine/Playback.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;
using enginetest::ScriptedGraph;

namespace {

using namespace catalog::video;



// Calls the conditions one by one on a record whose fields the test sets, and checks both the
// answer and the last error each leaves. Before a call the last error gets this value, which is
// neither the 0 nor the -1 that conditions store, so an untouched field can be told from a written
// one. Tests that remove the window do so last, after the checks that need it. Position conditions
// read a scripted graph, and one test uses a real clip.
constexpr int16_t UNTOUCHED_ERROR = 77;

class Conditions : public VideoObjectTest {
protected:
    // A click counts only in the event loop it was recorded in, so the type is stored together
    // with the current loop counter.
    void RecordClick(int16_t type) {
        rd().rvidClickCode = type;
        rd().rvidClickLoop = host().runHeader().eventLoopCounter;
    }
};

struct FieldCase {
    const char* what;
    ConditionCode code;
    // Applied to the live record just before the condition is called.
    std::function<void(VideoRunData&)> set;
    LRESULT expected;
};

// The plain tests answer from the stored fields, with or without a window, and touch nothing.
TEST_F(Conditions, PlainTestsAnswerFromTheRecordAloneAndLeaveTheLastErrorAlone) {
    // The rows share one record and nothing is reset between them, so a field set by one row stays
    // until another row writes it. Each row must therefore set the fields its answer depends on.
    const FieldCase cases[] = {
        {"start mark while cued", CND_START_OF_VIDEO,
         [](VideoRunData& r) { r.rvidPosMark = POS_MARK_AT_START; r.rvidPlayState = PLAY_STATE_CUED; }, 1},
        {"start mark after Stop (state 0)", CND_START_OF_VIDEO,
         [](VideoRunData& r) { r.rvidPosMark = POS_MARK_AT_START; r.rvidPlayState = PLAY_STATE_STOPPED; }, 1},
        {"moving is not the start", CND_START_OF_VIDEO, [](VideoRunData& r) { r.rvidPosMark = POS_MARK_MOVING; }, 0},
        {"end mark", CND_END_OF_VIDEO, [](VideoRunData& r) { r.rvidPosMark = POS_MARK_AT_END; }, 1},
        {"no media is not the end", CND_END_OF_VIDEO, [](VideoRunData& r) { r.rvidPosMark = POS_MARK_NO_MEDIA; }, 0},
        {"shown", CND_VISIBLE, [](VideoRunData& r) { r.rvidVisible = 1; }, 1},
        {"hidden", CND_VISIBLE, [](VideoRunData& r) { r.rvidVisible = 0; }, 0},
        {"alternate lines on", CND_IS_ALT_LINE, [](VideoRunData& r) { r.rvidAltLine = 1; }, 1},
        {"alternate lines off", CND_IS_ALT_LINE, [](VideoRunData& r) { r.rvidAltLine = 0; }, 0},
        {"paused", CND_VIDEO_PAUSED, [](VideoRunData& r) { r.rvidPlayState = PLAY_STATE_PAUSED; }, 1},
        {"playing is not paused", CND_VIDEO_PAUSED, [](VideoRunData& r) { r.rvidPlayState = PLAY_STATE_PLAYING; }, 0},
    };
    // The pass with a window has to come first, because RemoveWindow is not undone within the
    // test.
    for (bool withWindow : {true, false}) {
        if (!withWindow) RemoveWindow();
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withWindow ? ", with window" : ", without window"));
            c.set(rd());
            rd().rvidLastError = UNTOUCHED_ERROR;
            EXPECT_EQ(Condition(c.code), c.expected);
            EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
        }
    }
}

TEST_F(Conditions, CodecFlagsNeedTheWindowAndAreFalseOnAFreshRecord) {
    for (ConditionCode code : {CND_IS_INDEO, CND_IS_INDIO, CND_IS_DIVX}) {
        SCOPED_TRACE(code);
        rd().rvidLastError = UNTOUCHED_ERROR;
        EXPECT_EQ(Condition(code), 0);
        EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);
    }
    rd().rvidIsIndeo = 1;
    rd().rvidIsIndio = 1;
    rd().rvidIsDivx = 1;
    for (ConditionCode code : {CND_IS_INDEO, CND_IS_INDIO, CND_IS_DIVX}) EXPECT_EQ(Condition(code), 1) << code;

    // The three flags are still 1 in the record, so the 0 answers and the last error of -1 come
    // from the missing window alone.
    RemoveWindow();
    for (ConditionCode code : {CND_IS_INDEO, CND_IS_INDIO, CND_IS_DIVX}) {
        SCOPED_TRACE(code);
        rd().rvidLastError = UNTOUCHED_ERROR;
        EXPECT_EQ(Condition(code), 0);
        EXPECT_EQ(rd().rvidLastError, -1);
    }
}

TEST_F(Conditions, FileOpenedHoldsOnlyWhileCuedWithAName) {
    std::strcpy(rd().rvidFileName, "clip.avi");
    rd().rvidPlayState = PLAY_STATE_CUED;
    rd().rvidLastError = UNTOUCHED_ERROR;
    EXPECT_EQ(Condition(CND_FILE_OPENED), 1);
    EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);

    // A cued object without a name answers 0 but is no error: the last error stays, unlike in a
    // wrong play state or without a window, where it becomes -1.
    rd().rvidFileName[0] = '\0';
    EXPECT_EQ(Condition(CND_FILE_OPENED), 0);
    EXPECT_EQ(rd().rvidLastError, UNTOUCHED_ERROR);

    std::strcpy(rd().rvidFileName, "clip.avi");
    for (int32_t state : {PLAY_STATE_STOPPED, PLAY_STATE_PAUSED, PLAY_STATE_PLAYING}) {
        SCOPED_TRACE(state);
        rd().rvidPlayState = state;
        rd().rvidLastError = UNTOUCHED_ERROR;
        EXPECT_EQ(Condition(CND_FILE_OPENED), 0);
        EXPECT_EQ(rd().rvidLastError, -1);
    }

    // Name and cued state are both in order again, which leaves the missing window as the only
    // reason for the 0.
    rd().rvidPlayState = PLAY_STATE_CUED;
    RemoveWindow();
    rd().rvidLastError = UNTOUCHED_ERROR;
    EXPECT_EQ(Condition(CND_FILE_OPENED), 0);
    EXPECT_EQ(rd().rvidLastError, -1);
}

TEST_F(Conditions, AClickMakesOnlyTheFirstMatchingEventOfItsLoopTrue) {
    RecordClick(CLICK_LEFT);
    // A test for another type must leave the click in place, or the matching event after it would
    // miss it.
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_RIGHT), 0) << "a right-click event does not take a left click";
    EXPECT_EQ(rd().rvidClickCode, CLICK_LEFT);
    // The matching test itself marks the click as consumed, which is why asking changes the record
    // and the same question gets 0 right after.
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_LEFT), 1);
    EXPECT_EQ(rd().rvidClickCode, CLICK_CONSUMED);
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_LEFT), 0) << "the second event of the same loop";

    // Double clicks are types of their own; a single right-click event neither matches nor
    // consumes one.
    RecordClick(CLICK_RIGHT_DOUBLE);
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_RIGHT), 0);
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_RIGHT_DOUBLE), 1);

    RecordClick(CLICK_LEFT_DOUBLE);
    // The turn moves the host on to another loop, so the recorded counter no longer fits although
    // the type still does.
    host().Turn();
    EXPECT_EQ(Condition(CND_USER_CLICK, CLICK_LEFT_DOUBLE), 0) << "a click of an earlier loop";
}

TEST_F(Conditions, NoClickOrAConsumedOneMatchesNothing) {
    for (int16_t stored : {CLICK_NONE, CLICK_CONSUMED}) {
        rd().rvidClickCode = stored;
        // The loop is the current one, so the stored type alone must prevent a match.
        rd().rvidClickLoop = host().runHeader().eventLoopCounter;
        for (LPARAM type : {CLICK_LEFT, CLICK_MIDDLE, CLICK_RIGHT, CLICK_LEFT_DOUBLE}) EXPECT_EQ(Condition(CND_USER_CLICK, type), 0);
    }
}

TEST_F(Conditions, ComparisonsAnswerMinusOneWithoutWindowOrWhileCued) {
    ScriptedGraph* graph = OpenScripted();
    // A readable position of 12 is waiting in the graph, so -1 shows that the cued state was
    // checked before asking for it.
    graph->currentFrame = 12;
    rd().rvidPlayState = PLAY_STATE_CUED;
    for (ConditionCode code : {CND_CURRENT_FRAME, CND_CURRENT_TIME}) {
        rd().rvidLastError = UNTOUCHED_ERROR;
        EXPECT_EQ(Condition(code), -1) << code;
        EXPECT_EQ(rd().rvidLastError, -1);
    }
    EXPECT_EQ(graph->calls.Count("GetPositions") + graph->calls.Count("get_CurrentPosition"), 0)
        << "a cued video is not asked for its position";

    // Paused is not refused like cued, so here the missing window is what gives -1.
    rd().rvidPlayState = PLAY_STATE_PAUSED;
    RemoveWindow();
    for (ConditionCode code : {CND_CURRENT_FRAME, CND_CURRENT_TIME}) {
        rd().rvidLastError = UNTOUCHED_ERROR;
        EXPECT_EQ(Condition(code), -1) << code;
        EXPECT_EQ(rd().rvidLastError, -1);
    }
}

TEST_F(Conditions, CurrentFrameAndTimeReadTheGraphInFramesAndMilliseconds) {
    ScriptedGraph* graph = OpenScripted();
    graph->currentFrame = 12;
    graph->stopFrame = 48;
    graph->currentSeconds = 0.5;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    // A marker that must survive: a read in frames refreshes the length in frames from the stop
    // position, 48, and leaves the length in time alone.
    rd().rvidTotalTime = 1234;

    rd().rvidLastError = UNTOUCHED_ERROR;
    // These conditions answer the value itself, not true or false, and a successful read sets the
    // last error to 0.
    EXPECT_EQ(Condition(CND_CURRENT_FRAME), 12);
    EXPECT_EQ(rd().rvidLastError, 0);
    EXPECT_EQ(rd().rvidTotalFrames, 48) << "a read in frames refreshes the length in frames";
    EXPECT_EQ(rd().rvidTotalTime, 1234);

    // 0.5129 seconds are 512.9 milliseconds; rounding would give 513, truncating gives 512.
    graph->currentSeconds = 0.5129;
    rd().rvidLastError = UNTOUCHED_ERROR;
    EXPECT_EQ(Condition(CND_CURRENT_TIME), 512) << "milliseconds, truncated";
    EXPECT_EQ(rd().rvidLastError, 0);
}

TEST_F(Conditions, ARefusedFrameFormatGivesMinusOneWithoutALastError) {
    ScriptedGraph* graph = OpenScripted();
    graph->acceptsFrames = false;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    rd().rvidLastError = UNTOUCHED_ERROR;
    // The same -1 as without a window, but with a last error of 0, so the last error is what
    // separates the two cases.
    EXPECT_EQ(Condition(CND_CURRENT_FRAME), -1);
    EXPECT_EQ(rd().rvidLastError, 0);
}

// The real splitter, after a seek of the paused clip to one second.
TEST_F(Conditions, CurrentTimeOfARealClipAfterASeek) {
    ASSERT_EQ(OpenClip("video_only_320x240.avi"), S_OK);
    // The seek and the condition work from the record, while Pause is sent straight to the graph,
    // so the state is set by hand to match.
    rd().rvidPlayState = PLAY_STATE_PAUSED;
    rd().pMC->Pause();
    ASSERT_EQ(SeekMedia(rd(), TIME_FORMAT_MEDIA_TIME, 1.0), 0);
    // The tolerance of 1 allows for truncation: a position a hair below one second reads as 999.
    EXPECT_NEAR(Condition(CND_CURRENT_TIME), 1000, 1);
    EXPECT_EQ(rd().rvidLastError, 0);
    rd().pMC->Stop();
}

}  // namespace
