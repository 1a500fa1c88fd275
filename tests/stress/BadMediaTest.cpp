// Media that is wrong in every way we can make it, opened at creation and through "New file %0":
// each case answers its last-error value, within a deadline, and leaves an object that plays the
// next good file. The files are made here, in a folder of the temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CaseWatchdog.h"
#include "ScriptedGraph.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

constexpr DWORD CASE_DEADLINE_MS = 60000;
const std::string CLIP = mfxtest::MediaPath("video_only_320x240.avi");

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct BadCase {
    std::string what;
    std::string path;
    std::set<int> newFileErrors;  // what "New file %0" may leave
    bool viaCreation;             // fits the setup record's 134-byte name
};

class BadMedia : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "badmedia" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    static void TearDownTestSuite() {
        // Whatever the cases made: files first, then the folders, deepest first.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
        }
        RemoveDirectoryA(folder.c_str());
    }
    static std::string Make(const std::string& name, const std::string& bytes) {
        std::string path = folder + "\\" + name;
        WriteAll(path, bytes);
        made.push_back(path);
        return path;
    }

    // The object plays a good file after the bad one.
    void ExpectStillUsable(mfx::Instance* object, const std::string& what) {
        VideoRunData& r = RecordOf(object);
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(CLIP.c_str()));
        EXPECT_EQ(r.rvidLastError, 0) << what << ": the good file after it";
        video.host.CallAction(*object, ACT_PLAY);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING) << what;
        EXPECT_TRUE(videohost::HasPlayingEngine(r)) << what;
    }

    // No filter for a file is no failure of the creation; a graph that cannot be set up is (4).
    // Wine's graphs either render a file whole or refuse it, so only a scripted graph makes the
    // second (AGraphThatCannotBeSetUpFailsTheCreationWithFour).
    static void ExpectCreationAnswer(LRESULT answer, const VideoRunData& r) {
        if (answer == -1) {
            EXPECT_EQ(r.rvidLastError, 4);
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(r.rvidLastError == 0 || r.rvidLastError == -1) << r.rvidLastError;
        }
    }

    void Run(const BadCase& c) {
        SCOPED_TRACE(c.what);
        // Through "New file %0" into an object that plays a good clip.
        watchdog.Start(c.what + " (New file)", CASE_DEADLINE_MS);
        mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, CLIP), 0, 0);
        VideoRunData& r = RecordOf(object);
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(c.path.c_str()));
        const int newFileError = r.rvidLastError;
        EXPECT_EQ(c.newFileErrors.count(newFileError), 1u) << "New file left " << newFileError;
        ExpectStillUsable(object, c.what);
        video.host.DestroyObject(object);
        watchdog.Done();

        std::string creation = "-";
        if (c.viaCreation) {
            watchdog.Start(c.what + " (creation)", CASE_DEADLINE_MS);
            LRESULT answer = 99;
            mfx::Instance* created = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, c.path), 0, 0, &answer);
            VideoRunData& cr = RecordOf(created);
            ExpectCreationAnswer(answer, cr);
            creation = std::to_string(answer) + "/" + std::to_string(cr.rvidLastError);
            ExpectStillUsable(created, c.what + " (creation)");
            video.host.DestroyObject(created);
            watchdog.Done();
        }
        video.host.calls.clear();
        std::printf("[ case     ] %-44s New file: last error %3d; creation (answer/last error): %s\n",
                    c.what.c_str(), newFileError, creation.c_str());
        ++cases;
    }

    static std::string folder;
    static std::vector<std::string> made;
    static int cases;
    VideoHost video;
    mfxtest::CaseWatchdog watchdog;
};

std::string BadMedia::folder;
std::vector<std::string> BadMedia::made;
int BadMedia::cases = 0;

TEST_F(BadMedia, DamagedFilesAnswerAndLeaveAnUsableObject) {
    const std::string clip = ReadAll(CLIP);
    ASSERT_GT(clip.size(), 4096u);
    std::string flipped = clip;
    for (std::size_t i = 64; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    std::string flippedHeader = clip;
    for (std::size_t i = 8; i < 256; i += 7) flippedHeader[i] = static_cast<char>(flippedHeader[i] ^ 0xFF);
    // An unrendered file leaves -1 (no interface to play); a damaged clip that still plays leaves 0.
    const std::vector<BadCase> table = {
        {"zero bytes", Make("zero.avi", ""), {-1}, true},
        {"text named .avi", Make("text.avi", "this is not a video\r\n"), {-1}, true},
        {"truncated to its first 100 bytes", Make("head.avi", clip.substr(0, 100)), {-1}, true},
        {"truncated to a third", Make("third.avi", clip.substr(0, clip.size() / 3)), {0, -1}, true},
        {"bit-flipped throughout", Make("flipped.avi", flipped), {0, -1}, true},
        {"bit-flipped header", Make("flippedhead.avi", flippedHeader), {0, -1}, true},
    };
    for (const BadCase& c : table) Run(c);
    std::printf("[ figures ] bad media cases so far: %d\n", cases);
}

TEST_F(BadMedia, WhatIsNoFileAnswersOne) {
    std::string sub = folder + "\\folder.avi";
    CreateDirectoryA(sub.c_str(), nullptr);
    made.push_back(sub);
    Run({"a folder named .avi", sub, {1}, true});
    Run({"a missing file", folder + "\\missing.avi", {1}, true});
}

// Names of 259 characters fit the object's 260-byte name; 260 and 300 do not, and are no file it can
// hold. Only "New file %0" can pass them: the setup record holds 133 characters.
TEST_F(BadMedia, LongNamesUpToTheLimitOpenAndBeyondItAnswerOne) {
    auto pathOfLength = [&](std::size_t length) {
        std::string path = folder + "\\";
        std::string nested = path;
        // Components below 200 characters: the Unix file system beneath allows 255 a component.
        while (path.size() + 1 + 200 + 4 < length) {
            path += std::string(150, 'd');
            CreateDirectoryA(path.c_str(), nullptr);
            made.push_back(path);
            path += "\\";
        }
        path += std::string(length - path.size() - 4, 'n') + ".avi";
        return path;
    };
    const std::string p259 = pathOfLength(259);
    ASSERT_EQ(p259.size(), 259u);
    ASSERT_TRUE(CopyFileA(CLIP.c_str(), p259.c_str(), FALSE)) << GetLastError();
    made.push_back(p259);
    Run({"a good clip under a name of 259 characters", p259, {0}, false});
    for (std::size_t length : {260u, 300u}) {
        std::string path = pathOfLength(length);
        ASSERT_EQ(path.size(), length);
        // Made through the wide functions, which know no such limit; the object sees the ANSI name.
        std::wstring wide(path.begin(), path.end());
        std::wstring longForm = L"\\\\?\\" + wide;
        std::wstring source(CLIP.begin(), CLIP.end());
        // The file is there: only the length of its name keeps the object from it.
        ASSERT_TRUE(CopyFileW(source.c_str(), longForm.c_str(), FALSE)) << GetLastError();
        Run({"a name of " + std::to_string(length) + " characters", path, {1}, false});
        DeleteFileW(longForm.c_str());
    }
}

TEST_F(BadMedia, NamesOutsideAsciiOpenWhenTheCodePageHoldsThem) {
    std::wstring wideFolder(folder.begin(), folder.end());
    std::wstring source(CLIP.begin(), CLIP.end());
    // Latin letters with accents: in the ANSI code page of a Western system, so the name reaches the
    // object whole and the clip plays.
    std::wstring accented = wideFolder + L"\\clip-\u00e9t\u00e9-\u00df.avi";
    ASSERT_TRUE(CopyFileW(source.c_str(), accented.c_str(), FALSE));
    char ansi[MAX_PATH] = {};
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, 0, accented.c_str(), -1, ansi, sizeof(ansi), nullptr, &lossy);
    made.push_back(ansi);
    Run({"accented Latin letters", ansi, {lossy ? 1 : 0}, true});
    // Letters no Western code page has: the ANSI name holds '?' and names no file.
    std::wstring foreign = wideFolder + L"\\\u65e5\u672c.avi";
    ASSERT_TRUE(CopyFileW(source.c_str(), foreign.c_str(), FALSE));
    char foreignAnsi[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, foreign.c_str(), -1, foreignAnsi, sizeof(foreignAnsi), nullptr, &lossy);
    Run({"letters outside the code page", foreignAnsi, {lossy ? 1 : 0}, true});
    DeleteFileW(foreign.c_str());
    DeleteFileW(accented.c_str());
}

TEST_F(BadMedia, AFileHeldExclusivelyAnswersAndWaitsForNothing) {
    std::string path = folder + "\\locked.avi";
    ASSERT_TRUE(CopyFileA(CLIP.c_str(), path.c_str(), FALSE));
    made.push_back(path);
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    // It is there, so the name check passes; the open fails.
    Run({"a file held with no sharing", path, {-1}, true});
    CloseHandle(lock);
    std::printf("[ figures ] bad media cases: %d\n", cases);
}

// A graph whose set-up fails after the file rendered: an interface the graph does not answer.
// Creation fails with 4, releases the graph and leaves an object that plays the next good file.
TEST_F(BadMedia, AGraphThatCannotBeSetUpFailsTheCreationWithFour) {
    const struct {
        const char* what;
        GUID refused;
    } setups[] = {
        {"seeking refused", IID_IMediaSeeking},
        {"video window refused", IID_IVideoWindow},
    };
    for (const auto& c : setups) {
        SCOPED_TRACE(c.what);
        enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
        graph->refused.push_back(c.refused);
        watchdog.Start(std::string(c.what) + " (creation)", CASE_DEADLINE_MS);
        LRESULT answer = 99;
        mfx::Instance* created = nullptr;
        {
            enginetest::ScriptedGraphRegistration registration(graph);
            created = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, CLIP), 0, 0, &answer);
        }
        EXPECT_EQ(answer, -1);
        ExpectCreationAnswer(answer, RecordOf(created));
        EXPECT_EQ(RecordOf(created).pGB, nullptr);
        EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));
        ExpectStillUsable(created, c.what);
        video.host.DestroyObject(created);
        watchdog.Done();
        ++cases;
    }
}

}  // namespace
