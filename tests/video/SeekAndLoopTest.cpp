// What an author sees after a seek: the reference's loop ("end of video?": "Goto beginning", then
// "Play video") three times, "Goto time" in the middle of play, and "Goto time" while paused, then
// "Resume video", on real clips through the loaded Flickbox.mfx, run as the host runs it (a turn
// every 20 ms). Each pass must bring "Video Time(" back to the target within a few turns, have it
// rise with the wall clock from there, raise "end of video?" again when the rest of the clip has
// played, and let the object go promptly at the end.
//
// The graph's clips run in the usual prefix, the Media Foundation ones in the stock prefix kind
// (whose DirectShow renders no ISO media). Where the engine's picture can be read back (Media
// Foundation draws into the player window itself) the moving bar of the clip must stand where the
// position says; a graph's renderer window inside a child window reads black under Wine 8 by every
// route, so there the positions and the end decide.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "TestPaths.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "records/VideoOptions.h"
#include "support/WindowPixels.h"

using namespace videohost;
using namespace catalog::video;

namespace {

enum class Engine { Graph, MediaFoundation };

struct Clip {
    const char* name;
    const char* file;
    Engine engine;
};

std::string ClipName(const ::testing::TestParamInfo<Clip>& info) { return info.param.name; }

// Every clip is 2 s long.
constexpr double LENGTH_S = 2.0;
constexpr int TURN_MS = 20;
constexpr int SIDE_W = 160, SIDE_H = 120;  // a quarter of the 320 x 240 picture
// The bar's left edge moves right by 0.45 of the width a second; the band is the bottom quarter.
constexpr double BAR_PIXELS_PER_SECOND = SIDE_W * 9.0 / 20.0;
constexpr int BAND_ROW = SIDE_H * 7 / 8;

class SeekAndLoop : public ::testing::TestWithParam<Clip> {
protected:
    ComApartment com;
    VideoHost video{ShownFrame()};  // the pixels are read back from the screen
    mfx::Instance* object = nullptr;

    void SetUp() override {
        LRESULT answer = -2;
        object = video.Create(MakeEditData(SIDE_W, SIDE_H, 0, mfxtest::MediaPath(GetParam().file)), 20, 20, &answer);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(answer, 0);
        VideoRunData& r = RecordOf(object);
        if (GetParam().engine == Engine::Graph) {
            ASSERT_NE(r.pMC, nullptr) << "the graph should render " << GetParam().file;
        } else {
            ASSERT_NE(r.pMF, nullptr) << "the stock prefix kind should play " << GetParam().file
                                      << " through Media Foundation";
        }
        ASSERT_NEAR(r.rvidTotalTime, LENGTH_S * 1000, 250);
    }

    void TearDown() override {
        if (!object) return;
        DWORD start = GetTickCount();
        video.host.DestroyObject(object);
        EXPECT_LT(GetTickCount() - start, 3000u) << "destruction held the host";
    }

    VideoRunData& r() { return RecordOf(object); }
    // Media Foundation's picture is drawn by the object and can be read: its clips all carry the
    // moving bar of make_media.sh's ISO picture.
    bool PictureReadable() const { return GetParam().engine == Engine::MediaFoundation; }

    void Act(Action code, LPARAM p = 0) { video.host.CallAction(*object, code, p); }

    double Time() {
        r().header.flags = 0;
        uint32_t bits = static_cast<uint32_t>(video.host.CallExpression(*object, EXP_TIME));
        float seconds = 0.0f;
        std::memcpy(&seconds, &bits, sizeof seconds);
        return seconds;
    }
    bool EndRaised() { return video.host.CallCondition(*object, CND_END_OF_VIDEO) != 0; }

    // Host turns until the predicate holds after a turn, at most ms; answers the predicate.
    template <class Predicate>
    bool TurnsUntil(Predicate done, DWORD ms) {
        DWORD start = GetTickCount();
        for (;;) {
            video.host.Turn();
            if (done()) return true;
            if (GetTickCount() - start >= ms) return false;
            video.host.PumpUntil([] { return false; }, TURN_MS);
        }
    }
    void Turns(DWORD ms) { TurnsUntil([] { return false; }, ms); }

    // Where the picture in the player window stands, in seconds of the clip, from its moving bar:
    // -1 when the band holds no bar.
    double PictureTime() {
        video.host.Display(*object);
        for (int x = 0; x < SIDE_W; ++x) {
            if (Near(PixelAt(r().rvidHWnd, x, BAND_ROW), RGB(255, 255, 255), 70)) return x / BAR_PIXELS_PER_SECOND;
        }
        return -1.0;
    }

    // One pass from a seek to `target` seconds: the position is back there within half a second
    // of turns, then rises with the clock, the picture (where readable) follows it, and the end is
    // raised once the rest of the clip has played. `paused`: the seek was made while paused, so
    // the position must hold until `resume` is done.
    void PlaysOnFrom(double target, const char* what, bool paused = false) {
        SCOPED_TRACE(what);
        DWORD seekedAt = GetTickCount();
        ASSERT_TRUE(TurnsUntil([&] { return std::abs(Time() - target) < 0.25; }, 500))
            << "\"Video Time(\" reads " << Time() << " s, not back near " << target;
        if (paused) {
            double held = Time();
            Turns(400);
            EXPECT_NEAR(Time(), held, 0.05) << "a paused video moved";
            if (PictureReadable()) {
                double picture = PictureTime();
                EXPECT_NEAR(picture, target, 0.2) << "the paused picture stands at the new position";
            }
            EXPECT_FALSE(EndRaised());
            Act(ACT_RESUME);
            seekedAt = GetTickCount();
        }

        // Rising with the wall clock, for at least half a second.
        double first = Time();
        DWORD firstAt = GetTickCount();
        double firstPicture = PictureReadable() ? PictureTime() : 0.0;
        Turns(500);
        double second = Time();
        double wall = (GetTickCount() - firstAt) / 1000.0;
        EXPECT_GT(second - first, wall * 0.6) << "\"Video Time(\" went from " << first << " to " << second
                                               << " s in " << wall << " s of play";
        EXPECT_LT(second - first, wall * 1.4 + 0.1) << "the position runs away";
        if (PictureReadable()) {
            double picture = PictureTime();
            EXPECT_GT(picture - firstPicture, 0.2) << "the picture did not move: bar at " << firstPicture
                                                   << " s, then " << picture << " s";
            EXPECT_NEAR(picture, Time(), 0.25) << "the picture shows another time than the position";
        }
        EXPECT_FALSE(EndRaised()) << "the end came before the clip had played";

        // The end, when the rest of the clip has played, and not long after.
        ASSERT_TRUE(TurnsUntil([&] { return EndRaised(); }, static_cast<DWORD>((LENGTH_S - target) * 1000) + 2000))
            << "no end within 2 s of the clip's; \"Video Time(\" reads " << Time();
        double took = (GetTickCount() - seekedAt) / 1000.0;
        EXPECT_GT(took, LENGTH_S - target - 0.4) << "the end came too soon after the seek";
        EXPECT_NEAR(Time(), LENGTH_S, 0.25);
    }
};

TEST_P(SeekAndLoop, TheReferencesLoopPlaysTheClipThreeTimesMore) {
    Act(ACT_PLAY);
    ASSERT_TRUE(TurnsUntil([&] { return EndRaised(); }, 5000)) << "the first play never ended";
    for (int loop = 1; loop <= 3; ++loop) {
        // The reference's event: at the end, from the beginning, and play.
        Act(ACT_GOTO_START);
        Act(ACT_PLAY);
        PlaysOnFrom(0.0, ("loop " + std::to_string(loop)).c_str());
        if (HasFatalFailure()) return;
    }
}

TEST_P(SeekAndLoop, GotoTimeInTheMiddleOfPlayGoesOnFromThere) {
    Act(ACT_PLAY);
    ASSERT_TRUE(TurnsUntil([&] { return Time() > 0.3; }, 3000));
    Act(ACT_GOTO_TIME, 1);
    EXPECT_EQ(r().rvidPlayState, PLAY_STATE_PLAYING) << "a seek past the start does not change the play state";
    PlaysOnFrom(1.0, "forward to 1 s");
    if (HasFatalFailure()) return;
    // And backward, from the end.
    Act(ACT_GOTO_TIME, 1);
    Act(ACT_PLAY);
    PlaysOnFrom(1.0, "back to 1 s from the end");
}

TEST_P(SeekAndLoop, GotoTimeWhilePausedShowsThereAndResumesFromThere) {
    Act(ACT_PLAY);
    ASSERT_TRUE(TurnsUntil([&] { return Time() > 0.3; }, 3000));
    Act(ACT_PAUSE);
    EXPECT_EQ(r().rvidPlayState, PLAY_STATE_PAUSED);
    Act(ACT_GOTO_TIME, 1);
    EXPECT_EQ(r().rvidPlayState, PLAY_STATE_PAUSED) << "the seek does not change whether the video runs";
    PlaysOnFrom(1.0, "paused at 1 s", true);
}

// A time outside the clip, past its end or before its start: the graph is handed it as it is and,
// under Wine, ends the clip at once; Media Foundation refuses it, and the clip plays on.
TEST_P(SeekAndLoop, GotoTimeOutsideTheClipEndsIt) {
    // Wine's graph over an MPEG-1 program stream wedges on a seek to its end or past it, even
    // stopped (no end comes, and its release never returns): docs/reliability.md.
    if (std::string(GetParam().name) == "mpeg1_mp2") GTEST_SKIP() << "Wine's MPEG-1 graph wedges on a seek to its end";
    for (int target : {10, -2}) {
        SCOPED_TRACE("Goto time " + std::to_string(target));
        Act(ACT_GOTO_START);
        Act(ACT_PLAY);
        ASSERT_TRUE(TurnsUntil([&] { return Time() > 0.3; }, 3000));
        Act(ACT_GOTO_TIME, target);
        EXPECT_TRUE(TurnsUntil([&] { return EndRaised(); }, 500)) << "\"Video Time(\" reads " << Time();
        EXPECT_NEAR(Time(), LENGTH_S, 0.05);
    }
}

// MJPEG with PCM, H.264 with AAC, H.264 alone, MPEG-1 with MPEG audio: every kind of file with and
// without sound that the usual prefix's graph plays.
INSTANTIATE_TEST_SUITE_P(Graph, SeekAndLoop,
                         ::testing::Values(Clip{"avi_mjpeg_pcm", "video_audio_320x240.avi", Engine::Graph},
                                           Clip{"mp4_h264_aac", "h264_aac_320x240.mp4", Engine::Graph},
                                           Clip{"mp4_h264_silent", "h264_only_320x240.mp4", Engine::Graph},
                                           Clip{"mpeg1_mp2", "mpeg1_mp2_320x240.mpg", Engine::Graph}),
                         ClipName);

// The small clips, and HD as authors' files come (High profile with B-frames, 30 fps).
INSTANTIATE_TEST_SUITE_P(MediaFoundation, SeekAndLoop,
                         ::testing::Values(Clip{"mp4_h264_aac", "h264_aac_320x240.mp4", Engine::MediaFoundation},
                                           Clip{"mp4_h264_silent", "h264_only_320x240.mp4", Engine::MediaFoundation},
                                           Clip{"hd720_h264_aac", "h264_aac_1280x720.mp4", Engine::MediaFoundation},
                                           Clip{"hd720_h264_silent", "h264_only_1280x720.mp4", Engine::MediaFoundation},
                                           Clip{"hd1080_h264_aac", "h264_aac_1920x1080.mp4", Engine::MediaFoundation},
                                           Clip{"hd1080_h264_silent", "h264_only_1920x1080.mp4",
                                                Engine::MediaFoundation}),
                         ClipName);

}  // namespace
