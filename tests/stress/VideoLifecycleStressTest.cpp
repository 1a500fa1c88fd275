// Many video objects, one after another, in one running host: created with a real clip, played,
// stopped, given new files, destroyed, on the media graph and, in the prefix kind like a stock
// Windows, on Media Foundation and moving between the two. Afterwards nothing of them is left: no
// window, no window-system object, no graph in the Running Object Table, no reference on a scripted
// graph, handles and heap blocks no more than the platform's own share, and, without media, the
// process's private memory where it was after the warm-up.
#include <gtest/gtest.h>

#include <dshow.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "CaseWatchdog.h"
#include "ResourceFigures.h"
#include "ScriptedGraph.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "mediafoundation/MfPlayer.h"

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

// Each step that lets media go (a new file, a destruction) or opens it may take seconds under load;
// one that never answers ends the program with every thread's stack, naming the life and the step.
constexpr DWORD STEP_DEADLINE_MS = 20000;

// A kind of life: created on files[0] (on files[1] every other life when bothWays), played, stopped,
// and every newFileEvery-th life given the other file and played again, then destroyed. byPlayer
// says which files Media Foundation plays; the others are a graph's.
struct Lives {
    const char* name;
    std::string files[2];
    bool byPlayer[2];
    int newFileEvery;
    bool bothWays;
};

// How many times a life opened each of its files.
struct Openings {
    int of[2] = {0, 0};
    int Total() const { return of[0] + of[1]; }
};

void ExpectEngine(const VideoRunData& r, bool byPlayer, const std::string& file, int cycle) {
    EXPECT_EQ(r.pMF != nullptr, byPlayer) << file << " in cycle " << cycle;
    EXPECT_EQ(r.pGB != nullptr, !byPlayer) << file << " in cycle " << cycle;
}

void OneLife(VideoHost& video, mfxtest::CaseWatchdog& watchdog, const Lives& lives, int cycle, Openings& opened) {
    const int first = lives.bothWays ? cycle % 2 : 0;
    const int second = lives.bothWays ? 1 - first : 1;
    const std::string life = std::string(lives.name) + " cycle " + std::to_string(cycle);
    const uint16_t options = (cycle % 2) ? VOPT_PLAY_AT_START : 0;
    LRESULT answer = 1;
    watchdog.Start(life + ": creation on " + lives.files[first], STEP_DEADLINE_MS);
    mfx::Instance* object = video.Create(MakeEditData(160, 120, options, lives.files[first]), cycle % 40, 10, &answer);
    watchdog.Done();
    EXPECT_EQ(answer, 0) << life;
    VideoRunData& r = RecordOf(object);
    ExpectEngine(r, lives.byPlayer[first], lives.files[first], cycle);
    ++opened.of[first];
    // The count sees the object's windows while it lives, so a zero after it is worth something.
    EXPECT_GT(videohost::CountChildWindows(video.host.frameWindow()), 0);
    video.host.CallAction(*object, ACT_PLAY);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING) << life;
    video.host.Turn();
    video.host.CallAction(*object, ACT_STOP);
    if (cycle % lives.newFileEvery == 0) {
        watchdog.Start(life + ": new file " + lives.files[second], STEP_DEADLINE_MS);
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(lives.files[second].c_str()));
        watchdog.Done();
        EXPECT_EQ(r.rvidLastError, 0) << life;
        ExpectEngine(r, lives.byPlayer[second], lives.files[second], cycle);
        ++opened.of[second];
        video.host.CallAction(*object, ACT_PLAY);
        video.host.Turn();
    }
    watchdog.Start(life + ": destruction", STEP_DEADLINE_MS);
    video.host.DestroyObject(object);
    watchdog.Done();
    video.host.calls.clear();  // the test host's own log, not the library's memory
}

// What the platform's media services keep of a graph of their own, built on a file, played, stopped
// and released with no object around it: Wine keeps some 350 KB of heap blocks of each clip, and
// some seventy handles of each build, also of one that renders nothing.
constexpr int SHARE_WARM_UP_GRAPHS = 4;

struct PlatformShare {
    double heapBytes = 0;
    double handles = 0;
};

PlatformShare PlatformShareOfAGraph(mfx::HostRuntime& host, const std::string& clip, int graphs) {
    WCHAR file[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, clip.c_str(), -1, file, MAX_PATH);
    auto graphLife = [&] {
        IGraphBuilder* graph = nullptr;
        if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    reinterpret_cast<void**>(&graph))))
            return false;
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
        return true;
    };
    // Wine's media services keep small blocks from the lives before (blocks of 128 and 40 bytes, a
    // few hundred after a run of lives) and let them go during the next graphs: counted, that would
    // make a graph's share look some kilobytes smaller than the lives' own.
    for (int i = 0; i < SHARE_WARM_UP_GRAPHS; ++i)
        if (!graphLife()) return {};
    stress::Drain(host);
    const stress::ResourceFigures before = stress::ResourceFigures::Take(nullptr);
    for (int i = 0; i < graphs; ++i)
        if (!graphLife()) return {};
    stress::Drain(host);
    const stress::ResourceFigures after = stress::ResourceFigures::Take(nullptr);
    PlatformShare share;
    if (after.heapBytes > before.heapBytes) share.heapBytes = double(after.heapBytes - before.heapBytes) / graphs;
    if (after.handles > before.handles) share.handles = double(after.handles - before.handles) / graphs;
    return share;
}

// What the Media Foundation player keeps of a life with no object around it, moved as a life moves
// it: opened, cued (as creation does), played for a turn, cued back and destroyed. Under Wine 8 every
// seek of a source reader leaves some of the work queue's async results behind (144-byte blocks of
// rtworkq.dll, 1 to 2 KB a seek), and a file with sound some handles; the player's own test bounds
// what it keeps a round. A life of the object may keep no more than its player and its failed graph
// build.
PlatformShare PlayerShareOfASession(mfx::HostRuntime& host, const std::string& clip, int sessions) {
    const std::wstring path(clip.begin(), clip.end());
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    auto session = [&] {
        std::unique_ptr<MfPlayer> player;
        if (FAILED(MfPlayer::Open(path.c_str(), window, WM_APP, &player))) return false;
        player->Cue(0);
        player->Play();
        host.Turn();
        player->Cue(0);
        player.reset();
        stress::Drain(host);
        return true;
    };
    session();  // the first loads what every later one shares
    const stress::ResourceFigures before = stress::ResourceFigures::Take(nullptr);
    int opened = 0;
    for (int i = 0; i < sessions; ++i) opened += session();
    const stress::ResourceFigures after = stress::ResourceFigures::Take(nullptr);
    DestroyWindow(window);
    EXPECT_EQ(opened, sessions) << clip;
    PlatformShare share;
    if (opened == 0) return share;
    if (after.heapBytes > before.heapBytes) share.heapBytes = double(after.heapBytes - before.heapBytes) / opened;
    if (after.handles > before.handles) share.handles = double(after.handles - before.handles) / opened;
    return share;
}

int ThreadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

// A destroyed player lets go of threads still finishing (each ends on its own once its read is
// done, which a loaded machine can make later than the destruction's wait): the figures are taken
// once the count of threads has held for half a second, or after 10 s.
void SettleThreads(mfx::HostRuntime& host) {
    const DWORD start = GetTickCount();
    int count = ThreadCount();
    DWORD heldSince = GetTickCount();
    while (GetTickCount() - heldSince < 500 && GetTickCount() - start < 10000) {
        stress::Drain(host);
        Sleep(40);
        const int now = ThreadCount();
        if (now != count) {
            count = now;
            heldSince = GetTickCount();
        }
    }
    std::printf("[ figures ] %d threads, held from %lu ms after the last life\n", count,
                static_cast<unsigned long>(heldSince - start));
}

void LivesLeaveNothingBehind(const Lives& lives) {
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    mfxtest::CaseWatchdog watchdog;
    Openings warmUp;
    // The first openings load the media services' plug-ins and fill their caches.
    for (int cycle = 0; cycle < 20 && !testing::Test::HasFatalFailure(); ++cycle) OneLife(video, watchdog, lives, cycle, warmUp);
    SettleThreads(video.host);
    const stress::ResourceFigures before = stress::ResourceFigures::Take(video.host.frameWindow());

    // A real opening costs about half a second under Wine: the run is bounded by time, and says how far it got.
    stress::CycleBudget budget{300, 25000, 40};
    int cycles = 0;
    Openings opened;
    for (; budget.More(cycles) && !testing::Test::HasFatalFailure(); ++cycles)
        OneLife(video, watchdog, lives, cycles, opened);
    SettleThreads(video.host);
    const stress::ResourceFigures after = stress::ResourceFigures::Take(video.host.frameWindow());
    std::printf("[ figures ] %s: video objects created, played, stopped and destroyed: %d in %lu ms, files "
                "opened: %s %d, %s %d\n",
                lives.name, cycles, static_cast<unsigned long>(GetTickCount() - budget.start),
                lives.files[0].c_str(), opened.of[0], lives.files[1].c_str(), opened.of[1]);
    stress::ExpectSameCounts(before, after, cycles);

    // Every opening builds a graph first (one that renders nothing before the player opens a file);
    // the player's openings add Wine's share of a session.
    double wineHeap = 0, graphHandles = 0, sessionHandles = 0;
    int sessions = 0;
    for (int f = 0; f < 2; ++f) {
        if (opened.of[f] == 0) continue;
        const PlatformShare share = PlatformShareOfAGraph(video.host, lives.files[f], 8);
        std::printf("[ figures ] the platform's own graphs on %s keep %.0f heap bytes and %.1f handles each\n",
                    lives.files[f].c_str(), share.heapBytes, share.handles);
        wineHeap += share.heapBytes * opened.of[f];
        graphHandles = std::max(graphHandles, std::ceil(share.handles));
        if (!lives.byPlayer[f]) continue;
        const PlatformShare player = PlayerShareOfASession(video.host, lives.files[f], 8);
        std::printf("[ figures ] the player alone on %s keeps %.0f heap bytes and %.1f handles a session\n",
                    lives.files[f].c_str(), player.heapBytes, player.handles);
        wineHeap += player.heapBytes * opened.of[f];
        sessionHandles += player.handles * opened.of[f];
        sessions += opened.of[f];
    }
    const double wineHandles = graphHandles * opened.Total() + std::ceil(sessionHandles);
    const long long kept = static_cast<long long>(after.heapBytes) - static_cast<long long>(before.heapBytes);
    const long long handles = static_cast<long long>(after.handles) - static_cast<long long>(before.handles);
    std::printf("[ figures ] heap bytes kept: %lld over %d openings (%d sessions); the platform's and the player's share %.0f; beyond it: "
                "%.0f; handles kept %lld (their share %.0f)\n",
                kept, opened.Total(), sessions, wineHeap, kept - wineHeap, handles, wineHandles);
    // Committed memory is only printed: Wine's native media threads keep allocator arenas that come
    // and go by the megabyte. The heap blocks in use are exact: the object may keep no more of a life
    // than the platform's graphs and the player alone keep of what it opened, within a kilobyte an
    // opening (each share is measured on eight openings, and its few hundred bytes of error count
    // once for every opening here, 150 on a quiet machine). Handles: Wine's registry keys of every
    // graph build, the player's of every session, 16, and half a handle a life for the shares' own
    // error (a handle or so in 70 an opening): one handle left by each life shows from 33 lives on,
    // which even a loaded machine runs (40 at least).
    if (!stress::HeapChecking()) {
        EXPECT_LE(kept - wineHeap, 64 * 1024 + 1024.0 * opened.Total());
    }
    EXPECT_LE(handles, wineHandles + 16 + cycles / 2);
}

TEST(VideoLifecycleStress, CreatePlayStopNewFileDestroyLeavesNothingBehind) {
    const std::string second = SecondClip();
    LivesLeaveNothingBehind({"the silent clip", {CLIP, second}, {false, false}, 3, false});
    DeleteFileA(second.c_str());
}

// In the prefix kind like a stock Windows (the program's stock variant runs these alone): lives that
// move between a file the graph renders and one only Media Foundation plays, both ways, and lives
// on Media Foundation alone, one of their files with sound. The graph's file is silent: Wine's graph can hang releasing
// a clip with sound that has run, under load.
class VideoLifecycleStressOnBothEngines : public testing::TestWithParam<Lives> {};

TEST_P(VideoLifecycleStressOnBothEngines, LivesLeaveNothingBehind) { LivesLeaveNothingBehind(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Lives, VideoLifecycleStressOnBothEngines,
    testing::Values(Lives{"GraphAndMediaFoundation",
                          {mfxtest::MediaPath("rgb24_96x72.avi"), mfxtest::MediaPath("h264_only_320x240.mp4")},
                          {false, true}, 1, true},
                    Lives{"MediaFoundationOnly",
                          {mfxtest::MediaPath("h264_only_320x240.mp4"), mfxtest::MediaPath("h264_aac_320x180.m4v")},
                          {true, true}, 2, true}),
    [](const testing::TestParamInfo<Lives>& info) { return std::string(info.param.name); });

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
