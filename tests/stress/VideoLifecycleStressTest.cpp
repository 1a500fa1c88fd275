// Many video objects, one after another, in one running host: created with a real clip, played,
// stopped, given new files, destroyed. Afterwards nothing of them is left: no window, no window-
// system object, no graph in the Running Object Table, no reference on a scripted graph, and the
// process's private memory where it was after the warm-up.
#include <gtest/gtest.h>

#include <dshow.h>

#include <cstdio>
#include <string>

#include "ResourceFigures.h"
#include "ScriptedGraph.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

const std::string CLIP = mfxtest::MediaPath("video_only_320x240.avi");

// The silent clip under a second name in the temporary folder: a new file that is another file.
std::string SecondClip() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "stress-second-" + std::to_string(GetCurrentProcessId()) + ".avi";
    EXPECT_TRUE(CopyFileA(CLIP.c_str(), path.c_str(), FALSE));
    return path;
}

// Returns the number of graphs the life built.
int OneLife(VideoHost& video, const std::string& second, int cycle) {
    const uint16_t options = (cycle % 2) ? VOPT_PLAY_AT_START : 0;
    LRESULT answer = 1;
    mfx::Instance* object = video.Create(MakeEditData(160, 120, options, CLIP), cycle % 40, 10, &answer);
    EXPECT_EQ(answer, 0) << "cycle " << cycle;
    VideoRunData& r = RecordOf(object);
    EXPECT_NE(r.pGB, nullptr) << "cycle " << cycle;
    // The count sees the object's windows while it lives, so a zero after it is worth something.
    EXPECT_GT(videohost::CountChildWindows(video.host.frameWindow()), 0);
    int graphs = 1;
    video.host.CallAction(*object, ACT_PLAY);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING) << "cycle " << cycle;
    video.host.Turn();
    video.host.CallAction(*object, ACT_STOP);
    if (cycle % 3 == 0) {
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(second.c_str()));
        EXPECT_EQ(r.rvidLastError, 0) << "cycle " << cycle;
        ++graphs;
        video.host.CallAction(*object, ACT_PLAY);
        video.host.Turn();
    }
    video.host.DestroyObject(object);
    video.host.calls.clear();  // the test host's own log, not the library's memory
    return graphs;
}

// What the platform's media services keep of a graph of their own, built on the clip, played, stopped
// and released with no object around it: Wine keeps some 350 KB of heap blocks of each.
std::size_t PlatformHeapBytesPerGraph(mfx::HostRuntime& host, int graphs) {
    WCHAR file[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, CLIP.c_str(), -1, file, MAX_PATH);
    stress::Drain(host);
    const std::size_t before = mfx::HeapBusyBytes();
    for (int i = 0; i < graphs; ++i) {
        IGraphBuilder* graph = nullptr;
        if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    reinterpret_cast<void**>(&graph))))
            return 0;
        // Played and stopped before it goes, as the object's lives do: a graph released while its
        // parser still probes the file can leave Wine's media threads waiting on each other.
        if (SUCCEEDED(graph->RenderFile(file, nullptr))) {
            IMediaControl* control = nullptr;
            if (SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
                OAFilterState state = 0;
                control->Run();
                control->GetState(500, &state);
                host.Turn();
                control->Stop();
                control->Release();
            }
        }
        graph->Release();
    }
    stress::Drain(host);
    const std::size_t after = mfx::HeapBusyBytes();
    return after > before ? (after - before) / graphs : 0;
}


TEST(VideoLifecycleStress, CreatePlayStopNewFileDestroyLeavesNothingBehind) {
    const std::string second = SecondClip();
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    // The first graphs load the media services' plug-ins and fill their caches.
    for (int cycle = 0; cycle < 20; ++cycle) OneLife(video, second, cycle);
    stress::Drain(video.host);
    const stress::ResourceFigures before = stress::ResourceFigures::Take(video.host.frameWindow());

    // A real graph costs about half a second under Wine: the run is bounded by time, and says how far it got.
    stress::CycleBudget budget{300, 25000, 15};
    int cycles = 0, graphs = 0;
    for (; budget.More(cycles) && !testing::Test::HasFatalFailure(); ++cycles) graphs += OneLife(video, second, cycles);
    stress::Drain(video.host);
    const stress::ResourceFigures after = stress::ResourceFigures::Take(video.host.frameWindow());
    std::printf("[ figures ] video objects created, played, stopped and destroyed: %d in %lu ms, %d graphs "
                "built (a third of them given a new file)\n",
                cycles, static_cast<unsigned long>(GetTickCount() - budget.start), graphs);
    // Handles and committed memory are only printed: Wine's graph building leaves registry keys open,
    // some seventy a graph, and its native media threads keep allocator arenas that come and go by the
    // megabyte (the run through mfxrun bounds both against the platform's own figures). The heap
    // blocks in use are exact: the object may keep no more of a life than the platform keeps of the
    // graphs it built.
    stress::ExpectSameCounts(before, after, cycles);
    const std::size_t platform = PlatformHeapBytesPerGraph(video.host, 8);
    const long long kept = static_cast<long long>(after.heapBytes) - static_cast<long long>(before.heapBytes);
    const long long beyondPlatform = kept - static_cast<long long>(platform) * graphs;
    std::printf("[ figures ] heap bytes kept: %lld over %d graphs; the platform's own graphs keep %zu each; "
                "beyond them: %lld\n", kept, graphs, platform, beyondPlatform);
    // A kilobyte a graph: the platform's share is measured on eight graphs, and its few hundred
    // bytes of error a graph count once for every graph built here (150 on a quiet machine).
    if (!stress::HeapChecking()) {
        EXPECT_LE(beyondPlatform, 64 * 1024 + 1024LL * graphs);
    }
    DeleteFileA(second.c_str());
}

// Lives without media are cheap: the full count of them, window and all.
TEST(VideoLifecycleStress, ThreeHundredLivesWithoutMediaLeaveNothingBehind) {
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    auto life = [&](int cycle) {
        mfx::Instance* object = video.Create(MakeEditData(64, 48, cycle % 2 ? VOPT_HIDE_AT_START : 0), cycle, 0);
        ASSERT_NE(RecordOf(object).rvidHWnd, nullptr);
        video.host.Turn();
        video.host.Display(*object);
        video.host.DestroyObject(object);
        video.host.calls.clear();
    };
    for (int cycle = 0; cycle < 20; ++cycle) life(cycle);
    stress::Drain(video.host);
    const stress::ResourceFigures before = stress::ResourceFigures::Take(video.host.frameWindow());
    stress::CycleBudget budget{300, 30000, 300};
    int cycles = 0;
    for (; budget.More(cycles) && !testing::Test::HasFatalFailure(); ++cycles) life(cycles);
    stress::Drain(video.host);
    const stress::ResourceFigures after = stress::ResourceFigures::Take(video.host.frameWindow());
    std::printf("[ figures ] video objects without media created, shown and destroyed: %d in %lu ms\n",
                cycles, static_cast<unsigned long>(GetTickCount() - budget.start));
    stress::ExpectNothingGrew(before, after, cycles, 1u << 20);
}

// The scripted graph counts its references: every one the object takes, it gives back.
TEST(VideoLifecycleStress, EveryReferenceOnTheGraphIsGivenBack) {
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    stress::CycleBudget budget{300, 20000, 100};
    int cycles = 0, leaked = 0;
    stress::ResourceFigures before;
    for (; budget.More(cycles); ++cycles) {
        if (cycles == 20) {  // after the warm-up
            stress::Drain(video.host);
            before = stress::ResourceFigures::Take(video.host.frameWindow());
        }
        enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
        {
            enginetest::ScriptedGraphRegistration registration(graph);
            mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, CLIP), 0, 0);
            video.host.CallAction(*object, ACT_STOP);
            video.host.CallAction(*object, ACT_PLAY);
            video.host.Turn();
            video.host.DestroyObject(object);
        }
        video.host.calls.clear();
        if (!enginetest::ReleaseLastReference(graph, "graph")) ++leaked;
        if (leaked > 3) break;
    }
    std::printf("[ figures ] scripted graphs built, played and released: %d, references left on them: %d\n",
                cycles, leaked);
    EXPECT_EQ(leaked, 0);
    stress::Drain(video.host);
    stress::ExpectNothingGrew(before, stress::ResourceFigures::Take(video.host.frameWindow()), cycles - 20,
                              1u << 20);
}

}  // namespace
