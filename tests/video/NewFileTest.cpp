// Actions 6 "New file %0" and 7 "New file from selector" through the routine table, with real clips
// and the real file dialog; every last-error value they leave.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "ScriptedGraph.h"
#include "engine/GraphNotify.h"
#include "runtime/MediaFileDialog.h"
#include "runtime/PathStatus.h"
#include "support/MediaDialogDriver.h"
#include "support/VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using mfx::CallbackKind;
using videohost::MakeEditData;
using videohost::MediaDialogDriver;
using videohost::RecordOf;
using videohost::VideoHost;


const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");

LRESULT NewFile(VideoHost& video, mfx::Instance* object, const std::string& name) {
    return video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(name.c_str()));
}

struct Counts {
    int pauses;
    int continues;
};

Counts PauseContinue(const VideoHost& video, mfx::Instance* object) {
    return {video.host.CountCalls(CallbackKind::Pause, object->record),
            video.host.CountCalls(CallbackKind::Continue, object->record)};
}

// The first dialog starts at the root of the current drive; the build folder's drive is the whole
// Unix tree under Wine, slow to list, so the dialog tests run from drive C.
void UseSmallCurrentDrive() { SetCurrentDirectoryA("C:\\"); }

// A folder of its own in the temporary folder, removed with what it holds.
struct ScratchFolder {
    std::string path;
    std::vector<std::string> files;
    std::vector<std::string> folders;

    ScratchFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        path = std::string(temp) + "lifetest" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        folders.push_back(path);
    }
    std::string AddFolder(const std::string& name) {
        std::string p = path + "\\" + name;
        CreateDirectoryA(p.c_str(), nullptr);
        folders.push_back(p);
        return p;
    }
    bool CopyIn(const std::string& source, const std::string& target) {
        files.push_back(target);
        return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
    }
    // The clip under another name: the tests need a second file, not a second kind of media.
    std::string OtherClip() {
        static int serial = 0;
        std::string target = path + "\\other" + std::to_string(++serial) + ".avi";
        EXPECT_TRUE(CopyIn(VIDEO, target));
        return target;
    }
    ~ScratchFolder() {
        // A released graph's file reader may close its file a moment later.
        for (const auto& f : files) {
            for (int tries = 0; tries < 50 && !DeleteFileA(f.c_str()) &&
                                GetLastError() != ERROR_FILE_NOT_FOUND;
                 ++tries) {
                Sleep(20);
            }
        }
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryA(it->c_str());
    }
};

TEST(NewFile, GuardsEndTheActionBeforeTheHostIsPaused) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    ASSERT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    video.host.calls.clear();
    object->header().redisplayRequest = 0;
    EXPECT_EQ(NewFile(video, object, ""), 0);
    EXPECT_EQ(r.rvidLastError, 8);
    EXPECT_EQ(object->header().redisplayRequest, 1);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);  // not paused
    EXPECT_EQ(video.host.calls.size(), 0u);
    EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE, 0), 0);  // no text at all
    EXPECT_EQ(r.rvidLastError, 8);
}

TEST(NewFile, WithoutPlayerWindowBothActionsEndAtOnce) {
    VideoHost noClass;
    noClass.library->Free(&noClass.host.environment());
    auto* windowless = noClass.Create(MakeEditData(160, 120, 0), 0, 0);
    VideoRunData& w = RecordOf(windowless);
    ASSERT_EQ(w.rvidHWnd, nullptr);
    noClass.host.calls.clear();
    EXPECT_EQ(NewFile(noClass, windowless, VIDEO), 0);
    EXPECT_EQ(w.rvidLastError, 8);
    EXPECT_EQ(noClass.host.CallAction(*windowless, ACT_NEW_FILE_FROM_SELECTOR), 0);
    EXPECT_EQ(w.rvidLastError, -1);
    EXPECT_EQ(windowless->header().redisplayRequest, 1);
    EXPECT_EQ(noClass.host.calls.size(), 0u);
}

TEST(NewFile, ANameThatIsNoFileLetsTheCurrentVideoRunOn) {
    ScratchFolder scratch;
    for (const std::string& name :
         {mfxtest::MediaPath("missing.avi"), scratch.path, std::string("Q:\\no\\such\\place.avi")}) {
        SCOPED_TRACE(name);
        VideoHost video;
        auto* object = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0);
        VideoRunData& r = RecordOf(object);
        ASSERT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);
        IGraphBuilder* oldGraph = r.pGB;
        video.host.calls.clear();
        EXPECT_EQ(NewFile(video, object, name), 0);
        EXPECT_EQ(r.rvidLastError, 1);
        EXPECT_EQ(r.pGB, oldGraph);
        EXPECT_STREQ(r.rvidFileName, VIDEO.c_str());
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);  // stopped before, running now
        Counts c = PauseContinue(video, object);
        EXPECT_EQ(c.pauses, 1);
        EXPECT_EQ(c.continues, 1);
    }
}

TEST(NewFile, OpensTheNamedFileAndPlaysOrCuesItAsTheOptionsSay) {
    struct Case {
        uint16_t options;
        int32_t playState;
        int32_t posMark;
    } cases[] = {
        {0, PLAY_STATE_STOPPED, POS_MARK_AT_START},
        {VOPT_PLAY_AT_START, PLAY_STATE_PLAYING, POS_MARK_MOVING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ScratchFolder scratch;
        const std::string other = scratch.OtherClip();
        VideoHost video;
        auto* object = video.Create(MakeEditData(160, 120, c.options, VIDEO), 20, 10);
        VideoRunData& r = RecordOf(object);
        auto before = videohost::RegisteredGraphs();
        ASSERT_EQ(before.size(), 1u);
        video.host.calls.clear();
        EXPECT_EQ(NewFile(video, object, other), 0);
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_STREQ(r.rvidFileName, other.c_str());
        EXPECT_EQ(r.rvidPlayState, c.playState);
        EXPECT_EQ(r.rvidPosMark, c.posMark);
        EXPECT_EQ(r.rvidTotalTime, 2000);
        EXPECT_EQ(r.rvidClickCode, CLICK_NONE);
        auto after = videohost::RegisteredGraphs();
        ASSERT_EQ(after.size(), 1u);  // the old graph went, the new one is registered
        EXPECT_TRUE(videohost::IsShown(r.rvidHWnd));
        RECT place = videohost::RectInParent(r.rvidHWnd);
        EXPECT_EQ(place.left, 20);
        EXPECT_EQ(place.top, 10);
        EXPECT_EQ(place.right - place.left, 160);
        Counts counts = PauseContinue(video, object);
        EXPECT_EQ(counts.pauses, 1);
        EXPECT_EQ(counts.continues, 1);
    }
}

TEST(NewFile, WithDefaultSizeTheObjectTakesTheNewWindowSize) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(64, 48, VOPT_DEFAULT_SIZE), 0, 0);
    EXPECT_EQ(NewFile(video, object, VIDEO), 0);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(r.rvidLastError, 0);
    EXPECT_EQ(object->header().width, 320 + 2 * GetSystemMetrics(SM_CXEDGE) + 1);
    EXPECT_EQ(object->header().height, 240 + 2 * GetSystemMetrics(SM_CYEDGE) + 1);
}

TEST(NewFile, AFileNoFilterRendersFailsAndPutsTheStateBack) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    ASSERT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    video.host.calls.clear();
    object->header().redisplayRequest = 0;
    EXPECT_EQ(NewFile(video, object, mfxtest::MediaPath("not_media.avi")), 0);
    EXPECT_EQ(r.rvidLastError, -1);
    // The old graph is gone; the saved state comes back although nothing plays.
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(r.pMC, nullptr);
    EXPECT_TRUE(videohost::RegisteredGraphs().empty());
    EXPECT_EQ(object->header().redisplayRequest, 1);
    Counts c = PauseContinue(video, object);
    EXPECT_EQ(c.pauses, 1);
    EXPECT_EQ(c.continues, 1);
}

// Failures real media cannot produce here: a graph whose build fails, a graph without frames.
TEST(NewFile, ABuildThatFailsLeavesNoGraphAndTheSavedState) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    ASSERT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
    graph->refused.push_back(IID_IMediaSeeking);
    video.host.calls.clear();
    object->header().redisplayRequest = 0;
    {
        enginetest::ScriptedGraphRegistration registration(graph);
        EXPECT_EQ(NewFile(video, object, VIDEO), 0);
    }
    EXPECT_EQ(r.rvidLastError, -1);
    EXPECT_EQ(r.pGB, nullptr);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);  // put back, though nothing plays
    EXPECT_FALSE(videohost::IsShown(r.rvidHWnd));
    EXPECT_TRUE(videohost::RegisteredGraphs().empty());
    EXPECT_EQ(object->header().redisplayRequest, 1);
    Counts c = PauseContinue(video, object);
    EXPECT_EQ(c.pauses, 1);
    EXPECT_EQ(c.continues, 1);
    EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
}

TEST(NewFile, TheOldGraphIsReleasedWholeAndTheNewOneAtDestruction) {
    VideoHost video;
    enginetest::ScriptedGraph* first = enginetest::ScriptedGraph::Create();
    enginetest::ScriptedGraph* second = enginetest::ScriptedGraph::Create();
    mfx::Instance* object = nullptr;
    {
        enginetest::ScriptedGraphRegistration registration(first);
        object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    }
    ASSERT_EQ(RecordOf(object).pGB, static_cast<IGraphBuilder*>(first));
    {
        enginetest::ScriptedGraphRegistration registration(second);
        EXPECT_EQ(NewFile(video, object, VIDEO), 0);
    }
    EXPECT_EQ(RecordOf(object).rvidLastError, 0);
    EXPECT_EQ(RecordOf(object).pGB, static_cast<IGraphBuilder*>(second));
    EXPECT_EQ(second->state, State_Running);
    EXPECT_TRUE(enginetest::ReleaseLastReference(first, "replaced graph"));
    video.host.DestroyObject(object);
    EXPECT_TRUE(enginetest::ReleaseLastReference(second, "graph"));
}

TEST(NewFile, FrameModeOnMediaWithoutFramesFailsAndLeavesTheGraphUnplayed) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_FRAME_MODE | VOPT_PLAY_AT_START), 0, 0);
    VideoRunData& r = RecordOf(object);
    enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
    graph->acceptsFrames = false;
    video.host.calls.clear();
    {
        enginetest::ScriptedGraphRegistration registration(graph);
        EXPECT_EQ(NewFile(video, object, VIDEO), 0);
    }
    EXPECT_EQ(r.rvidLastError, -1);
    EXPECT_EQ(r.pGB, static_cast<IGraphBuilder*>(graph));
    EXPECT_EQ(graph->calls.Count("Run"), 0);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);  // the state saved before the action
    Counts c = PauseContinue(video, object);
    EXPECT_EQ(c.pauses, 1);
    EXPECT_EQ(c.continues, 1);
    video.host.DestroyObject(object);
    EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
}

TEST(NewFile, NamesUpTo259CharactersOpenAndLongerOnesAreRefusedWhole) {
    ScratchFolder scratch;
    // Pad a folder and a file name so that the whole path is exactly 259 characters.
    std::size_t room = 259 - scratch.path.size() - 2 - 4;  // two separators, ".avi"
    std::size_t folderLength = room / 2;
    std::string folder = scratch.AddFolder(std::string(folderLength, 'd'));
    std::string path = folder + "\\" + std::string(room - folderLength, 'f') + ".avi";
    ASSERT_EQ(path.size(), 259u);
    ASSERT_TRUE(scratch.CopyIn(VIDEO, path)) << GetLastError();

    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(NewFile(video, object, path), 0);
    EXPECT_EQ(r.rvidLastError, 0);
    EXPECT_STREQ(r.rvidFileName, path.c_str());
    EXPECT_NE(r.pMC, nullptr);

    // Cut to 259 characters this would name the file above: it must not open it.
    std::string tooLong = path + "x";
    ASSERT_EQ(NewFile(video, object, VIDEO), 0);
    ASSERT_EQ(r.rvidLastError, 0);
    EXPECT_EQ(NewFile(video, object, tooLong), 0);
    EXPECT_EQ(r.rvidLastError, 1);
    EXPECT_STREQ(r.rvidFileName, VIDEO.c_str());
    EXPECT_EQ(NewFile(video, object, std::string(5000, 'a')), 0);
    EXPECT_EQ(r.rvidLastError, 1);
}

TEST(NewFileFromSelector, CancelledTheCurrentVideoRunsAgainFromItsStart) {
    for (uint16_t options : {uint16_t{0}, uint16_t{VOPT_PLAY_AT_START}}) {
        SCOPED_TRACE(options);
        VideoHost video;
        auto* object = video.Create(MakeEditData(160, 120, options, VIDEO), 0, 0);
        VideoRunData& r = RecordOf(object);
        IGraphBuilder* oldGraph = r.pGB;
        video.host.calls.clear();
        UseSmallCurrentDrive();
        {
            MediaDialogDriver driver;
            EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE_FROM_SELECTOR), 0);
            driver.Wait();
            EXPECT_TRUE(driver.found());
            EXPECT_FALSE(driver.forcedClosed());
        }
        EXPECT_EQ(r.rvidLastError, 1);
        EXPECT_EQ(r.pGB, oldGraph);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
        Counts c = PauseContinue(video, object);
        EXPECT_EQ(c.pauses, 1);
        EXPECT_EQ(c.continues, 1);
    }
}

TEST(NewFileFromSelector, ConfirmedOpensTheChosenFile) {
    ScratchFolder scratch;
    const std::string other = scratch.OtherClip();
    VideoHost video;
    auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    video.host.calls.clear();
    UseSmallCurrentDrive();
    {
        MediaDialogDriver driver(other);
        EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE_FROM_SELECTOR), 0);
        driver.Wait();
        EXPECT_TRUE(driver.found());
        EXPECT_FALSE(driver.forcedClosed());
    }
    EXPECT_EQ(r.rvidLastError, 0);
    EXPECT_EQ(lstrcmpiA(r.rvidFileName, other.c_str()), 0) << r.rvidFileName;
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
    EXPECT_EQ(videohost::RegisteredGraphs().size(), 1u);
    EXPECT_TRUE(videohost::IsShown(r.rvidHWnd));
    Counts c = PauseContinue(video, object);
    EXPECT_EQ(c.pauses, 1);
    EXPECT_EQ(c.continues, 1);
}

// Creation and "New file" open through one sequence but not in one order: these pin where they
// differ, so that a change to the shared steps cannot make one path take the other's.
TEST(OpenOrder, CreationAndNewFileTakeTheAfterOpenStepsInTheirOwnOrder) {
    // Of the graph calls, those that tell the steps apart: the build's notification, the time-format
    // check, the length in frames, the border colour, the stop and rewind, the after-seek arming.
    const auto steps = {"SetNotifyWindow", "IsFormatSupported", "GetDuration", "put_BorderColor", "Stop",
                        "Run"};
    struct Case {
        const char* name;
        bool byCreation;
        std::vector<std::string> calls;
        LONG_PTR notifyTag;
    } cases[] = {
        // The border and the display come first; the format is set, never asked; stopped and
        // cued before the placement; shown with the after-seek tag.
        {"creation", true,
         {"SetNotifyWindow", "put_BorderColor", "GetDuration", "Stop", "Run", "SetNotifyWindow"},
         GRAPHNOTIFY_AFTER_SEEK},
        // The format is asked first and the border follows the placement; a stopped graph is left
        // as it is.
        {"new file", false, {"SetNotifyWindow", "IsFormatSupported", "GetDuration", "put_BorderColor"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoHost video;
        enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
        mfx::Instance* object = nullptr;
        {
            enginetest::ScriptedGraphRegistration registration(graph);
            if (c.byCreation) {
                object = video.Create(MakeEditData(160, 120, 0, VIDEO), 0, 0);
            } else {
                object = video.Create(MakeEditData(160, 120, 0), 0, 0);
                EXPECT_EQ(NewFile(video, object, VIDEO), 0);
            }
        }
        VideoRunData& r = RecordOf(object);
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_EQ(r.pGB, static_cast<IGraphBuilder*>(graph));
        EXPECT_EQ(graph->calls.Only(steps), c.calls);
        EXPECT_EQ(graph->notifyInstance, c.notifyTag);
        video.host.DestroyObject(object);
        EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
    }
}

TEST(OpenOrder, ThePartsThatEndCreationEarlyFailANewFile) {
    struct Case {
        const char* name;
        uint16_t options;
        std::function<void(enginetest::ScriptedGraph&)> script;
        int32_t totalTimeByCreation;  // how far each open went: its lengths read or not
        int32_t totalTimeByNewFile;
        std::string file;
    } cases[] = {
        // Creation stops before the lengths; a new file reads them from nothing and fails later. A
        // file that Media Foundation does not open either: one it opens would play through it.
        {"no filter renders the file", 0,
         [](enginetest::ScriptedGraph& g) { g.results["RenderFile"] = VFW_E_CANNOT_RENDER; }, 0, -1,
         mfxtest::MediaPath("not_media.avi")},
        // Creation sets the format, ignores the refusal and reads the lengths; a new file stops.
        {"frame mode refused", VOPT_FRAME_MODE, [](enginetest::ScriptedGraph& g) { g.acceptsFrames = false; },
         2000, 0, VIDEO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool byCreation : {true, false}) {
            SCOPED_TRACE(byCreation ? "creation" : "new file");
            VideoHost video;
            enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
            c.script(*graph);
            LRESULT answer = 99;
            mfx::Instance* object = nullptr;
            {
                enginetest::ScriptedGraphRegistration registration(graph);
                object = video.Create(MakeEditData(160, 120, c.options, byCreation ? c.file : std::string()),
                                      0, 0, &answer);
                if (!byCreation) {
                    EXPECT_EQ(NewFile(video, object, c.file), 0);
                }
            }
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(RecordOf(object).rvidLastError, byCreation ? 0 : -1);
            EXPECT_EQ(RecordOf(object).rvidTotalTime,
                      byCreation ? c.totalTimeByCreation : c.totalTimeByNewFile);
            EXPECT_EQ(RecordOf(object).pGB, static_cast<IGraphBuilder*>(graph));
            if (!byCreation) {
                EXPECT_EQ(graph->calls.Count("Run"), 0);  // the new graph is left unplayed
            }
            video.host.DestroyObject(object);
            EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
        }
    }
}

// Both actions show the player window when the object is visible, "New file from selector" before
// the start and whatever follows, "New file %0" only once the start has worked: a file no filter
// renders fails the start and tells them apart.
TEST(OpenOrder, TheSelectorShowsThePlayerBeforeTheStartNewFileOnlyAfterIt) {
    const std::string unrenderable = mfxtest::MediaPath("not_media.avi");
    for (bool bySelector : {false, true}) {
        SCOPED_TRACE(bySelector ? "from selector" : "new file");
        VideoHost video;
        auto* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, VIDEO), 0, 0);
        VideoRunData& r = RecordOf(object);
        ASSERT_EQ(r.rvidVisible, 1);
        ShowWindow(r.rvidHWnd, SW_HIDE);
        if (bySelector) {
            UseSmallCurrentDrive();
            MediaDialogDriver driver(unrenderable);
            EXPECT_EQ(video.host.CallAction(*object, ACT_NEW_FILE_FROM_SELECTOR), 0);
            driver.Wait();
            EXPECT_TRUE(driver.found());
        } else {
            EXPECT_EQ(NewFile(video, object, unrenderable), 0);
        }
        EXPECT_EQ(r.rvidLastError, -1);
        EXPECT_EQ(r.pMC, nullptr);
        EXPECT_EQ(videohost::IsShown(r.rvidHWnd), bySelector);
    }
}

TEST(SelectMediaFile, OffersTheRootFolderOnlyTheFirstTime) {
    char buffer[MEDIA_DIALOG_BUFFER_SIZE];
    std::memset(buffer, 'z', sizeof buffer);
    UseSmallCurrentDrive();
    {
        MediaDialogDriver driver;
        EXPECT_EQ(SelectMediaFile(buffer, nullptr), FALSE);
        driver.Wait();
        EXPECT_TRUE(driver.found());
        EXPECT_EQ(driver.title(), "Media");
    }
    EXPECT_EQ(buffer[0], '\0');
    const OPENFILENAMEA& record = MediaDialogRecord();
    EXPECT_EQ(record.lStructSize, 88u);
    EXPECT_STREQ(record.lpstrInitialDir, "\\");
    EXPECT_EQ(record.Flags, static_cast<DWORD>(0x1801));
    EXPECT_EQ(record.nFilterIndex, 1u);
    EXPECT_EQ(record.nMaxFile, 260u);
    EXPECT_STREQ(record.lpstrTitle, "Media");
    EXPECT_STREQ(record.lpstrDefExt, "*");
    // The filter list: six pairs, the last pattern with its trailing semicolon.
    std::vector<std::string> filters;
    for (const char* p = record.lpstrFilter; *p; p += std::strlen(p) + 1) filters.push_back(p);
    ASSERT_EQ(filters.size(), 12u);
    EXPECT_EQ(filters[0], "Video Files (*.avi; *.qt; *.mov; *.mpg; *.mpeg; *.m1v; *.dat)");
    EXPECT_EQ(filters[3], "*.wav; *.mpa; *.mp2; *.mp3; *.au; *.aif; *.aiff; *.snd");
    EXPECT_EQ(filters[6], "MIDI Files (*.mid, *.midi, *.rmi)");
    EXPECT_EQ(filters[10], "All Files (*.*)");
    EXPECT_EQ(filters[11], "*.*;");
    {
        MediaDialogDriver driver;
        EXPECT_EQ(SelectMediaFile(buffer, nullptr), FALSE);
        driver.Wait();
    }
    EXPECT_EQ(MediaDialogRecord().lpstrInitialDir, nullptr);
}

TEST(PathStatus, TellsFilesFoldersAndAbsentPathsApart) {
    ScratchFolder scratch;
    std::string file = scratch.path + "\\present.avi";
    ASSERT_TRUE(scratch.CopyIn(VIDEO, file));
    struct Case {
        std::string path;
        HRESULT status;
        bool folder;
        bool existingFile;
    } cases[] = {
        {"", PATH_ABSENT, false, false},
        {file, PATH_PRESENT, false, true},
        {scratch.path, PATH_PRESENT, true, false},
        {scratch.path + "\\absent.avi", PATH_ABSENT, false, false},
        {scratch.path + "\\no\\such\\folder.avi", PATH_ABSENT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool folder = !c.folder;
        EXPECT_EQ(GetPathStatus(c.path.c_str(), &folder), c.status);
        if (c.status == PATH_PRESENT) {
            EXPECT_EQ(folder, c.folder);
        }
        EXPECT_EQ(IsExistingFile(c.path.c_str()), c.existingFile);
    }
    // A name the system cannot examine gives the error as an HRESULT, and no file.
    std::string invalid = scratch.path + "\\bad<|>name?.avi";
    HRESULT status = GetPathStatus(invalid.c_str());
    EXPECT_TRUE(status == PATH_ABSENT || FAILED(status)) << std::hex << status;
    EXPECT_FALSE(IsExistingFile(invalid.c_str()));
}

}  // namespace
