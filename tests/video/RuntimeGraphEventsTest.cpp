// How the player window's procedure turns graph events into the play state and the position mark,
// event by event, with a scripted graph (real media cannot choose its events), and what a failed
// or finished creation leaves of the graph.
#include <gtest/gtest.h>

#include "ScriptedGraph.h"
#include "engine/GraphNotify.h"
#include "support/VideoHost.h"

namespace {

using enginetest::ScriptedGraph;
using enginetest::ScriptedGraphRegistration;
using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

// Drives the player window's procedure with hand-made graph events and checks what it leaves in
// the object's record. The fixture creates a video object while a scripted graph is registered, so
// the object takes that graph as its own; a test then queues events, sends the notification
// message and compares play state, position mark, events left over and calls recorded. The object
// has to be destroyed before the test gives up its own reference to the graph. The tests at the
// end do without the fixture, because they need a changed graph or other options at creation.
const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");
constexpr long EC_CLOCK_CHANGED_CODE = 0x0D;  // an event no rule stops at

// A video object built on a scripted graph, the graph's state answers switched off so that each
// test says what GetState delivers.
class ScriptedVideo : public testing::Test {
protected:
    void SetUp() override {
        graph = ScriptedGraph::Create();
        {
            // The registration has to be alive while the object is created, since that is when the
            // object asks for its graph; the inner block ends it right afterwards, so later
            // creations don't get this graph.
            ScriptedGraphRegistration registration(graph);
            // A value creation is not expected to answer, so a result that was never written
            // cannot pass for the 0 checked below.
            LRESULT answer = 99;
            object = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0, &answer);
            ASSERT_EQ(answer, 0);
        }
        // Without this check the tests could run against a real graph and their scripted events
        // would reach nobody.
        ASSERT_EQ(RecordOf(object).pGB, static_cast<IGraphBuilder*>(graph));
        // With no state to be had from the graph, what a test sees change comes from the event's
        // own rule and not from the graph's answer, which would overwrite play state and mark.
        graph->stateUnknown = true;
        // Events, calls and the redisplay request left by creation are wiped, so that the counts
        // in a test start from zero.
        graph->events.clear();
        graph->calls.Clear();
        object->header().redisplayRequest = 0;
    }
    void TearDown() override {
        // The object goes first: it still holds references to the graph, and the next line expects
        // the test's reference to be the last one.
        video.host.DestroyObject(object);
        enginetest::ReleaseLastReference(graph, "graph");
    }

    VideoRunData& r() { return RecordOf(object); }
    // The tag travels in lParam, where a graph delivers the instance value it was given along with
    // the window. SendMessage returns after the procedure has run, so a test can check the outcome
    // at once.
    void Notify(LPARAM tag) { SendMessageA(r().rvidHWnd, WM_GRAPHNOTIFY, 0, tag); }

    VideoHost video;
    ScriptedGraph* graph = nullptr;
    mfx::Instance* object = nullptr;
};

// With tag 0 the procedure goes on fetching until an event's rule ends the loop. Of the four
// queued, the first EC_COMPLETE sets the mark and the stopped state, the clock change passes
// through, EC_PAUSED stops the loop, and the second EC_COMPLETE stays queued.
TEST_F(ScriptedVideo, ArmedWithZeroOneMessageDrainsEventsUpToTheFirstThatStops) {
    r().rvidPosMark = POS_MARK_MOVING;
    r().rvidPlayState = PLAY_STATE_PLAYING;
    graph->QueueEvent(EC_COMPLETE);
    graph->QueueEvent(EC_CLOCK_CHANGED_CODE);
    graph->QueueEvent(EC_PAUSED);
    graph->QueueEvent(EC_COMPLETE);
    Notify(0);
    EXPECT_EQ(r().rvidPosMark, POS_MARK_AT_END);
    EXPECT_EQ(r().rvidPlayState, PLAY_STATE_STOPPED);
    EXPECT_EQ(graph->events.size(), 1u);  // left for the next message
    EXPECT_EQ(graph->calls.Count("GetEvent"), 3);
    // As many frees as fetches: the parameters of a fetched event are released whether or not its
    // rule ends the loop.
    EXPECT_EQ(graph->calls.Count("FreeEventParams"), 3);
    EXPECT_EQ(graph->calls.Count("SetWindowPosition"), 1);  // EC_PAUSED refits the video
    EXPECT_EQ(graph->calls.Count("put_Visible"), 0);
    EXPECT_EQ(object->header().redisplayRequest, 0);
}

// The same EC_COMPLETE that lets the loop go on under tag 0 ends it here after one event, so one
// of the two stays queued. The refresh asks for a redisplay even when the object is hidden, but
// does not show the video then.
TEST_F(ScriptedVideo, TaggedAfterASeekOneMessageHandlesOneEventAndRefreshes) {
    for (int16_t visible : {int16_t{1}, int16_t{0}}) {
        SCOPED_TRACE(visible);
        r().rvidVisible = visible;
        r().rvidPosMark = POS_MARK_MOVING;
        graph->events.clear();
        graph->calls.Clear();
        object->header().redisplayRequest = 0;
        graph->QueueEvent(EC_COMPLETE);
        graph->QueueEvent(EC_COMPLETE);
        Notify(GRAPHNOTIFY_AFTER_SEEK);
        EXPECT_EQ(r().rvidPosMark, POS_MARK_AT_END);
        EXPECT_EQ(graph->events.size(), 1u);
        // Hidden, then shown and fitted again only when the object is visible.
        EXPECT_EQ(graph->calls.Count("put_Visible"), visible ? 2 : 1);
        EXPECT_EQ(graph->visible, visible ? OATRUE : OAFALSE);
        EXPECT_EQ(graph->calls.Count("SetWindowPosition"), visible ? 1 : 0);
        EXPECT_EQ(object->header().redisplayRequest, 1);
    }
}

// Each row sends one event with an EC_COMPLETE behind it. One event left over proves that the loop
// stopped, and the unchanged mark that the second was not handled. For example "restart while
// paused" starts from state 1 and mark 2, expects Run followed by Pause, and ends with 1 and 2
// again, without a refresh.
TEST_F(ScriptedVideo, RulesThatStopTheLoop) {
    struct Case {
        const char* name;
        long code;
        LONG_PTR param1;
        LPARAM tag;
        // Plain numbers of the play state and position mark constants, in the order before, then
        // after; rows that keep both values show that the event must not touch them.
        int32_t playStateBefore, posMarkBefore;
        int32_t playStateAfter, posMarkAfter;
        bool refreshed;
        std::vector<std::string> control;  // Run/Pause calls
    } cases[] = {
        {"frame ready, cued", EC_VIDEOFRAMEREADY, 1, 0, 0, 2, 3, 2, false, {}},
        {"frame ready, not cued", EC_VIDEOFRAMEREADY, 0, 0, 0, 2, 0, 2, false, {}},
        {"frame ready, other parameter", EC_VIDEOFRAMEREADY, 2, 0, 0, 2, 0, 2, false, {}},
        {"segment started, cued", EC_SEGMENT_STARTED, 1, GRAPHNOTIFY_AFTER_SEEK, 2, 2, 3, 2, false,
         {}},
        {"opening at the start", EC_OPENING_FILE, 0, GRAPHNOTIFY_AFTER_SEEK, 3, 5, 3, 5, false, {}},
        {"buffering at the start", EC_BUFFERING_DATA, 0, GRAPHNOTIFY_AFTER_SEEK, 3, 5, 3, 5, false,
         {}},
        {"opening while moving", EC_OPENING_FILE, 0, GRAPHNOTIFY_AFTER_SEEK, 2, 2, 2, 2, true, {}},
        {"repaint", EC_REPAINT, 0, 0, 2, 2, 2, 2, true, {}},
        {"display changed", EC_DISPLAY_CHANGED, 0, 0, 2, 2, 2, 2, true, {}},
        {"video size changed", EC_VIDEO_SIZE_CHANGED, 0, 0, 2, 2, 2, 2, true, {}},
        {"restart while playing", EC_NEED_RESTART, 0, GRAPHNOTIFY_AFTER_SEEK, 2, 2, 2, 2, false,
         {"Run"}},
        {"restart while paused", EC_NEED_RESTART, 0, 0, 1, 2, 1, 2, false, {"Run", "Pause"}},
        {"restart while stopped", EC_NEED_RESTART, 0, 0, 0, 5, 0, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r().rvidPlayState = c.playStateBefore;
        r().rvidPosMark = c.posMarkBefore;
        graph->events.clear();
        graph->calls.Clear();
        object->header().redisplayRequest = 0;
        graph->QueueEvent(c.code, c.param1);
        graph->QueueEvent(EC_COMPLETE);  // would be handled if the loop went on
        Notify(c.tag);
        EXPECT_EQ(r().rvidPlayState, c.playStateAfter);
        EXPECT_EQ(r().rvidPosMark, c.posMarkAfter);
        EXPECT_EQ(graph->events.size(), 1u);
        // A refresh is recognised by its put_Visible calls, and must come together with the
        // redisplay request checked next.
        EXPECT_EQ(graph->calls.Count("put_Visible") > 0, c.refreshed);
        EXPECT_EQ(object->header().redisplayRequest, c.refreshed ? 1 : 0);
        // Compares the sequence as well as the number of calls: a paused graph has to be run
        // before it is paused again.
        EXPECT_EQ(graph->calls.Only({"Run", "Pause"}), c.control);
    }
}

TEST_F(ScriptedVideo, EachEventTakesTheStateTheGraphAnswers) {
    struct Case {
        std::optional<OAFilterState> answer;
        int32_t playState, posMark;
    } cases[] = {
        {State_Stopped, PLAY_STATE_STOPPED, POS_MARK_AT_START},
        {State_Paused, PLAY_STATE_PAUSED, POS_MARK_MOVING},
        {State_Running, PLAY_STATE_PLAYING, POS_MARK_MOVING},
        {std::nullopt, PLAY_STATE_CUED, POS_MARK_AT_END},  // no answer: nothing changes
    };
    for (const Case& c : cases) {
        // An empty answer makes the graph's state unknown; otherwise the graph reports the row's
        // state.
        graph->stateUnknown = !c.answer;
        graph->reportedState = c.answer;
        // None of the three answered rows expects these starting values, so a state that was not
        // taken over shows up, while the row without an answer must keep them.
        r().rvidPlayState = PLAY_STATE_CUED;
        r().rvidPosMark = POS_MARK_AT_END;
        graph->QueueEvent(EC_CLOCK_CHANGED_CODE);
        Notify(0);
        EXPECT_EQ(r().rvidPlayState, c.playState);
        EXPECT_EQ(r().rvidPosMark, c.posMark);
        // Taking over the state does not end the loop; it goes on until the queue is empty.
        EXPECT_TRUE(graph->events.empty());
    }
}

// The queued EC_COMPLETE would set the mark to the end and, with this tag, cause a refresh. Since
// the fetch fails, neither happens, and there are no parameters to free.
TEST_F(ScriptedVideo, AFailingFetchEndsTheLoopQuietly) {
    r().rvidPosMark = POS_MARK_MOVING;
    graph->results["GetEvent"] = E_FAIL;
    graph->QueueEvent(EC_COMPLETE);
    Notify(GRAPHNOTIFY_AFTER_SEEK);
    EXPECT_EQ(r().rvidPosMark, POS_MARK_MOVING);
    EXPECT_EQ(graph->calls.Count("FreeEventParams"), 0);
    EXPECT_EQ(object->header().redisplayRequest, 0);
}

TEST_F(ScriptedVideo, PaintingWaitsForTheNextSuccessfulCreationAfterAFailedOne) {
    // First shows that painting works for this object, so that the silence after the failed
    // creation means something.
    SendMessageA(r().rvidHWnd, WM_PAINT, 0, 0);
    EXPECT_EQ(object->header().redisplayRequest, 1);
    EXPECT_EQ(graph->visible, OATRUE);

    // A creation whose graph cannot be built turns the paint handling off for every object.
    ScriptedGraph* broken = ScriptedGraph::Create();
    // The graph itself can be had but not its media control interface, so creation fails part of
    // the way through and has to give back what it already took.
    broken->refused.push_back(IID_IMediaControl);
    mfx::Instance* failed = nullptr;
    {
        ScriptedGraphRegistration registration(broken);
        LRESULT answer = 99;
        failed = video.Create(MakeEditData(160, 120, 0, VIDEO), 200, 0, &answer);
        EXPECT_EQ(answer, -1);
    }
    EXPECT_EQ(RecordOf(failed).rvidLastError, 4);
    EXPECT_EQ(RecordOf(failed).pGB, nullptr);
    EXPECT_FALSE(videohost::IsShown(RecordOf(failed).rvidHWnd));
    // The failed object still exists here, so this checks that the failure itself dropped the
    // graph, without waiting for destruction.
    enginetest::ReleaseLastReference(broken, "failed graph");

    object->header().redisplayRequest = 0;
    graph->calls.Clear();
    // Sent to the first, intact object: the switch is shared between objects and not kept in the
    // record of the one that failed.
    SendMessageA(r().rvidHWnd, WM_PAINT, 0, 0);
    EXPECT_EQ(object->header().redisplayRequest, 0);
    EXPECT_EQ(graph->calls.Count("put_Visible"), 0);

    // An object without a file is enough, because success of the creation counts and not whether
    // it has media.
    video.Create(MakeEditData(10, 10, 0), 400, 0);  // succeeds: painting is back on
    SendMessageA(r().rvidHWnd, WM_NCPAINT, 1, 0);
    EXPECT_EQ(object->header().redisplayRequest, 1);
    EXPECT_EQ(graph->calls.Count("put_Visible"), 1);
}

// The table's registration only lets graph tools look at the graph: refused, the video plays.
TEST(ScriptedCreation, AGraphTheTableRefusesPlaysUnregisteredAndIsReleased) {
    VideoHost video;
    ScriptedGraph* graph = ScriptedGraph::Create();
    // Makes the registration in the table fail while the rest of the graph works as usual.
    graph->marshalFailure = E_FAIL;
    LRESULT answer = 99;
    mfx::Instance* object = nullptr;
    {
        ScriptedGraphRegistration registration(graph);
        object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0, &answer);
    }
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.rvidLastError, 0);
    EXPECT_NE(r.pMC, nullptr);
    // A zero cookie records that there is no table entry to revoke later.
    EXPECT_EQ(r.rvidRotCookie, 0u);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(graph->state, State_Running);
    EXPECT_TRUE(videohost::RegisteredGraphs().empty());
    EXPECT_EQ(video.host.CountCalls(mfx::CallbackKind::Pause, object->record), 1);
    EXPECT_EQ(video.host.CountCalls(mfx::CallbackKind::Continue, object->record), 2);
    video.host.DestroyObject(object);
    EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
}

TEST(ScriptedCreation, FrameModeSelectsFramesWhereTheGraphHasThem) {
    VideoHost video;
    ScriptedGraph* graph = ScriptedGraph::Create();
    mfx::Instance* object = nullptr;
    {
        ScriptedGraphRegistration registration(graph);
        object = video.Create(MakeEditData(160, 120, VOPT_FRAME_MODE, VIDEO), 0, 0);
    }
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(r.rvidLastError, 0);
    // The frame count and the length describe the same clip: 50 frames in 2000 ms, or 40 ms a
    // frame.
    EXPECT_EQ(r.rvidTotalFrames, 50);
    EXPECT_EQ(r.rvidTotalTime, 2000);
    // Paused on the first frame by the stop; the notifications tagged for refreshing.
    EXPECT_EQ(graph->state, State_Paused);
    EXPECT_EQ(graph->notifyInstance, GRAPHNOTIFY_AFTER_SEEK);
    EXPECT_EQ(graph->visible, OATRUE);
    video.host.DestroyObject(object);
    EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
}

}  // namespace
