// A video object's creation and destruction through the library's exports, with the stand-in host
// and real clips: the states and answers each setup leads to, and the host's pause/continue pairing.
#include <gtest/gtest.h>

#include "support/VideoHost.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

using mfx::CallbackKind;
using videohost::MakeEditData;
using videohost::RecordOf;
using videohost::VideoHost;

const std::string VIDEO = mfxtest::MediaPath("video_only_320x240.avi");

struct ClipSetup {
    const char* name;
    // VOPT_ bits joined with |; 0 asks for a visible object that does not play by itself.
    uint16_t options;
    // A file name that MediaPath turns into a full path.
    const char* clip;
    int32_t playState;
    int32_t posMark;
    bool shown;
};

class CreationWithClip : public testing::TestWithParam<ClipSetup> {};

TEST_P(CreationWithClip, EndsInTheStateItsOptionsAsk) {
    const ClipSetup& setup = GetParam();
    VideoHost video;
    ASSERT_NE(video.library, nullptr);
    LRESULT answer = 99;
    auto* object = video.Create(
        MakeEditData(200, 150, setup.options, mfxtest::MediaPath(setup.clip)), 40, 30, &answer);
    VideoRunData& r = RecordOf(object);

    EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.rvidLastError, 0);
    ASSERT_TRUE(IsWindow(r.rvidHWnd));
    EXPECT_EQ(r.rvidHWndCopy, r.rvidHWnd);
    EXPECT_EQ(GetParent(r.rvidHWnd), video.host.frameWindow());
    // The header tells the host where the window block lies inside the record, as a byte offset to
    // rvidWindowMark. Moving that field is fine as long as the offset follows it.
    EXPECT_EQ(object->header().windowBlockOffset,
              static_cast<int32_t>(offsetof(VideoRunData, rvidWindowMark)));
    EXPECT_EQ(r.rvidWindowMark, 1);
    // The window carries a pointer to its record, so the record must stay at the same address
    // while the window exists.
    EXPECT_EQ(reinterpret_cast<VideoRunData*>(GetWindowLongPtrA(r.rvidHWnd, GWLP_USERDATA)), &r);
    EXPECT_EQ(r.rvidPlayState, setup.playState);
    EXPECT_EQ(r.rvidPosMark, setup.posMark);
    EXPECT_EQ(videohost::IsShown(r.rvidHWnd), setup.shown);
    EXPECT_NE(r.pMC, nullptr);
    EXPECT_EQ(videohost::RegisteredGraphs().size(), 1u);
    EXPECT_EQ(r.rvidTotalTime, 2000);

    // Paused once; continued once the window exists and once more at the end.
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 2);
    // The pause must come before every other callback of the creation.
    EXPECT_EQ(video.host.calls.front().kind, CallbackKind::Pause);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Subclass, object->record), 1);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Redraw, object->record), 1);
    EXPECT_EQ(object->header().redisplayRequest, 1);
}

// The two options act independently: playing at start decides the play state and position mark,
// hiding decides only whether the window shows. Without play at start the object ends stopped at
// the start, not in PLAY_STATE_CUED, whatever the case name suggests.
INSTANTIATE_TEST_SUITE_P(
    Options, CreationWithClip,
    testing::Values(
        ClipSetup{"CuedOnFirstFrame", 0, "video_only_320x240.avi", PLAY_STATE_STOPPED,
              POS_MARK_AT_START, true},
        ClipSetup{"PlayAtStart", VOPT_PLAY_AT_START, "video_only_320x240.avi", PLAY_STATE_PLAYING,
              POS_MARK_MOVING, true},
        ClipSetup{"HideAtStart", VOPT_HIDE_AT_START, "video_only_320x240.avi", PLAY_STATE_STOPPED,
              POS_MARK_AT_START, false},
        ClipSetup{"HiddenAndPlaying", VOPT_HIDE_AT_START | VOPT_PLAY_AT_START,
              "video_only_320x240.avi", PLAY_STATE_PLAYING, POS_MARK_MOVING, false}),
    [](const testing::TestParamInfo<ClipSetup>& info) { return std::string(info.param.name); });

TEST(Creation, WithoutDefaultSizeTheWindowTakesTheObjectsPlaceAndSize) {
    VideoHost video;
    // The origin is set before Create because the window is placed during creation. The object's
    // position is taken relative to it: 40 - 10 gives 30 and 30 - 5 gives 25.
    video.host.runHeader().displayOriginX = 10;
    video.host.runHeader().displayOriginY = 5;
    auto* object = video.Create(MakeEditData(200, 150, 0, VIDEO), 40, 30);
    VideoRunData& r = RecordOf(object);
    RECT place = videohost::RectInParent(r.rvidHWnd);
    EXPECT_EQ(place.left, 30);
    EXPECT_EQ(place.top, 25);
    EXPECT_EQ(place.right - place.left, 200);
    EXPECT_EQ(place.bottom - place.top, 150);
    EXPECT_EQ(object->header().width, 200);
    EXPECT_EQ(object->header().height, 150);
}

TEST(Creation, DefaultSizeGivesTheObjectTheWindowsOuterSizePlusOne) {
    // The window's edge lies on both sides of the picture, hence twice the system metric. With an
    // edge of 2 pixels, a 320 by 240 clip needs a window of 324 by 244.
    const int edgeX = 2 * GetSystemMetrics(SM_CXEDGE);
    const int edgeY = 2 * GetSystemMetrics(SM_CYEDGE);
    // X2 doubles the picture but not the edge, so the width is 640 + edgeX. A clip with sound
    // alone has no picture to measure and gets a window of 32 by 32.
    struct Case {
        uint16_t options;
        const char* clip;
        int windowWidth;
        int windowHeight;
    } cases[] = {
        {VOPT_DEFAULT_SIZE, "video_only_320x240.avi", 320 + edgeX, 240 + edgeY},
        {VOPT_DEFAULT_SIZE | VOPT_X2, "video_only_320x240.avi", 640 + edgeX, 480 + edgeY},
        {VOPT_X2, "video_only_320x240.avi", 200, 150},  // X2 alone changes nothing
        {VOPT_DEFAULT_SIZE, "audio_only_1s.wav", 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " options 0x" << std::hex << c.options);
        VideoHost video;
        LRESULT answer = 99;
        auto* object = video.Create(MakeEditData(200, 150, c.options, mfxtest::MediaPath(c.clip)),
                                    40, 30, &answer);
        VideoRunData& r = RecordOf(object);
        EXPECT_EQ(answer, 0);
        RECT window{};
        GetWindowRect(r.rvidHWnd, &window);
        EXPECT_EQ(window.right - window.left, c.windowWidth);
        EXPECT_EQ(window.bottom - window.top, c.windowHeight);
        // The extra pixel belongs to the object's header and not to the window: the sound clip
        // gives a window of 32 and a header of 33. Without default size both stay at 200 by 150.
        int extra = (c.options & VOPT_DEFAULT_SIZE) ? 1 : 0;
        EXPECT_EQ(object->header().width, c.windowWidth + extra);
        EXPECT_EQ(object->header().height, c.windowHeight + extra);
        RECT place = videohost::RectInParent(r.rvidHWnd);
        if (!(c.options & VOPT_X2)) {  // "X2" parks the window until the next display
            EXPECT_EQ(place.left, 40);
            EXPECT_EQ(place.top, 30);
        }
    }
}

// The refused frame format shows up only as a length of -1 frames; the answer, the last error and
// the length in milliseconds are those of a normal creation.
TEST(Creation, FrameModeIsAskedOfTheGraphButNotRequired) {
    VideoHost video;
    LRESULT answer = 99;
    auto* object = video.Create(MakeEditData(200, 150, VOPT_FRAME_MODE, VIDEO), 0, 0, &answer);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.rvidLastError, 0);
    // Wine's splitter refuses frame time formats, so there is no length in frames here.
    EXPECT_EQ(r.rvidTotalFrames, -1);
    EXPECT_EQ(r.rvidTotalTime, 2000);
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);
}

TEST(Creation, WithoutFileTheObjectHasItsWindowAndNoMedia) {
    // The second set asks for playing too, yet without media the state must stay stopped. Hiding
    // still takes effect, because the window exists in both cases.
    for (uint16_t options : {uint16_t{0}, uint16_t{VOPT_HIDE_AT_START | VOPT_PLAY_AT_START}}) {
        SCOPED_TRACE(options);
        VideoHost video;
        LRESULT answer = 99;
        auto* object = video.Create(MakeEditData(64, 48, options), 5, 6, &answer);
        VideoRunData& r = RecordOf(object);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(r.rvidLastError, 0);
        EXPECT_EQ(r.rvidPlayState, PLAY_STATE_STOPPED);
        EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_START);
        // With no file name, no graph is built at all, unlike for a file that cannot be rendered,
        // where pGB is set and pMC is null.
        EXPECT_EQ(r.pGB, nullptr);
        EXPECT_EQ(r.pMC, nullptr);
        ASSERT_TRUE(IsWindow(r.rvidHWnd));
        EXPECT_EQ(videohost::IsShown(r.rvidHWnd), options == 0);
        EXPECT_TRUE(videohost::RegisteredGraphs().empty());
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 2);
        EXPECT_EQ(video.host.CountCalls(CallbackKind::Redraw, object->record), 1);
    }
}

TEST(Creation, AFileNoFilterRendersIsNoFailure) {
    VideoHost video;
    LRESULT answer = 99;
    auto* object = video.Create(
        MakeEditData(100, 80, VOPT_HIDE_AT_START, mfxtest::MediaPath("not_media.avi")), 12, 14,
        &answer);
    VideoRunData& r = RecordOf(object);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(r.rvidLastError, 0);
    // A file that cannot be rendered leaves the object cued, while one without a file name ends
    // stopped.
    EXPECT_EQ(r.rvidPlayState, PLAY_STATE_CUED);
    EXPECT_EQ(r.rvidPosMark, POS_MARK_AT_START);
    EXPECT_NE(r.pGB, nullptr);
    EXPECT_EQ(r.pMC, nullptr);
    EXPECT_TRUE(videohost::RegisteredGraphs().empty());
    // The window was placed by the display step and left shown, "Hide at start" or not.
    EXPECT_TRUE(videohost::IsShown(r.rvidHWnd));
    RECT place = videohost::RectInParent(r.rvidHWnd);
    EXPECT_EQ(place.left, 12);
    EXPECT_EQ(place.top, 14);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 2);

    // Cued without media: "file is opened?" and "start of video?" in every turn.
    video.host.calls.clear();
    // The list was emptied first, so it holds these two turns alone. The object stays cued, so the
    // same pair is raised in both, in this order.
    video.host.Turn();
    video.host.Turn();
    EXPECT_EQ(videohost::RaisedConditions(video.host, object->record),
              (std::vector<LPARAM>{CND_FILE_OPENED, CND_START_OF_VIDEO, CND_FILE_OPENED, CND_START_OF_VIDEO}));
}

TEST(Creation, WithoutTheWindowClassItFailsWithLastError8) {
    VideoHost video;
    // Free unregisters "VidPlayer": the host ends the library's use before creating anything.
    video.library->Free(&video.host.environment());
    LRESULT answer = 99;
    auto* object = video.Create(MakeEditData(64, 48, 0, VIDEO), 0, 0, &answer);
    VideoRunData& r = RecordOf(object);
    // Failure ends the creation before a graph is built or the window is subclassed, so neither
    // needs undoing.
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(r.rvidLastError, 8);
    EXPECT_EQ(r.rvidHWnd, nullptr);
    EXPECT_EQ(r.pGB, nullptr);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause, object->record), 1);
    // One Continue answers the one Pause. The second Continue of a successful creation belongs to
    // the step after the window exists, which is not reached here.
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue, object->record), 1);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Subclass, object->record), 0);
    EXPECT_EQ(videohost::CountChildWindows(video.host.frameWindow()), 0);
}

TEST(Creation, AFreshLoadWithoutInitializeHasNoWindowClass) {
    // The host and the library are set up by hand instead of through VideoHost, so that nothing
    // calls Initialize between loading and creating.
    mfx::HostRuntime host;
    std::string error;
    auto library = mfx::ExtensionLibrary::Load(mfxtest::ProgramDir() + "\\Flickbox.mfx",
                                               &host.environment(), &error);
    ASSERT_NE(library, nullptr) << error;
    VideoEditData data = MakeEditData(64, 48, 0);
    LRESULT answer = 99;
    auto* object = host.CreateObject(*library, &data, sizeof data, 0, 0, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(RecordOf(object).rvidLastError, 8);
    EXPECT_EQ(host.CountCalls(CallbackKind::Pause, object->record), 1);
    EXPECT_EQ(host.CountCalls(CallbackKind::Continue, object->record), 1);
    host.DestroyObject(object);  // before the library goes
}

TEST(Creation, ASecondCreationOnTheSameRecordIsRefused) {
    VideoHost video;
    auto* object = video.Create(MakeEditData(64, 48, 0, VIDEO), 0, 0);
    VideoRunData& r = RecordOf(object);
    // Window and graph are remembered to prove that the refused call neither replaces nor releases
    // them.
    HWND window = r.rvidHWnd;
    IGraphBuilder* graph = r.pGB;
    video.host.calls.clear();
    // Calls the export directly with the record and edit data already in use, since Create would
    // make a new object.
    LRESULT answer = video.library->createRunObject(object->record, object->editData.data(), nullptr);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(r.rvidLastError, 16);
    EXPECT_EQ(r.rvidHWnd, window);
    EXPECT_EQ(r.pGB, graph);
    // The refusal comes before the host is paused, but the call still ends with one Continue.
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Pause), 0);
    EXPECT_EQ(video.host.CountCalls(CallbackKind::Continue), 1);
    EXPECT_EQ(videohost::RegisteredGraphs().size(), 1u);
}

TEST(Destruction, LeavesNoWindowNoGraphAndNoQuitMessage) {
    // Object a is tried without and with a graph of its own. Object b always has one, which shows
    // whether destroying a disturbs its neighbour.
    for (const std::string& clip : {std::string(), VIDEO}) {
        SCOPED_TRACE(clip);
        VideoHost video;
        auto* a = video.Create(MakeEditData(64, 48, VOPT_PLAY_AT_START, clip), 0, 0);
        auto* b = video.Create(MakeEditData(64, 48, 0, VIDEO), 100, 0);
        // The handle is copied because a's record cannot be read once the object is destroyed.
        HWND windowA = RecordOf(a).rvidHWnd;
        ASSERT_TRUE(IsWindow(windowA));
        EXPECT_EQ(videohost::RegisteredGraphs().size(), clip.empty() ? 1u : 2u);
        // Messages left over from creation are handled first, so a quit message found later must
        // come from the destruction.
        video.host.PumpMessages();

        video.host.DestroyObject(a);
        EXPECT_FALSE(IsWindow(windowA));
        // A WM_QUIT posted when a video window goes would end the host's message loop, and the
        // whole application with it.
        EXPECT_FALSE(videohost::QuitMessageWaiting());
        EXPECT_EQ(videohost::RegisteredGraphs().size(), 1u);  // b's only
        // The frame's count takes in nested windows, so what remains is b's own window, the + 1,
        // and the windows inside it.
        EXPECT_EQ(videohost::CountChildWindows(video.host.frameWindow()),
                  videohost::CountChildWindows(RecordOf(b).rvidHWnd) + 1);

        video.host.DestroyObject(b);
        EXPECT_FALSE(videohost::QuitMessageWaiting());
        EXPECT_TRUE(videohost::RegisteredGraphs().empty());
        EXPECT_EQ(videohost::CountChildWindows(video.host.frameWindow()), 0);
    }
}

}  // namespace
