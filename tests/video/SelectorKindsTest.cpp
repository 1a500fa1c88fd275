// A small file of every kind the "Media" file selector offers, played through the object's exports
// as an author's application would: created with "Play video at start", it answers 0, knows the
// length the platform's own graph gives the file, and reaches "end of video?". A kind the platform
// cannot render leaves an object without media that plays a good clip next. The files come from
// tests/media/make_media.sh; each run prints what rendered.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "catalog/VideoRoutines.h"
#include "support/VideoHost.h"

namespace {

using namespace catalog::video;

using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

constexpr DWORD END_DEADLINE_MS = 15000;

struct Kind {
    const char* file;  // in tests/media/kinds
    bool renders;      // on the platform scripts/setup installs: neither BMP nor Targa pictures do
};

// In the order of the selector's filter list.
const Kind KINDS[] = {
    // Video files
    {"clip.avi", true}, {"clip.qt", true}, {"clip.mov", true}, {"clip.mpg", true},
    {"clip.mpeg", true}, {"clip.m1v", true}, {"clip.dat", true},
    // Audio files
    {"clip.wav", true}, {"clip.mpa", true}, {"clip.mp2", true}, {"clip.mp3", true},
    {"clip.au", true}, {"clip.aif", true}, {"clip.aiff", true}, {"clip.snd", true},
    // WMT files
    {"clip.asf", true}, {"clip.wma", true}, {"clip.wmv", true},
    // MIDI files
    {"clip.mid", true}, {"clip.midi", true}, {"clip.rmi", true},
    // Image files
    {"picture.jpg", true}, {"picture.bmp", false}, {"picture.gif", true}, {"picture.tga", false},
};

std::string KindPath(const char* file) { return mfxtest::MediaPath(std::string("kinds/") + file); }

// The length in milliseconds that a graph of the test's own gives the file, as the object reads it;
// nothing when no filter renders the file.
std::optional<int32_t> PlatformLength(const std::string& path, HRESULT* renderResult = nullptr) {
    IGraphBuilder* graph = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph)))) {
        ADD_FAILURE() << "no graph of the test's own";
        return std::nullopt;
    }
    std::wstring wide(path.begin(), path.end());
    std::optional<int32_t> length;
    IMediaPosition* position = nullptr;
    const HRESULT rendered = graph->RenderFile(wide.c_str(), nullptr);
    if (renderResult) *renderResult = rendered;
    if (SUCCEEDED(rendered) &&
        SUCCEEDED(graph->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&position)))) {
        REFTIME seconds = 0.0;
        if (SUCCEEDED(position->get_Duration(&seconds))) length = static_cast<int32_t>(seconds * 1000.0);
        position->Release();
    }
    graph->Release();
    return length;
}

bool EndRaised(const VideoHost& video, mfx::Instance* object) {
    const auto raised = videohost::RaisedConditions(video.host, object->record);
    return std::find(raised.begin(), raised.end(), CND_END_OF_VIDEO) != raised.end();
}

// Turns of the host's loop until the object raises "end of video?".
bool PlaysToItsEnd(VideoHost& video, mfx::Instance* object) {
    const DWORD start = GetTickCount();
    while (!EndRaised(video, object)) {
        if (GetTickCount() - start > END_DEADLINE_MS) return false;
        video.host.Turn();
        Sleep(10);
    }
    return true;
}

// The platform fault that tests/platform/wine-audio-renderer-busy.tests names.
void ReportNoAudioRenderer(const Kind& kind) {
    std::printf("[ platform ] %s: the platform's own graph cannot render a file it renders (0x%08lx)\n",
                kind.file, static_cast<unsigned long>(VFW_E_CANNOT_RENDER));
}

void PlaysThroughTheObject(const Kind& kind) {
    const std::string path = KindPath(kind.file);
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    VideoHost video;
    HRESULT rendered = S_OK;
    const std::optional<int32_t> length = PlatformLength(path, &rendered);
    std::printf("[ kind     ] %-12s %s\n", kind.file,
                length ? ("renders, " + std::to_string(*length) + " ms").c_str() : "does not render");
    if (kind.renders && rendered == VFW_E_CANNOT_RENDER) ReportNoAudioRenderer(kind);
    ASSERT_EQ(length.has_value(), kind.renders) << "the platform's own graph";

    LRESULT answer = 99;
    mfx::Instance* object = video.Create(MakeEditData(160, 120, VOPT_PLAY_AT_START, path), 0, 0, &answer);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(answer, 0);
    if (kind.renders) {
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_NE(r.pMC, nullptr);
        // Whether the platform still renders the file, when the object's graph did not.
        if (!r.pMC && !PlatformLength(path, &rendered) && rendered == VFW_E_CANNOT_RENDER)
            ReportNoAudioRenderer(kind);
        EXPECT_EQ(r.rvidTotalTime, *length);
        EXPECT_EQ(video.host.CallExpression(*object, EXP_TOTAL_TIME), *length / 1000);
        EXPECT_TRUE(PlaysToItsEnd(video, object)) << "no \"end of video?\" within " << END_DEADLINE_MS << " ms";
    } else {
        // Not fully set up: the graph manager alone, no media to play.
        EXPECT_NE(r.pGB, nullptr);
        EXPECT_EQ(r.pMC, nullptr);
        const std::string good = KindPath("clip.avi");
        video.host.CallAction(*object, ACT_NEW_FILE, reinterpret_cast<LPARAM>(good.c_str()));
        EXPECT_EQ(r.rvidLastError, 0) << "a good clip after it";
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_PLAYING);
        EXPECT_TRUE(PlaysToItsEnd(video, object)) << "the good clip after it";
    }
    video.host.DestroyObject(object);
}

class SelectorKinds : public testing::TestWithParam<Kind> {};

TEST_P(SelectorKinds, PlaysThroughTheObjectWithThePlatformsLength) { PlaysThroughTheObject(GetParam()); }

std::string KindName(const testing::TestParamInfo<Kind>& info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

// A program for each kind, the programs one after another (tests/video/CMakeLists.txt): Wine's
// audio renderer, playing in several processes of one prefix at once, sometimes cannot be had, and
// many graphs in one process meet Wine's read past the filter data (tests/platform).
INSTANTIATE_TEST_SUITE_P(Selector, SelectorKinds, testing::ValuesIn(KINDS), KindName);

}  // namespace
