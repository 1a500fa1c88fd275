// Playback control, positions and times against the scripted graph, which accepts frame seeking
// (Wine's splitter does not) and reports whatever state a case needs.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "ScriptedGraphFixture.h"
#include "engine/GraphNotify.h"
#include "engine/Playback.h"

using namespace enginetest;

namespace {

using Strings = std::vector<std::string>;

// Each test starts with the scripted graph already open and its call log empty. It then sets
// fields of the graph, or a forced answer in graph->results, calls an engine function on record(),
// and checks three things: the returned value, the marks in the record and the calls that reached
// the graph. A forced answer stays in force until it is erased, so the order of steps within a
// test matters.
class Playback : public ScriptedGraphFixture {
protected:
    void SetUp() override {
        ScriptedGraphFixture::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        ASSERT_EQ(OpenScripted(), S_OK);
        // Opening makes calls of its own; they are dropped so that a test sees only those it
        // caused.
        graph->calls.Clear();
    }
    // Narrows the log to the calls that move the graph, so that state queries and format checks do
    // not disturb the sequences compared.
    Strings Control() const { return graph->calls.Only({"Run", "Pause", "Stop", "StopWhenReady", "SetPositions"}); }
};

TEST(PlaybackWithoutGraph, EveryOperationAnswersItsFailureValue) {
    // Value initialisation leaves every interface pointer null.
    VideoRunData rd{};
    EXPECT_EQ(PlayMedia(rd), -1);
    EXPECT_EQ(PauseMedia(rd), -1);
    EXPECT_EQ(StopMedia(rd), -1);
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_FRAME, 3.0), -1);
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 3.0), -1);
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_FRAME), -1.0);
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), -1.0);
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_FRAME), -1);
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), -1);
    EXPECT_EQ(GetFrameRate(rd), 0.0);
    // Asking without a graph still answers 0, since nobody refused the format; setting it needs an
    // actual S_OK and so answers -1.
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::AskOnly), 0);
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_MEDIA_TIME, TimeFormatChoice::SetIt), -1);
}

TEST_F(Playback, PlayAndPauseFollowOnlyTheConfirmedState) {
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_CUED;
    rd.rvidPosMark = POS_MARK_AT_START;

    graph->stateUnknown = true;  // the graph answers no state within the wait
    // The 0 says that the request was made, not that the graph runs; the confirmed result is in
    // rvidPlayState.
    EXPECT_EQ(PlayMedia(rd), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_AT_START);
    EXPECT_NEAR(rd.rvidFrameRate, 25.0, 1e-9);  // stored even so

    graph->stateUnknown = false;
    EXPECT_EQ(PlayMedia(rd), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_MOVING);

    // Overrides what the graph reports: Pause reaches it, but the answer is still running, so the
    // record must not change to paused.
    graph->reportedState = State_Running;  // still running when asked
    EXPECT_EQ(PauseMedia(rd), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PLAYING);
    // With the override gone the graph reports its real state again, and the same call is now
    // confirmed.
    graph->reportedState.reset();
    EXPECT_EQ(PauseMedia(rd), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PAUSED);
    // All four requests reached the graph, including the two whose result was not confirmed.
    EXPECT_EQ(Control(), (Strings{"Run", "Run", "Pause", "Pause"}));
}

TEST_F(Playback, StopRewindsAndLeavesTheGraphPausedOnTheFirstFrame) {
    VideoRunData& rd = record();
    graph->timeFormat = TIME_FORMAT_FRAME;
    graph->currentFrame = 30;
    rd.rvidPlayState = PLAY_STATE_PLAYING;
    rd.rvidPosMark = POS_MARK_MOVING;

    EXPECT_EQ(StopMedia(rd), 0);
    // The order matters: the rewind happens while the graph is stopped, and the Run followed by
    // Pause brings the first frame up and holds it.
    EXPECT_EQ(Control(), (Strings{"Stop", "SetPositions", "Run", "Pause"}));
    EXPECT_EQ(graph->lastSeekCurrent, 0);
    EXPECT_EQ(graph->lastSeekCurrentFlags, static_cast<DWORD>(AM_SEEKING_AbsolutePositioning));
    // Only the current position is moved; the stop position stays as it was.
    EXPECT_EQ(graph->lastSeekStopFlags, static_cast<DWORD>(AM_SEEKING_NoPositioning));
    EXPECT_TRUE(IsEqualGUID(graph->lastSeekFormat, TIME_FORMAT_FRAME));  // in the format in use
    EXPECT_EQ(graph->state, State_Paused);
    // The graph itself is paused here, so only rvidPlayState tells a stopped player from a paused
    // one.
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_STOPPED);
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_AT_START);

    graph->calls.Clear();
    // A value that a second rewind would overwrite, so the check below can tell that StopMedia
    // left early.
    rd.rvidPosMark = POS_MARK_MOVING;
    EXPECT_EQ(StopMedia(rd), 0);  // already stopped: nothing at all
    EXPECT_TRUE(graph->calls.entries.empty());
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_MOVING);
}

TEST_F(Playback, StopThatIsNotConfirmedKeepsThePlayStateButStillRewinds) {
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PAUSED;
    graph->stateUnknown = true;
    EXPECT_EQ(StopMedia(rd), 0);
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PAUSED);
    // Only the play state waits for confirmation; the position mark follows the rewind.
    EXPECT_EQ(rd.rvidPosMark, POS_MARK_AT_START);
    EXPECT_EQ(Control(), (Strings{"Stop", "SetPositions", "Run", "Pause"}));
}

TEST_F(Playback, StopNeedsTheSeekingInterface) {
    // The record owns a reference, so it is given back before the pointer is cleared.
    record().pMS->Release();
    record().pMS = nullptr;
    record().rvidPlayState = PLAY_STATE_PLAYING;
    EXPECT_EQ(StopMedia(record()), -1);
    // The missing interface is noticed before the first call, so the graph is not left stopped
    // without a rewind.
    EXPECT_TRUE(Control().empty());
}

// One seek and what it must leave behind. The position counts frames or seconds, depending on the
// first field; in rows with seconds frameSought is not looked at.
struct SeekCase {
    bool frames;
    double position;
    LONGLONG frameSought;  // frames: the number handed to SetPositions
    // Whether the seek counts as a return to the start, which changes the play state to cued and
    // the position mark to the start.
    bool marksStart;
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SeekTable : public Playback, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTable, SeeksTruncatedTagsTheNotificationsAndMarksTheStart) {
    const SeekCase& c = GetParam();
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PAUSED;
    // Paused and moving differ from what a seek to the start sets, so both a change and its
    // absence show.
    rd.rvidPosMark = POS_MARK_MOVING;

    EXPECT_EQ(SeekMedia(rd, c.frames ? TIME_FORMAT_FRAME : TIME_FORMAT_MEDIA_TIME, c.position), 0);
    if (c.frames) {
        EXPECT_EQ(graph->lastSeekCurrent, c.frameSought);
        EXPECT_EQ(graph->lastSeekCurrentFlags, static_cast<DWORD>(AM_SEEKING_AbsolutePositioning));
        EXPECT_EQ(graph->lastSeekStopFlags, static_cast<DWORD>(AM_SEEKING_NoPositioning));
        EXPECT_TRUE(IsEqualGUID(graph->timeFormat, TIME_FORMAT_FRAME));
    } else {
        EXPECT_EQ(graph->currentSeconds, c.position);  // seconds, unclamped
        // Seconds go through put_CurrentPosition, not through the seeking interface.
        EXPECT_EQ(graph->calls.Count("SetPositions"), 0);
    }
    // The seek registers the window again with this tag, so notifications that arrive later can be
    // recognised as coming after a seek.
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->notifyWindow), playerWindow);
    EXPECT_EQ(rd.rvidPlayState, c.marksStart ? PLAY_STATE_CUED : PLAY_STATE_PAUSED);
    EXPECT_EQ(rd.rvidPosMark, c.marksStart ? POS_MARK_AT_START : POS_MARK_MOVING);
    // SetPositions is on the list too: a frame seek leaves exactly that one entry, a seek in
    // seconds leaves none.
    EXPECT_TRUE(Control().size() <= 1);  // the seek neither runs nor pauses the graph
}

// Frames are cut toward zero: 12.9 becomes 12 and -3.7 becomes -3, not -4. Frame 0 and below count
// as the start while frame 1 does not; in seconds 0.1 still counts and 0.5 no longer does.
INSTANTIATE_TEST_SUITE_P(Cases, SeekTable,
                         ::testing::Values(SeekCase{true, 12.9, 12, false}, SeekCase{true, 0.0, 0, true},
                                           SeekCase{true, 1.0, 1, false}, SeekCase{true, -3.7, -3, true},
                                           SeekCase{false, 0.05, 0, true}, SeekCase{false, 0.1, 0, true},
                                           SeekCase{false, 0.5, 0, false}, SeekCase{false, 99.0, 0, false}),
                         [](const ::testing::TestParamInfo<SeekCase>& info) {
                             // "Frame_minus_3_7", "Seconds_0_05": the unit and the position sought.
                             const SeekCase& c = info.param;
                             std::ostringstream text;
                             // A test name may hold only letters, digits and underscores, so the
                             // sign is spelled out and the number printed without it.
                             text << (c.frames ? "Frame " : "Seconds ") << (c.position < 0 ? "minus " : "")
                                  << std::abs(c.position);
                             return mfxtest::CaseName(text.str());
                         });

TEST_F(Playback, SeekFailuresAnswerMinusOne) {
    VideoRunData& rd = record();
    rd.rvidPlayState = PLAY_STATE_PAUSED;

    graph->acceptsFrames = false;
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_FRAME, 0.0), -1);
    EXPECT_EQ(graph->notifyInstance, 0);  // refused before anything was tried

    graph->acceptsFrames = true;
    // S_FALSE passes the SUCCEEDED macro, so the engine has to compare with S_OK itself.
    graph->results["SetTimeFormat"] = S_FALSE;  // not S_OK is a refusal
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_FRAME, 0.0), -1);
    // Lifted so that the next failure can come only from put_CurrentPosition.
    graph->results.erase("SetTimeFormat");

    graph->results["put_CurrentPosition"] = E_FAIL;
    EXPECT_EQ(SeekMedia(rd, TIME_FORMAT_MEDIA_TIME, 0.0), -1);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);  // re-armed whatever the seek answered
    // Position 0.0 would have marked the start had the seek worked; a failed one leaves both marks
    // alone.
    EXPECT_EQ(rd.rvidPlayState, PLAY_STATE_PAUSED);
    EXPECT_EQ(rd.rvidPosMark, 0);
}

TEST_F(Playback, PositionsConvertToFramesOrMilliseconds) {
    VideoRunData& rd = record();
    rd.rvidTotalTime = 1234;
    graph->currentFrame = 17;
    graph->stopFrame = 48;
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_FRAME), 17.0);
    // Reading the position in frames also stores the graph's stop position as the total; the total
    // time, preset above, is not touched.
    EXPECT_EQ(rd.rvidTotalFrames, 48);
    EXPECT_EQ(rd.rvidTotalTime, 1234);

    graph->currentSeconds = 0.5;
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 500.0);
    graph->currentSeconds = 0.12345;
    // 0.12345 s times 1000 is 123.45 ms; unlike a length, a position is not cut to a whole number.
    EXPECT_DOUBLE_EQ(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 123.45);  // keeps its fraction

    graph->results["get_CurrentPosition"] = E_FAIL;
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_MEDIA_TIME), 0.0);  // a failed read reads as 0
    graph->acceptsFrames = false;
    // A refused format answers -1.0, which keeps it apart from the 0.0 of a failed read.
    EXPECT_EQ(GetMediaPosition(rd, TIME_FORMAT_FRAME), -1.0);
}

TEST_F(Playback, LengthsConvertAndTruncate) {
    VideoRunData& rd = record();
    graph->durationFrames = 50;
    graph->durationSeconds = 0.9996;
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_FRAME), 50);
    // 0.9996 s is 999.6 ms and is cut to 999; rounding would give 1000.
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 999);
    graph->durationSeconds = 2.0;
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 2000);

    graph->results["get_Duration"] = E_FAIL;
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), 0);
    graph->results["SetTimeFormat"] = E_INVALIDARG;
    // get_Duration still fails here as well, but the format is set first, so its refusal decides:
    // -1 instead of 0.
    EXPECT_EQ(GetMediaLength(rd, TIME_FORMAT_MEDIA_TIME), -1);
}

TEST_F(Playback, FrameRateComesFromTheTimePerFrame) {
    VideoRunData& rd = record();
    graph->timePerFrame = 0.04;
    EXPECT_DOUBLE_EQ(GetFrameRate(rd), 25.0);
    // No time per frame means no rate; the 0.0 must not reach the division.
    graph->timePerFrame = 0.0;
    EXPECT_EQ(GetFrameRate(rd), 0.0);
    graph->timePerFrame = 0.04;
    // The time is valid again, yet an answer other than S_OK makes the engine ignore it.
    graph->results["get_AvgTimePerFrame"] = S_FALSE;
    EXPECT_EQ(GetFrameRate(rd), 0.0);
}

TEST_F(Playback, TimeFormatCheckRefusesOnlyAnExplicitNo) {
    VideoRunData& rd = record();
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::AskOnly), 0);
    graph->acceptsFrames = false;
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::AskOnly), -1);
    // The graph still does not accept frames, but E_NOTIMPL is not a clear no, so the format is
    // let through.
    graph->results["IsFormatSupported"] = E_NOTIMPL;
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::AskOnly), 0);
}

// Setting the format takes only S_OK: a refusal of any kind, S_FALSE included, answers -1.
TEST_F(Playback, TimeFormatSetTakesOnlyAnExplicitYes) {
    VideoRunData& rd = record();
    EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_FRAME, TimeFormatChoice::SetIt), 0);
    EXPECT_TRUE(IsEqualGUID(graph->timeFormat, TIME_FORMAT_FRAME));
    // One success code and one failure code, since both have to count as a refusal.
    for (HRESULT refusal : {S_FALSE, E_INVALIDARG}) {
        graph->results["SetTimeFormat"] = refusal;
        EXPECT_EQ(ChooseTimeFormat(rd, TIME_FORMAT_MEDIA_TIME, TimeFormatChoice::SetIt), -1) << refusal;
    }
}

}  // namespace
