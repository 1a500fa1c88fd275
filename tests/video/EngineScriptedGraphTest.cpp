// Graph building and teardown against a scripted graph manager: every failing step, the wiring to
// the player window, the codec search and the Running Object Table.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProcessFigures.h"
#include "TestPaths.h"
#include "RunningObjectTableStandIn.h"
#include "ScriptedGraphFixture.h"
#include "engine/GraphNotify.h"
#include "engine/MediaGraph.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"

using namespace enginetest;

namespace {

// Counts the non-null pointers among the eight interface fields of the graph. The three codec
// pointers are not part of the count, so it tells how far a build got: 1 is the graph manager
// alone, 8 a build that obtained all its interfaces.
int HeldInterfaces(const VideoRunData& rd) {
    const void* fields[] = {rd.pGB, rd.pMC, rd.pME, rd.pMS, rd.pMP, rd.pVW, rd.pBV, rd.pBA};
    return static_cast<int>(std::count_if(std::begin(fields), std::end(fields), [](const void* p) { return p; }));
}

// Adds to the eight interfaces what else a record can own: the three codec pointers and the
// registration, where a cookie of 0 means not registered.
bool NothingHeld(const VideoRunData& rd) {
    return HeldInterfaces(rd) == 0 && !rd.pIndeoOptions && !rd.pIndioKeyText && !rd.pDivx && rd.rvidRotCookie == 0;
}

// Asks the table itself, by the name made from the graph's address, and not the record's cookie. A
// cleared cookie whose entry is still in the table is noticed this way.
bool InRunningObjectTable(const void* graph) {
    auto names = mfx::RegisteredGraphs();
    return std::find(names.begin(), names.end(), GraphRunningObjectName(graph)) != names.end();
}

// Stands for a failure of a step whose own code has no special meaning to the build: the rows that
// use it expect it back unchanged.
constexpr HRESULT SCRIPTED_FAILURE = static_cast<HRESULT>(0x80040209);  // VFW_E_NOT_CONNECTED

struct FailureRow {
    const char* name;
    // Runs before the build starts and prepares the scripted graph to fail at one step.
    std::function<void(ScriptedGraph&)> script;
    // May differ from the code of the failing step: a refused RenderFile and a failed EnumFilters
    // both come back as OPEN_GRAPH_NOT_RENDERED.
    HRESULT result;  // of the build
    int heldInterfaces;  // of the eight graph interfaces, before CloseMedia
    // True as soon as GetVideoSize was asked, even if that call is the one that fails.
    bool videoWindowSized;
};

class OpenGraphFailure : public ScriptedGraphFixture, public ::testing::WithParamInterface<FailureRow> {};

// A failed build leaves what it had obtained in the record, and CloseMedia has to cope with each
// such partial state. The codec answers all three interfaces, so the rows that fail after the
// codec search also have codec pointers to give back.
TEST_P(OpenGraphFailure, ReturnsItsCodeAndCloseMediaReleasesEverything) {
    const FailureRow& row = GetParam();
    row.script(*graph);
    AddCodec(true, true, true);

    EXPECT_EQ(OpenScripted(), row.result);
    EXPECT_EQ(HeldInterfaces(record()), row.heldInterfaces);
    EXPECT_EQ(graph->calls.Count("GetVideoSize") > 0, row.videoWindowSized);
    EXPECT_EQ(record().rvidRotCookie, 0u);
    EXPECT_FALSE(InRunningObjectTable(graph));

    EXPECT_EQ(CloseMedia(record()), 0);
    EXPECT_TRUE(NothingHeld(record()));
    EXPECT_EQ(record().rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(record().rvidPosMark, POS_MARK_NO_MEDIA);
    // References are counted at teardown.
}

// The lambda keeps a reference to the GUID, not a copy, and runs long after this function has
// returned. That works for the IID constants, which live as long as the program; a temporary GUID
// would dangle.
FailureRow Refusing(const char* name, const GUID& iid, int held) {
    return {name, [&iid](ScriptedGraph& g) { g.refused.push_back(iid); }, E_NOINTERFACE, held, false};
}

// A result of 0 means that the build hands back the step's own code, so a row made here cannot
// expect S_OK. The method name is the key under which the scripted graph looks up its answer.
FailureRow Failing(const char* name, const char* method, HRESULT failure, int held, bool sized,
                   HRESULT result = 0) {
    return {name, [method, failure](ScriptedGraph& g) { g.results[method] = failure; }, result ? result : failure,
            held, sized};
}

// The rows follow the order of the build, which explains the held counts: with IMediaControl
// refused the graph manager is alone (1), with IBasicAudio refused seven are held, and from
// SetNotifyWindow on all eight are. A step inserted or moved in the build shifts these numbers.
// EnumFilters still expects no sizing because the codec search comes before GetVideoSize.
INSTANTIATE_TEST_SUITE_P(
    EachStep, OpenGraphFailure,
    ::testing::Values(Failing("RenderFile", "RenderFile", VFW_E_CANNOT_RENDER, 1, false, OPEN_GRAPH_NOT_RENDERED),
                      Refusing("MediaControl", IID_IMediaControl, 1), Refusing("MediaEventEx", IID_IMediaEventEx, 2),
                      Refusing("MediaSeeking", IID_IMediaSeeking, 3), Refusing("MediaPosition", IID_IMediaPosition, 4),
                      Refusing("VideoWindow", IID_IVideoWindow, 5), Refusing("BasicVideo", IID_IBasicVideo, 6),
                      Refusing("BasicAudio", IID_IBasicAudio, 7),
                      Failing("SetNotifyWindow", "SetNotifyWindow", E_UNEXPECTED, 8, false),
                      Failing("PutOwner", "put_Owner", SCRIPTED_FAILURE, 8, false),
                      Failing("PutWindowStyle", "put_WindowStyle", SCRIPTED_FAILURE, 8, false),
                      Failing("PutMessageDrain", "put_MessageDrain", SCRIPTED_FAILURE, 8, false),
                      Failing("EnumFilters", "EnumFilters", E_OUTOFMEMORY, 8, false, OPEN_GRAPH_NOT_RENDERED),
                      Failing("GetVideoSize", "GetVideoSize", SCRIPTED_FAILURE, 8, true),
                      Failing("SetWindowForeground", "SetWindowForeground", SCRIPTED_FAILURE, 8, true)),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

using OpenGraphTest = ScriptedGraphFixture;

TEST_F(OpenGraphTest, GraphManagerThatCannotBeCreatedAnswersItsCode) {
    Reregister(REGDB_E_CLASSNOTREG);
    EXPECT_EQ(OpenScripted(), REGDB_E_CLASSNOTREG);
    EXPECT_TRUE(NothingHeld(record()));
    // The scripted graph logs the calls it gets; an empty log shows that the build gave up before
    // it had any graph to talk to.
    EXPECT_EQ(graph->calls.entries.size(), 0u);
}

TEST_F(OpenGraphTest, UnconvertibleFileNameFailsBeforeAnyGraph) {
    std::fill(std::begin(record().rvidFileName), std::end(record().rvidFileName), 'a');  // no terminator
    HRESULT result = OpenGraph(record());
    // Any failure code will do here. What matters is that the build stops before it has obtained
    // something that would need releasing.
    EXPECT_LT(result, 0);
    EXPECT_TRUE(NothingHeld(record()));
    EXPECT_EQ(graph->calls.Count("RenderFile"), 0);
}

// The registration only lets graph tools look at the graph: whichever of its steps fails, the build
// is complete and answers S_OK, nothing is registered or revoked later, and the table and the
// moniker it was given are released.
TEST_F(OpenGraphTest, ABuildTheRunningObjectTableRefusesIsCompleteAndUnregistered) {
    const struct {
        const char* what;
        HRESULT tableResult, monikerResult, registerResult;
        std::optional<HRESULT> systemTableRefusal;  // the system's own table, refusing to marshal the graph
    } cases[] = {
        {"no table", CO_E_NOTINITIALIZED, S_OK, S_OK, std::nullopt},
        {"no moniker", S_OK, E_OUTOFMEMORY, S_OK, std::nullopt},
        {"registration refused", S_OK, S_OK, E_ACCESSDENIED, std::nullopt},
        {"the system's table refusing", S_OK, S_OK, S_OK, E_ACCESSDENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<RunningObjectTableStandIn> table;
        if (!c.systemTableRefusal) {
            table.emplace(GetModuleHandleA(nullptr));
            ASSERT_TRUE(table->Active());
            table->tableResult = c.tableResult;
            table->monikerResult = c.monikerResult;
            table->registerResult = c.registerResult;
        }
        // Assigned in each round, also with nullopt, so no case inherits the refusal of another.
        graph->marshalFailure = c.systemTableRefusal;
        graph->calls.Clear();
        EXPECT_EQ(OpenScripted(), S_OK);
        EXPECT_EQ(HeldInterfaces(record()), 8);
        EXPECT_EQ(record().rvidRotCookie, 0u);
        EXPECT_GT(graph->calls.Count("SetWindowForeground"), 0);  // the rest of the setup happened
        CloseMedia(record());
        // Read after CloseMedia, so the counts cover build and teardown together: one request for
        // the table means that closing did not ask for it again, as there was no cookie to revoke.
        if (table) {
            EXPECT_EQ(table->tablesAsked, 1);
            EXPECT_EQ(table->revocations, 0);
            EXPECT_EQ(table->TableReferencesHeld(), 0);
            EXPECT_EQ(table->MonikerReferencesHeld(), 0);
        } else {
            EXPECT_FALSE(InRunningObjectTable(graph));
        }
    }
    // The last case left its marshal refusal on the graph; it is lifted so that the next build can
    // register again.
    graph->marshalFailure.reset();
    // The fixture's teardown expects a complete build.
    ASSERT_EQ(OpenScripted(), S_OK);
}

TEST_F(OpenGraphTest, CompleteBuildWiresTheVideoWindowAndRegistersTheGraph) {
    // Starts from full screen so that the 0 expected below proves that the build resets the mode.
    CurrentScreenMode = OATRUE;
    record().rvidBackColor = 0x123456;
    ASSERT_EQ(OpenScripted(), S_OK);
    VideoRunData& rd = record();
    const std::string name = ScriptedFileName();
    EXPECT_EQ(graph->renderedFile, std::wstring(name.begin(), name.end()));
    EXPECT_EQ(HeldInterfaces(rd), 8);
    EXPECT_EQ(rd.rvidAudioOnly, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->notifyWindow), playerWindow);
    EXPECT_EQ(graph->notifyMessage, static_cast<long>(WM_GRAPHNOTIFY));
    EXPECT_EQ(graph->notifyInstance, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->owner), playerWindow);
    EXPECT_EQ(reinterpret_cast<HWND>(graph->messageDrain), playerWindow);
    EXPECT_EQ(graph->windowStyle, 0x46000000);
    EXPECT_EQ(CurrentScreenMode, 0);
    EXPECT_EQ(GetFocus(), playerWindow);
    EXPECT_EQ(graph->calls.Count("Run") + graph->calls.Count("Pause"), 0);  // the caller decides

    RECT window{}, client{};
    GetWindowRect(playerWindow, &window);
    // The scripted video is 320 x 240 and the window gets an edge on both sides: with an edge of 2
    // pixels it is 324 x 244.
    EXPECT_EQ(window.right - window.left, 320 + 2 * GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(window.bottom - window.top, 240 + 2 * GetSystemMetrics(SM_CYEDGE));
    GetClientRect(playerWindow, &client);
    // The video is laid into the client area, so it does not cover the edges added above.
    EXPECT_EQ(graph->windowPosition.right, client.right);
    EXPECT_EQ(graph->windowPosition.bottom, client.bottom);

    EXPECT_NE(rd.rvidRotCookie, 0u);
    EXPECT_TRUE(InRunningObjectTable(graph));

    graph->calls.Clear();
    CloseMedia(rd);
    // Only keeps the named calls in the order they came. Stop is named although it is not
    // expected: a teardown that used it in place of StopWhenReady would fail here. put_Visible has
    // to come before put_Owner, while the video window still has its owner.
    EXPECT_EQ(graph->calls.Only({"put_Visible", "StopWhenReady", "put_Owner", "SetNotifyWindow", "Stop"}),
              (std::vector<std::string>{"put_Visible", "StopWhenReady", "put_Visible", "put_Owner", "SetNotifyWindow"}));
    EXPECT_EQ(graph->owner, 0);
    EXPECT_EQ(graph->notifyWindow, 0);
    EXPECT_FALSE(InRunningObjectTable(graph));
    EXPECT_TRUE(NothingHeld(rd));
}

TEST_F(OpenGraphTest, VideoWindowWithoutInterfaceMeansAudioOnly) {
    graph->results["get_Visible"] = E_NOINTERFACE;
    // With a codec in the graph, the zero count of EnumFilters below shows that the search was
    // skipped, not that it found nothing.
    AddCodec(true, true, true);
    CurrentScreenMode = OATRUE;
    SetWindowPos(playerWindow, nullptr, 30, 40, 200, 150, SWP_NOZORDER);

    ASSERT_EQ(OpenScripted(), S_OK);
    VideoRunData& rd = record();
    EXPECT_EQ(rd.rvidAudioOnly, 1);
    EXPECT_EQ(graph->calls.Count("put_Owner"), 0);
    EXPECT_EQ(graph->calls.Count("EnumFilters"), 0);
    EXPECT_TRUE(!rd.pIndeoOptions && !rd.pIndioKeyText && !rd.pDivx);
    EXPECT_EQ(CurrentScreenMode, OATRUE);  // untouched without video
    RECT window{};
    GetWindowRect(playerWindow, &window);
    // GetWindowRect answers in screen coordinates, while SetWindowPos placed the child relative to
    // its parent. Mapping the rectangle as two points makes the 30 and 40 comparable.
    MapWindowPoints(nullptr, frameWindow, reinterpret_cast<POINT*>(&window), 2);
    EXPECT_EQ(window.left, 30);
    EXPECT_EQ(window.top, 40);
    EXPECT_EQ(window.right - window.left, PLAYER_NO_VIDEO_SIZE);
    EXPECT_EQ(window.bottom - window.top, PLAYER_NO_VIDEO_SIZE);
    EXPECT_TRUE(InRunningObjectTable(graph));
    // The mode is a global that outlives the test, so it is put back for the tests that follow.
    CurrentScreenMode = 0;
}

// E_NOINTERFACE from get_Visible is what marks a file as audio only; another failure of the same
// call must not cost the video its window.
TEST_F(OpenGraphTest, OtherVideoWindowFailureStillMeansVideo) {
    graph->results["get_Visible"] = E_FAIL;
    ASSERT_EQ(OpenScripted(), S_OK);
    EXPECT_EQ(record().rvidAudioOnly, 0);
}

// The first filter answers nothing and is passed over, the second fills the Indeo options and the
// key text, and the third can add only the DivX settings, because its Indeo options come too late.
// The search therefore goes on after a partial match.
TEST_F(OpenGraphTest, CodecSearchKeepsTheFirstFilterThatAnswersEachInterface) {
    ScriptedCodecFilter* plain = AddCodec(false, false, false);
    ScriptedCodecFilter* indeoWithKey = AddCodec(true, true, false);
    ScriptedCodecFilter* secondIndeo = AddCodec(true, false, true);
    ASSERT_EQ(OpenScripted(), S_OK);
    VideoRunData& rd = record();
    // One filter object implements several interfaces, each at its own address, so the filter is
    // first cast to the interface in question before the addresses are compared.
    EXPECT_EQ(static_cast<void*>(rd.pIndeoOptions), static_cast<IIndeoVideoOptions*>(indeoWithKey));
    EXPECT_EQ(static_cast<void*>(rd.pIndioKeyText), static_cast<IIndeoKeyText*>(indeoWithKey));
    EXPECT_EQ(static_cast<void*>(rd.pDivx), static_cast<IDivxSettings*>(secondIndeo));
    EXPECT_EQ(graph->LiveEnumerators(), 0);
    (void)plain;
}

TEST_F(OpenGraphTest, IndeoWithoutDivxLeavesTheDivxFieldEmpty) {
    AddCodec(true, false, false);
    ASSERT_EQ(OpenScripted(), S_OK);
    EXPECT_NE(record().pIndeoOptions, nullptr);
    EXPECT_EQ(record().pIndioKeyText, nullptr);
    EXPECT_EQ(record().pDivx, nullptr);
}

TEST_F(OpenGraphTest, CloseMediaWithoutGraphOnlyHidesResetsAndShrinks) {
    // Set to playing so that the cued state below can only come from CloseMedia.
    record().rvidPlayState = PLAY_STATE_PLAYING;
    EXPECT_EQ(CloseMedia(record()), 0);
    EXPECT_FALSE(IsWindowVisible(playerWindow));
    EXPECT_EQ(record().rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(record().rvidPosMark, POS_MARK_NO_MEDIA);
    EXPECT_EQ(record().rvidAudioOnly, 1);
    RECT client{};
    GetWindowRect(playerWindow, &client);
    EXPECT_EQ(client.right - client.left, PLAYER_NO_VIDEO_SIZE);
    EXPECT_EQ(graph->calls.entries.size(), 0u);
}

TEST_F(OpenGraphTest, ReleaseGraphThenOpenAgainReusesTheRecord) {
    AddCodec(true, true, true);
    ASSERT_EQ(OpenScripted(), S_OK);
    // Called without CloseMedia, so the pointers and the cookie must be cleared here too;
    // otherwise the second build would start from a record with stale fields.
    ReleaseGraph(record());
    EXPECT_TRUE(NothingHeld(record()));
    ASSERT_EQ(OpenScripted(), S_OK);
    EXPECT_NE(record().pIndeoOptions, nullptr);
}

// A device, a pipe or a folder is answered as a file no filter renders before the graph is asked
// to read it: RenderFile would wait for ever on the first two. A name that does not open at all (a
// pipe without a server, a missing file, a URL) is the graph's to answer.
TEST_F(OpenGraphTest, OnlyANameThatOpensAsNoDiskFileIsKeptFromTheGraph) {
    char temp[MAX_PATH] = {};
    // The temporary folder serves as a folder that surely exists, so the name opens and is still
    // no disk file.
    GetTempPathA(MAX_PATH, temp);
    const struct {
        std::string name;
        bool reachesGraph;
    } cases[] = {
        {"COM1", false},
        {"NUL", false},
        {temp, false},
        {"\\\\.\\pipe\\no-server-here", true},
        {mfxtest::MediaPath("missing.avi"), true},
        {"http://example.invalid/clip.avi", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph->calls.Clear();
        // Copies at most VIDEO_FILE_NAME_SIZE - 1 characters and always ends the name, so a long
        // media path cannot run past the field.
        lstrcpynA(record().rvidFileName, c.name.c_str(), VIDEO_FILE_NAME_SIZE);
        const HRESULT result = OpenGraph(record());
        // For names that reach the graph, the build's own answer is not checked: the scripted
        // graph reads no file, so what counts is that it was asked once, with the name unchanged.
        EXPECT_EQ(graph->calls.Count("RenderFile"), c.reachesGraph ? 1 : 0);
        if (c.reachesGraph) {
            EXPECT_EQ(graph->renderedFile, std::wstring(c.name.begin(), c.name.end()));
        } else {
            EXPECT_EQ(result, OPEN_GRAPH_NOT_RENDERED);
            EXPECT_EQ(HeldInterfaces(record()), 1);  // the graph manager alone, as after a refused render
            EXPECT_EQ(record().rvidRotCookie, 0u);
        }
        // Even a name kept from the graph leaves a graph manager in the record, which the next
        // OpenGraph would otherwise overwrite.
        CloseMedia(record());
    }
    // The fixture's teardown expects a complete build.
    ASSERT_EQ(OpenScripted(), S_OK);
}

}  // namespace
