// Paths of creation and of the new-file actions that only the real entry points reach: a placement
// that fails after the open, the border styles the player window really gets, a hidden clip played
// to its end, the cued graph of a creation without "Play video at start", and the file selector on
// a thread of the multithreaded apartment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "CaseWatchdog.h"
#include "ScriptedGraph.h"
#include "engine/GraphNotify.h"
#include "support/MediaDialogDriver.h"
#include "support/VideoHost.h"

namespace {

using enginetest::ScriptedGraph;
using enginetest::ScriptedGraphRegistration;
using mfx::CallbackKind;
using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

constexpr int ACTION_NEW_FILE = 6, ACTION_NEW_FILE_FROM_SELECTOR = 7;
constexpr int CONDITION_END_OF_VIDEO = 1;
constexpr DWORD STATE_WAIT_MS = 2000;

const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");

// The player window goes away while the graph is being measured, between the open and the
// placement: the placement's SetWindowPos then fails, as it would for any window that is gone.
void TakeTheWindowAwayWhenMeasured(ScriptedGraph* graph) {
    graph->onCall = [graph, done = false](const std::string& method) mutable {
        if (done || method != "GetDuration") return;
        done = true;
        DestroyWindow(reinterpret_cast<HWND>(graph->owner));
    };
}

// Paint handling is on for every player window only while no creation has failed since the last
// success: a paint of a shown window with video then asks the host for a display.
bool PaintingIsOn(mfx::Instance* witness) {
    witness->header().redisplayRequest = 0;
    SendMessageA(RecordOf(witness).rvidHWnd, WM_PAINT, 0, 0);
    return witness->header().redisplayRequest == 1;
}

TEST(PlacementFailure, CreationAnswers16AndLeavesThePlayerNotReady) {
    for (uint16_t options : {uint16_t{0}, uint16_t{VOPT_DEFAULT_SIZE}, uint16_t{VOPT_PLAY_AT_START}}) {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << options);
        VideoHost video;
        mfx::Instance* witness = video.Create(MakeEditData(64, 48, 0, VIDEO), 300, 0);
        ASSERT_TRUE(PaintingIsOn(witness));
        const std::size_t graphsBefore = videohost::RegisteredGraphs().size();

        ScriptedGraph* graph = ScriptedGraph::Create();
        TakeTheWindowAwayWhenMeasured(graph);
        video.host.calls.clear();
        LRESULT answer = 99;
        mfx::Instance* object = nullptr;
        {
            ScriptedGraphRegistration registration(graph);
            object = video.Create(MakeEditData(160, 120, options, VIDEO), 10, 10, &answer);
        }
        VideoRunData& r = RecordOf(object);
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(r.rvidLastError, 16);
        EXPECT_FALSE(PaintingIsOn(witness)) << "the player was marked ready";
        // The graph stays as the failure found it: built, registered, never run to play.
        EXPECT_EQ(r.pGB, static_cast<IGraphBuilder*>(graph));
        EXPECT_EQ(videohost::RegisteredGraphs().size(), graphsBefore + 1);
        EXPECT_EQ(graph->state, State_Paused) << "cued by the stop before the placement";
        EXPECT_EQ(object->header().redisplayRequest, 1);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 2);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Redraw, object->record), 0);

        video.host.DestroyObject(object);
        EXPECT_EQ(videohost::RegisteredGraphs().size(), graphsBefore);
        EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
        // The next creation that succeeds turns painting on again.
        video.Create(MakeEditData(10, 10, 0), 0, 200);
        EXPECT_TRUE(PaintingIsOn(witness));
    }
}

TEST(PlacementFailure, NewFileTakesTheFailureExitWithLastError0) {
    for (uint16_t options : {uint16_t{0}, uint16_t{VOPT_PLAY_AT_START}}) {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << options);
        VideoHost video;
        mfx::Instance* object = video.Create(MakeEditData(160, 120, options, VIDEO), 10, 10);
        VideoRunData& r = RecordOf(object);
        const int32_t before = r.rvidPlayState;
        ScriptedGraph* graph = ScriptedGraph::Create();
        TakeTheWindowAwayWhenMeasured(graph);
        video.host.calls.clear();
        object->header().redisplayRequest = 0;
        {
            ScriptedGraphRegistration registration(graph);
            video.host.CallAction(*object, ACTION_NEW_FILE, reinterpret_cast<LPARAM>(VIDEO.c_str()));
        }
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_EQ(r.rvidPlayState, before) << "the saved state comes back";
        EXPECT_EQ(r.pGB, static_cast<IGraphBuilder*>(graph));
        EXPECT_EQ(graph->calls.Count("Run"), 0) << "neither played nor cued after the failure";
        EXPECT_EQ(object->header().redisplayRequest, 1);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 1);
        video.host.DestroyObject(object);
        EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
    }
}

TEST(BorderStyles, TheRealPlayerWindowHasExactlyTheChosenEdges) {
    constexpr LONG EDGES = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const struct {
        uint16_t options;
        LONG edges;
    } cases[] = {
        {0, WS_EX_CONTROLPARENT},
        {VOPT_BORDER_STATIC, WS_EX_CONTROLPARENT | WS_EX_STATICEDGE},
        {VOPT_BORDER_CLIENT, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE},
        {VOPT_BORDER_DIALOG, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME},
        {VOPT_BORDER_STATIC | VOPT_BORDER_DIALOG, WS_EX_CONTROLPARENT | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME},
        {VOPT_BORDER_STATIC | VOPT_BORDER_CLIENT | VOPT_BORDER_DIALOG, EDGES},
        {VOPT_BORDER_CLIENT | VOPT_PLAY_AT_START | VOPT_KEEP_ASPECT, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE},
    };
    VideoHost video;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << c.options);
        for (const std::string& file : {std::string(), VIDEO}) {
            mfx::Instance* object = video.Create(MakeEditData(160, 120, c.options, file), 0, 0);
            HWND window = RecordOf(object).rvidHWnd;
            ASSERT_TRUE(IsWindow(window));
            EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & EDGES, c.edges) << file;
            EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CHILD | WS_CAPTION | WS_THICKFRAME), WS_CHILD);
            video.host.DestroyObject(object);
        }
    }
}

// The tags of the graph notifications that reach a player window, seen before its procedure runs.
class NotificationSpy {
public:
    explicit NotificationSpy(HWND window) : window_(window) {
        spy_ = this;
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
    ~NotificationSpy() {
        if (IsWindow(window_)) SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        spy_ = nullptr;
    }
    const std::vector<LPARAM>& tags() const { return tags_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_GRAPHNOTIFY) spy_->tags_.push_back(lParam);
        return CallWindowProcA(spy_->original_, window, message, wParam, lParam);
    }
    static inline NotificationSpy* spy_ = nullptr;
    HWND window_;
    WNDPROC original_ = nullptr;
    std::vector<LPARAM> tags_;
};

// Hidden at start, the notifications keep the plain tag the open armed them with; shown, creation
// re-arms them with the after-seek tag. Either way the clip's end arrives and is raised.
TEST(RealClipToItsEnd, GraphEventsArriveWithTheTagCreationArmed) {
    const struct {
        const char* what;
        uint16_t options;
        LPARAM tag;
    } cases[] = {
        {"hidden", VOPT_HIDE_AT_START | VOPT_PLAY_AT_START, 0},
        {"shown", VOPT_PLAY_AT_START, GRAPHNOTIFY_AFTER_SEEK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VideoHost video;
        mfx::Instance* object = video.Create(MakeEditData(160, 120, c.options, VIDEO), 0, 0);
        VideoRunData& r = RecordOf(object);
        ASSERT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
        EXPECT_EQ(videohost::IsShown(r.rvidHWnd), c.tag != 0);
        NotificationSpy spy(r.rvidHWnd);
        video.host.calls.clear();
        // The clip lasts 2 s; the host's turns go on until its end is raised, or 20 s.
        const DWORD start = GetTickCount();
        std::vector<LPARAM> raised;
        while (GetTickCount() - start < 20000) {
            video.host.Turn();
            raised = videohost::RaisedConditions(video.host, object->record);
            if (std::find(raised.begin(), raised.end(), CONDITION_END_OF_VIDEO) != raised.end()) break;
            Sleep(20);
        }
        EXPECT_NE(std::find(raised.begin(), raised.end(), CONDITION_END_OF_VIDEO), raised.end())
            << "the end was never raised";
        EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_END);
        ASSERT_FALSE(spy.tags().empty()) << "no graph event reached the player window";
        if (c.tag == 0) {
            for (LPARAM tag : spy.tags()) EXPECT_EQ(tag, 0);
        } else {
            // Events of the cueing before the re-arm may still wait in the queue with the plain
            // tag; the end comes after it.
            EXPECT_EQ(spy.tags().back(), c.tag);
        }
        std::printf("[ events   ] %s: %zu notifications, end raised after %lu ms\n", c.what,
                    spy.tags().size(), static_cast<unsigned long>(GetTickCount() - start));
        video.host.DestroyObject(object);
    }
}

TEST(CreationWithoutPlayAtStart, LeavesTheRealGraphPausedAtTheStart) {
    for (uint16_t options : {uint16_t{0}, uint16_t{VOPT_HIDE_AT_START}, uint16_t{VOPT_DEFAULT_SIZE}}) {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << options);
        VideoHost video;
        mfx::Instance* object = video.Create(MakeEditData(160, 120, options, VIDEO), 0, 0);
        VideoRunData& r = RecordOf(object);
        ASSERT_NE(r.pMC, nullptr);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);
        EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_START);
        OAFilterState state = -1;
        EXPECT_EQ(r.pMC->GetState(STATE_WAIT_MS, &state), S_OK);
        EXPECT_EQ(state, State_Paused);
        // Still there after a while of the host's turns: paused, not running from 0. (The cueing's
        // own events then tell the record that the graph is paused.)
        for (int turn = 0; turn < 10; ++turn) {
            video.host.Turn();
            Sleep(30);
        }
        REFTIME position = -1.0;
        ASSERT_NE(r.pMP, nullptr);
        EXPECT_EQ(r.pMP->get_CurrentPosition(&position), S_OK);
        EXPECT_EQ(position, 0.0);
        EXPECT_EQ(r.pMC->GetState(STATE_WAIT_MS, &state), S_OK);
        EXPECT_EQ(state, State_Paused);
        video.host.DestroyObject(object);
    }
}

// A host whose thread joined the multithreaded apartment before loading the library: the library
// cannot make it a single-threaded one, and the file dialog runs in the apartment it finds. The
// action must either open the chosen file or answer as for a cancelled dialog, and never hang.
TEST(SelectorInTheMultithreadedApartment, OpensTheFileOrAnswersAsCancelled) {
    mfxtest::CaseWatchdog watchdog;
    watchdog.Start("New file from selector in the multithreaded apartment", 60000);
    int16_t lastError = 99;
    bool dialogFound = false, forcedClosed = false, graph = false;
    HRESULT apartment = E_FAIL;
    std::thread host([&] {
        apartment = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            VideoHost video;
            mfx::Instance* object = video.Create(MakeEditData(160, 120, 0), 0, 0);
            SetCurrentDirectoryA("C:\\");  // the first dialog lists the current drive's root
            {
                videohost::MediaDialogDriver driver(VIDEO);
                video.host.CallAction(*object, ACTION_NEW_FILE_FROM_SELECTOR);
                driver.Wait();
                dialogFound = driver.found();
                forcedClosed = driver.forcedClosed();
            }
            lastError = RecordOf(object).rvidLastError;
            graph = RecordOf(object).pMC != nullptr;
            video.host.DestroyObject(object);
        }
        if (SUCCEEDED(apartment)) CoUninitialize();
    });
    host.join();
    watchdog.Done();
    ASSERT_EQ(apartment, S_OK);
    std::printf("[ selector ] dialog %s, last error %d, graph %s\n", dialogFound ? "shown" : "not shown",
                lastError, graph ? "built" : "none");
    if (lastError == 0) {
        EXPECT_TRUE(dialogFound);
        EXPECT_TRUE(graph);
    } else {
        EXPECT_EQ(lastError, 1) << "neither opened nor answered as cancelled";
        EXPECT_FALSE(graph);
    }
    EXPECT_FALSE(forcedClosed) << "the dialog stayed up until the driver's deadline";
}

}  // namespace
