// The video object's playback and seek actions, called through the action table of the loaded
// Flickbox.mfx: on a real clip where the graph shows the effect, on a scripted graph for frame
// seeking (which Wine's splitter refuses) and failing seeks.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "VideoObjectFixture.h"
#include "engine/GraphNotify.h"
#include "engine/Playback.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;
using enginetest::ScriptedGraph;

namespace {

using namespace catalog::video;


// Playback actions are checked from two sides: the state and position mark that the object keeps
// in its record, and what the graph itself reports. The two may differ on purpose, as a stopped
// object has a paused graph and a finished one a running graph. Tests on the real clip open it,
// drive it through actions and stop the graph directly at the end; those on the scripted graph
// preset the record and then read the seek it received. Rewinding to the start cues the object,
// while other seeks leave its play state alone.
class PlaybackActions : public VideoObjectTest {
protected:
    // GetState waits up to the given time for a state change still under way, as DirectShow
    // changes state asynchronously. The initial -1 is none of the State_ values, so a failed call
    // cannot pass for State_Stopped, which is 0.
    OAFilterState GraphState() {
        OAFilterState state = -1;
        rd().pMC->GetState(STATE_WAIT_MS, &state);
        return state;
    }
    // In milliseconds, read from the graph and not through the object's time expression, which has
    // its own answer while cued.
    double PositionMs() { return GetMediaPosition(rd(), TIME_FORMAT_MEDIA_TIME); }
};

// The clip with sound: a seek and a stop of it once wedged Wine's parser.
TEST_F(PlaybackActions, PlayPauseResumeAndStopOnARealClip) {
    ASSERT_EQ(OpenClip("video_audio_320x240.avi"), S_OK);
    rd().rvidPlayState = PLAY_STATE_CUED;

    Action(ACT_PLAY);
    EXPECT_EQ(GraphState(), State_Running);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_MOVING);
    EXPECT_NEAR(rd().rvidFrameRate, 25.0, 1e-3);

    Action(ACT_PAUSE);
    EXPECT_EQ(GraphState(), State_Paused);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PAUSED);

    Action(ACT_RESUME);
    EXPECT_EQ(GraphState(), State_Running);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PLAYING);

    Action(ACT_STOP);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_STOPPED);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_START);
    EXPECT_EQ(GraphState(), State_Paused) << "stopped shows the first frame";
    EXPECT_NEAR(PositionMs(), 0.0, 1.0);
    // The stop action left the graph paused on the first frame, so the graph itself is stopped
    // here before the test ends.
    rd().pMC->Stop();
}

TEST_F(PlaybackActions, SeeksOnARealClip) {
    ASSERT_EQ(OpenClip("video_audio_320x240.avi"), S_OK);
    // The end seek takes its target from this field, so the test fills it in from the clip.
    rd().rvidTotalTime = GetMediaLength(rd(), TIME_FORMAT_MEDIA_TIME);
    ASSERT_EQ(rd().rvidTotalTime, 2000);
    // Graph and record are both put into the paused state by hand, so that the seeks are tested
    // without relying on the pause action.
    rd().pMC->Pause();
    rd().rvidPlayState = PLAY_STATE_PAUSED;

    // The parameter is in seconds and the position is read in milliseconds, so 1 must arrive as
    // 1000.
    Action(ACT_GOTO_TIME, 1);
    EXPECT_NEAR(PositionMs(), 1000.0, 1.0);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PAUSED) << "a seek past the start is not a rewind";

    Action(ACT_GOTO_END);
    EXPECT_NEAR(PositionMs(), 2000.0, 1.0);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_END);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PAUSED);

    Action(ACT_GOTO_START);
    EXPECT_NEAR(PositionMs(), 0.0, 1.0);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_START);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_CUED);
    rd().pMC->Stop();
}

// A clip that played to its end and is started again: the graph streams once more, and "Video
// Time(" answers 0.0 while cued and afterwards what the graph reports. Wine's graph reports its stop
// position from the completion until it is stopped (seeks, pauses and runs leave that answer), so
// under Wine the time reads the end during the replay.
TEST_F(PlaybackActions, ARestartAfterTheEndReplaysAndTheTimeFollowsTheGraph) {
    // cuedBeforePlay says whether the actions ahead of ACT_PLAY rewind to the start. Going to the
    // middle does not, so that row skips the cued checks.
    struct Restart {
        const char* name;
        std::vector<std::pair<ActionCode, LPARAM>> actions;
        bool cuedBeforePlay;
    };
    const Restart restarts[] = {
        {"goto beginning, play", {{ACT_GOTO_START, 0}, {ACT_PLAY, 0}}, true},
        {"stop, goto beginning, play", {{ACT_STOP, 0}, {ACT_GOTO_START, 0}, {ACT_PLAY, 0}}, true},
        {"goto the middle, play", {{ACT_GOTO_TIME, 1}, {ACT_PLAY, 0}}, false},
    };
    ASSERT_EQ(OpenClip("video_audio_320x240.avi"), S_OK);
    // The end is noticed through the host's message handling, so messages have to be pumped while
    // waiting; a plain sleep would not move the mark.
    auto reachesTheEnd = [&] {
        return host().PumpUntil([&] { return rd().rvidPosMark == POS_MARK_AT_END; }, 5000);
    };
    // Starts at -1 so that a failed query does not look like the start of the clip, and is
    // narrowed to float to match what the expression returns.
    auto graphSeconds = [&] {
        REFTIME seconds = -1.0;
        rd().pMP->get_CurrentPosition(&seconds);
        return static_cast<float>(seconds);
    };

    for (const Restart& restart : restarts) {
        SCOPED_TRACE(restart.name);
        // Each row first plays the second half of the two-second clip to its end, which gives the
        // restarts the same starting point.
        Action(ACT_GOTO_TIME, 1);
        Action(ACT_PLAY);
        ASSERT_TRUE(reachesTheEnd());
        EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_STOPPED);
        EXPECT_EQ(GraphState(), State_Running) << "a completed graph keeps running";

        for (const auto& [code, parameter] : restart.actions) {
            // Looked at just before the play action, since that is when the record must read cued
            // and the time 0.0, whatever the graph reports.
            if (code == ACT_PLAY && restart.cuedBeforePlay) {
                EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_CUED);
                EXPECT_EQ(FloatExpression(EXP_TIME), 0.0f);
            }
            Action(code, parameter);
        }
        EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PLAYING);
        for (int turn = 0; turn < 10; ++turn) {
            host().Turn();
            Sleep(20);
            // The graph may move on between the two readings, hence a tolerance of 0.05 seconds.
            EXPECT_NEAR(FloatExpression(EXP_TIME), graphSeconds(), 0.05) << "turn " << turn;
        }
        EXPECT_TRUE(reachesTheEnd()) << "the restart streams to the end again";
    }
    rd().pMC->Stop();
}

// 2500 ms must reach the graph as 2.5 seconds; going by whole seconds would land on 2 or 3. The
// exact comparison works because 2.5 has an exact binary form.
TEST_F(PlaybackActions, GotoEndReachesAnEndThatIsNotWholeSeconds) {
    ScriptedGraph* graph = OpenScripted();
    rd().rvidTotalTime = 2500;
    Action(ACT_GOTO_END);
    EXPECT_EQ(graph->currentSeconds, 2.5);
}

TEST_F(PlaybackActions, TheSeeksMarkTheirPlaceEvenWhenTheGraphRefuses) {
    ScriptedGraph* graph = OpenScripted();
    // Makes the scripted graph fail this one call by name. The marks must be set regardless: the
    // end seek leaves the object playing, the start seek cues it.
    graph->results["put_CurrentPosition"] = E_FAIL;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    rd().rvidPosMark = POS_MARK_MOVING;
    rd().rvidTotalTime = 60000;

    Action(ACT_GOTO_END);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_END);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);

    Action(ACT_GOTO_START);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_START);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_CUED);
}

// Frame 7 changes the graph's position but neither play state nor mark; frame 0 counts as a rewind
// and sets both. The seek format is checked too, since 7 in another unit would be a different
// place.
TEST_F(PlaybackActions, GotoFrameSeeksInFramesAndCuesAtFrameZero) {
    ScriptedGraph* graph = OpenScripted();
    rd().rvidPlayState = PLAY_STATE_PAUSED;
    rd().rvidPosMark = POS_MARK_MOVING;

    Action(ACT_GOTO_FRAME, 7);
    EXPECT_EQ(graph->currentFrame, 7);
    EXPECT_TRUE(IsEqualGUID(graph->lastSeekFormat, TIME_FORMAT_FRAME));
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PAUSED);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_MOVING);
    EXPECT_EQ(rd().header.redisplayRequest, 1);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);

    Action(ACT_GOTO_FRAME, 0);
    EXPECT_EQ(graph->currentFrame, 0);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_START);
}

TEST_F(PlaybackActions, GotoTimeZeroCuesAtTheStart) {
    ScriptedGraph* graph = OpenScripted();
    // Away from 0 beforehand, so that 0.0 afterwards shows that a seek took place.
    graph->currentSeconds = 1.5;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    Action(ACT_GOTO_TIME, 0);
    EXPECT_EQ(graph->currentSeconds, 0.0);
    EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(rd().rvidPosMark, POS_MARK_AT_START);
}

TEST_F(PlaybackActions, WithoutWindowOrGraphNothingMoves) {
    // The window case has to come first, because RemoveWindow is not undone.
    for (bool withWindow : {true, false}) {
        if (!withWindow) RemoveWindow();
        SCOPED_TRACE(withWindow ? "window, no graph" : "no window");
        rd().rvidPlayState = PLAY_STATE_PAUSED;
        rd().rvidPosMark = POS_MARK_MOVING;
        for (ActionCode code : {ACT_PLAY, ACT_STOP, ACT_PAUSE, ACT_RESUME, ACT_GOTO_START, ACT_GOTO_END, ACT_GOTO_FRAME, ACT_GOTO_TIME}) {
            rd().rvidLastError = 77;
            // With 0 as parameter the time and frame seeks would cue the object if they were
            // carried out, so an action that wrongly went ahead shows in the state and mark.
            EXPECT_EQ(Action(code, 0), 0);
            EXPECT_EQ(rd().rvidPlayState, PLAY_STATE_PAUSED) << code;
            EXPECT_EQ(rd().rvidPosMark, POS_MARK_MOVING) << code;
            EXPECT_EQ(rd().rvidLastError, 77) << code;
        }
    }
}

// The graph is still there, but without the player window none of these actions may reach it: the
// whole call log has to be empty, not just free of seeks.
TEST_F(PlaybackActions, AGraphWithoutItsPlayerWindowIsNotDriven) {
    ScriptedGraph* graph = OpenScripted();
    RemoveWindow();
    for (ActionCode code : {ACT_PLAY, ACT_STOP, ACT_PAUSE, ACT_GOTO_START, ACT_GOTO_END, ACT_GOTO_FRAME, ACT_GOTO_TIME}) Action(code, 3);
    EXPECT_TRUE(graph->calls.entries.empty());
}

// The parameter is a signed number of seconds or frames: a negative one seeks before the start
// (which the graph clamps) and cues, it is never read as a huge unsigned position.
TEST_F(PlaybackActions, GotoTimeAndFrameTakeTheParameterAsASignedNumber) {
    const struct {
        int32_t param;
        bool cued;  // at or before the start
    } cases[] = {{0, true}, {1, false}, {-1, true}, {-5, true}, {INT32_MIN, true}, {INT32_MAX, false}};
    ScriptedGraph* graph = OpenScripted();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        // Position, state and mark are put back for each row, as the row before has changed them.
        graph->currentSeconds = 1.5;
        graph->currentFrame = 7;
        rd().rvidPlayState = PLAY_STATE_PLAYING;
        rd().rvidPosMark = POS_MARK_MOVING;
        Action(ACT_GOTO_TIME, c.param);
        // The scripted graph keeps the number as it was given: -5 has to arrive as -5.0, where an
        // unsigned reading would give 4294967291.
        EXPECT_EQ(graph->currentSeconds, static_cast<double>(c.param));
        // The sign decides: 0 and below cue the object and mark the start, while 1 and INT32_MAX
        // leave it playing with its mark moving.
        EXPECT_EQ(rd().rvidPlayState, c.cued ? PLAY_STATE_CUED : PLAY_STATE_PLAYING);
        EXPECT_EQ(rd().rvidPosMark, c.cued ? POS_MARK_AT_START : POS_MARK_MOVING);

        // Reset between the two seeks, otherwise a cued state left by the time seek would satisfy
        // the check on the frame seek.
        rd().rvidPlayState = PLAY_STATE_PLAYING;
        rd().rvidPosMark = POS_MARK_MOVING;
        Action(ACT_GOTO_FRAME, c.param);
        EXPECT_EQ(graph->currentFrame, static_cast<LONGLONG>(c.param));
        EXPECT_EQ(rd().rvidPlayState, c.cued ? PLAY_STATE_CUED : PLAY_STATE_PLAYING);
    }
}

}  // namespace
