// Names that are no file on a disk (a pipe nobody writes, serial ports, the console, NUL, a folder),
// given to creation and to both "New file" actions through the library's exports. Each must answer
// at once exactly as a file that no filter renders answers, and leave an object that plays a good
// clip. A watchdog ends the program, naming the case, when an answer does not come: the graph's
// file reader reads a device or a pipe for ever.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CaseWatchdog.h"
#include "support/MediaDialogDriver.h"
#include "support/ScriptedGraph.h"
#include "support/VideoHost.h"

namespace {

using videohost::MakeEditData;
using videohost::MediaDialogDriver;
using videohost::RecordOf;
using videohost::VideoHost;

constexpr int ACTION_PLAY = 0, ACTION_NEW_FILE = 6, ACTION_NEW_FILE_FROM_SELECTOR = 7;
// The answer for a bad name takes milliseconds; the deadline only keeps a hang from stalling the run.
constexpr DWORD BAD_NAME_DEADLINE_MS = 10000;
constexpr DWORD GOOD_CLIP_DEADLINE_MS = 60000;

const std::string CLIP = mfxtest::MediaPath("video_only_320x240.avi");
const std::string NOT_MEDIA = mfxtest::MediaPath("not_media.avi");
const std::string MISSING = mfxtest::MediaPath("missing.avi");

// A named pipe whose server end the test holds and never writes: a reader of it waits for ever.
class HeldPipe {
public:
    HeldPipe() {
        name_ = "\\\\.\\pipe\\flickbox-held-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial_);
        // Several listening instances: each open of the name (the object's, the graph's, the file
        // dialog's) takes one.
        for (int i = 0; i < 8; ++i) {
            HANDLE end = CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                          PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096,
                                          4096, 0, nullptr);
            EXPECT_NE(end, INVALID_HANDLE_VALUE) << GetLastError();
            if (end != INVALID_HANDLE_VALUE) ends_.push_back(end);
        }
    }
    ~HeldPipe() {
        for (HANDLE end : ends_) CloseHandle(end);
    }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;
    const std::string& name() const { return name_; }

private:
    static inline int serial_ = 0;
    std::string name_;
    std::vector<HANDLE> ends_;
};

enum class Kind {
    Pipe,    // the held pipe
    Port,    // a device that only some machines have
    Device,  // a device every machine has
    Folder,  // the temporary folder
};

struct NameCase {
    const char* caseName;
    Kind kind;
    const char* name;  // for ports and devices
};

// What the host can see of an object after creation or an action.
struct Outcome {
    LRESULT answer;
    int16_t lastError;
    int32_t playState;
    int32_t posMark;
    bool graphBuilder;
    bool mediaControl;
    std::size_t registeredGraphs;
    bool shown;
};

Outcome OutcomeOf(LRESULT answer, const VideoRunData& r) {
    return {answer,
            r.rvidLastError,
            r.rvidPlayState,
            r.rvidPosMark,
            r.pGB != nullptr,
            r.pMC != nullptr,
            videohost::RegisteredGraphs().size(),
            videohost::IsShown(r.rvidHWnd)};
}

void ExpectSameOutcome(const Outcome& seen, const Outcome& expected) {
    EXPECT_EQ(seen.answer, expected.answer);
    EXPECT_EQ(seen.lastError, expected.lastError);
    EXPECT_EQ(seen.playState, expected.playState);
    EXPECT_EQ(seen.posMark, expected.posMark);
    EXPECT_EQ(seen.graphBuilder, expected.graphBuilder);
    EXPECT_EQ(seen.mediaControl, expected.mediaControl);
    EXPECT_EQ(seen.registeredGraphs, expected.registeredGraphs);
    EXPECT_EQ(seen.shown, expected.shown);
}

// A port that does not open on this machine cannot hold a reader either (GetLastError says why).
bool OpensForReading(const std::string& name) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The first dialog starts at the root of the current drive; the build folder's drive is the whole
// Unix tree under Wine, slow to list.
void UseSmallCurrentDrive() { SetCurrentDirectoryA("C:\\"); }

class NoDiskFile : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        const NameCase& c = GetParam();
        switch (c.kind) {
            case Kind::Pipe:
                pipe_ = std::make_unique<HeldPipe>();
                name_ = pipe_->name();
                break;
            case Kind::Folder: {
                char temp[MAX_PATH] = {};
                GetTempPathA(MAX_PATH, temp);
                name_ = temp;
                if (!name_.empty() && name_.back() == '\\') name_.pop_back();
                break;
            }
            case Kind::Port: {
                name_ = c.name;
                if (!OpensForReading(name_)) {
                    GTEST_SKIP() << c.name << " does not open on this machine (error "
                                 << GetLastError() << "): nothing there to hang on";
                }
                break;
            }
            case Kind::Device:
                name_ = c.name;
                break;
        }
    }

    // "New file %0" builds nothing for a name that is absent or a folder. The system reports a
    // device as there; Wine refuses the attributes of a pipe (ERROR_BAD_DEV_TYPE), which makes it
    // a name that is no file at all.
    bool ThereForTheNameCheck() const {
        DWORD attributes = GetFileAttributesA(name_.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    // A running object with a good clip, as the actions find one.
    mfx::Instance* PlayingObject(VideoHost& video) {
        mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, CLIP), 10, 10);
        EXPECT_EQ(RecordOf(object).rvidPlayState, PLAY_STATE_PLAYING);
        video.host.calls.clear();
        return object;
    }

    Outcome NewFile(VideoHost& video, mfx::Instance* object, const std::string& name,
                    const std::string& what) {
        watchdog_.Start(what, BAD_NAME_DEADLINE_MS);
        DWORD start = GetTickCount();
        LRESULT answer = video.host.CallAction(*object, ACTION_NEW_FILE, reinterpret_cast<LPARAM>(name.c_str()));
        Report(what, GetTickCount() - start, RecordOf(object));
        watchdog_.Done();
        return OutcomeOf(answer, RecordOf(object));
    }

    Outcome FromSelector(VideoHost& video, mfx::Instance* object, const std::string& name,
                         const std::string& what) {
        UseSmallCurrentDrive();
        watchdog_.Start(what, BAD_NAME_DEADLINE_MS + 15000);  // the dialog's own deadline first
        DWORD start = GetTickCount();
        LRESULT answer = 0;
        {
            MediaDialogDriver driver(name);
            answer = video.host.CallAction(*object, ACTION_NEW_FILE_FROM_SELECTOR);
            driver.Wait();
            EXPECT_TRUE(driver.found()) << what;
            EXPECT_FALSE(driver.forcedClosed()) << what << ": the dialog did not take the name";
        }
        Report(what, GetTickCount() - start, RecordOf(object));
        watchdog_.Done();
        return OutcomeOf(answer, RecordOf(object));
    }

    // The object plays a good clip after the bad name.
    void PlaysAGoodClip(VideoHost& video, mfx::Instance* object) {
        watchdog_.Start(std::string(GetParam().caseName) + ": the good clip after it", GOOD_CLIP_DEADLINE_MS);
        VideoRunData& r = RecordOf(object);
        video.host.CallAction(*object, ACTION_NEW_FILE, reinterpret_cast<LPARAM>(CLIP.c_str()));
        EXPECT_EQ(r.rvidLastError, 0) << "the good clip after the bad name";
        video.host.CallAction(*object, ACTION_PLAY);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
        EXPECT_TRUE(videohost::HasPlayingEngine(r));
        EXPECT_EQ(videohost::RegisteredGraphs().size(), videohost::GraphsOfOneObject(r));
        watchdog_.Done();
    }

    static void Report(const std::string& what, DWORD ms, const VideoRunData& r) {
        std::printf("[ answer   ] %-40s last error %3d in %lu ms\n", what.c_str(), r.rvidLastError,
                    static_cast<unsigned long>(ms));
    }

    std::string name_;
    std::unique_ptr<HeldPipe> pipe_;
    mfxtest::CaseWatchdog watchdog_;
};

TEST_P(NoDiskFile, CreationAnswersAsForAFileNoFilterRenders) {
    const std::string what = std::string(GetParam().caseName) + ": creation";
    VideoHost video;
    LRESULT answer = 99;
    mfx::Instance* reference = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, NOT_MEDIA), 10, 10, &answer);
    const Outcome expected = OutcomeOf(answer, RecordOf(reference));
    ASSERT_EQ(expected.answer, 0);
    ASSERT_FALSE(expected.mediaControl);
    video.host.DestroyObject(reference);

    watchdog_.Start(what, BAD_NAME_DEADLINE_MS);
    DWORD start = GetTickCount();
    answer = 99;
    mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, name_), 10, 10, &answer);
    Report(what, GetTickCount() - start, RecordOf(object));
    watchdog_.Done();
    ExpectSameOutcome(OutcomeOf(answer, RecordOf(object)), expected);
    EXPECT_STREQ(RecordOf(object).rvidFileName, name_.c_str());
    PlaysAGoodClip(video, object);
}

TEST_P(NoDiskFile, NewFileAnswersAsForAFileNoFilterRenders) {
    VideoHost video;
    const bool there = ThereForTheNameCheck();
    mfx::Instance* reference = PlayingObject(video);
    const Outcome expected = NewFile(video, reference, there ? NOT_MEDIA : MISSING, "reference");
    ASSERT_EQ(expected.lastError, there ? -1 : 1);
    video.host.DestroyObject(reference);

    mfx::Instance* object = PlayingObject(video);
    ExpectSameOutcome(NewFile(video, object, name_, std::string(GetParam().caseName) + ": New file"),
                      expected);
    PlaysAGoodClip(video, object);
}

TEST_P(NoDiskFile, NewFileFromSelectorAnswersAsForAFileNoFilterRenders) {
    if (GetParam().kind == Kind::Folder) GTEST_SKIP() << "the dialog opens a folder it is given";
    // Seen without the video object, with a program that only calls GetOpenFileNameA while this
    // test's dialog driver types the pipe's name and confirms it: Wine's dialog ends the process
    // with a page fault at a heap address (not every variant of that program meets it).
    if (GetParam().kind == Kind::Pipe && RunningUnderWine())
        GTEST_SKIP() << "Wine's file dialog crashes on a pipe's name, with or without a video object";
    VideoHost video;
    mfx::Instance* reference = PlayingObject(video);
    const Outcome expected = FromSelector(video, reference, NOT_MEDIA, "reference");
    ASSERT_EQ(expected.lastError, -1);
    video.host.DestroyObject(reference);

    mfx::Instance* object = PlayingObject(video);
    ExpectSameOutcome(
        FromSelector(video, object, name_, std::string(GetParam().caseName) + ": New file from selector"),
        expected);
    PlaysAGoodClip(video, object);
}

// A pipe with one instance, taken: another open answers ERROR_PIPE_BUSY.
class BusyPipe {
public:
    BusyPipe() : name_("\\\\.\\pipe\\flickbox-busy-" + std::to_string(GetCurrentProcessId())) {
        server_ = CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                   nullptr);
        client_ = CreateFileA(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~BusyPipe() {
        if (client_ != INVALID_HANDLE_VALUE) CloseHandle(client_);
        if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
    }
    BusyPipe(const BusyPipe&) = delete;
    BusyPipe& operator=(const BusyPipe&) = delete;
    const std::string& name() const { return name_; }
    bool Busy() const { return server_ != INVALID_HANDLE_VALUE && client_ != INVALID_HANDLE_VALUE; }

private:
    std::string name_;
    HANDLE server_;
    HANDLE client_;
};

// A copy of a clip held open with no sharing: every other open answers ERROR_SHARING_VIOLATION.
class SharedAwayFile {
public:
    SharedAwayFile() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        name_ = std::string(temp) + "flickbox-shared-away-" + std::to_string(GetCurrentProcessId()) + ".avi";
        CopyFileA(CLIP.c_str(), name_.c_str(), FALSE);
        held_ = CreateFileA(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~SharedAwayFile() {
        if (held_ != INVALID_HANDLE_VALUE) CloseHandle(held_);
        DeleteFileA(name_.c_str());
    }
    SharedAwayFile(const SharedAwayFile&) = delete;
    SharedAwayFile& operator=(const SharedAwayFile&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    HANDLE held_;
};

// Only a name that is not there or is no file name (a URL the graph's URL source can stream, a
// missing file) is the graph's to answer besides a disk file; one that opens as something else, or
// does not open for another reason (a busy pipe, a file shared away), is kept from it, and from
// Media Foundation too (whose DLLs this program then never loads). The scripted graph renders every
// name it is given and records it.
TEST(NamesAtCreation, OnlyANameThatOpensAsNoDiskFileIsKeptFromTheGraph) {
    HeldPipe pipe;
    BusyPipe busy;
    ASSERT_TRUE(busy.Busy());
    SharedAwayFile sharedAway;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const struct {
        const char* what;
        std::string name;
        bool reachesGraph;
    } cases[] = {
        {"an http URL", "http://media.example.invalid/clips/intro.avi", true},
        {"an mms URL", "mms://media.example.invalid/live", true},
        {"a missing file", MISSING, true},
        {"a serial port", "COM1", false},
        {"a held pipe", pipe.name(), false},
        {"a folder", temp, false},
        {"a busy pipe", busy.name(), false},
        {"a file shared away", sharedAway.name(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.name == "COM1" && !OpensForReading(c.name)) {
            std::printf("[ skipped  ] COM1 does not open on this machine: nothing there to hang on\n");
            continue;
        }
        VideoHost video;
        enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
        mfxtest::CaseWatchdog watchdog;
        watchdog.Start(c.what, BAD_NAME_DEADLINE_MS);
        LRESULT answer = 99;
        mfx::Instance* object = nullptr;
        {
            enginetest::ScriptedGraphRegistration registration(graph);
            object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, c.name), 10, 10, &answer);
        }
        watchdog.Done();
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(graph->calls.Count("RenderFile"), c.reachesGraph ? 1 : 0);
        EXPECT_EQ(graph->renderedFile, c.reachesGraph ? std::wstring(c.name.begin(), c.name.end()) : L"");
        EXPECT_EQ(RecordOf(object).pMC != nullptr, c.reachesGraph);
        video.host.DestroyObject(object);
        EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
    }
    EXPECT_EQ(GetModuleHandleA("mfreadwrite.dll"), nullptr) << "a name was given to Media Foundation";
}

INSTANTIATE_TEST_SUITE_P(
    Names, NoDiskFile,
    testing::Values(NameCase{"HeldPipe", Kind::Pipe, nullptr}, NameCase{"COM1", Kind::Port, "COM1"},
                    NameCase{"AUX", Kind::Port, "AUX"}, NameCase{"CON", Kind::Device, "CON"},
                    NameCase{"NUL", Kind::Device, "NUL"}, NameCase{"CON_avi", Kind::Device, "CON.avi"},
                    NameCase{"Folder", Kind::Folder, nullptr}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.caseName); });

}  // namespace
