// The showcase (examples/showcase.json) in mfxrun.exe with both libraries: the trace shows the clip's
// end raised by the object, the loop event restarting it, the clicks routed to the object pausing
// and resuming it, and the volume and size actions in the expressions watched.
#include <gtest/gtest.h>

#include <algorithm>

#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;
using nlohmann::json;

bool Raised(const json& line, int code) {
    for (const auto& r : line["raised"]) {
        if (r["object"] == "clip" && r["code"].get<int>() == code) return true;
    }
    return false;
}

class Showcase : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = FreshOutputDir("showcase");
        result_ = RunMfxrun({SourcePath("examples/showcase.json"), "--snapshot", dir_, "--trace", dir_ + "\\trace.jsonl"});
        trace_ = ReadTrace(dir_ + "\\trace.jsonl");
    }
    static void TearDownTestSuite() { RemoveOutputDirIfAllPassed(dir_); }
    // The line of a turn (turns start at 1).
    static const json& Turn(int64_t turn) { return trace_.at(static_cast<std::size_t>(turn - 1)); }
    static json Watch(int64_t turn, const char* label) { return Turn(turn)["watch"][label]; }

    static std::string dir_;
    static ProcessResult result_;
    static std::vector<json> trace_;
};

std::string Showcase::dir_;
ProcessResult Showcase::result_;
std::vector<json> Showcase::trace_;

TEST_F(Showcase, RunsAllItsTurnsWithoutErrors) {
    ASSERT_EQ(result_.exitCode, 0) << result_.err << result_.out;
    ASSERT_EQ(trace_.size(), 400u);
    for (const auto& line : trace_) EXPECT_TRUE(line["errors"].empty()) << line.dump();
    EXPECT_EQ(Watch(400, "clip.Last Error(").get<int>(), 0);
    EXPECT_EQ(Watch(400, "clip.Video Total Time(").get<int>(), 3);
    for (const char* name : {"mask-on", "paused", "bigger", "turn-000050", "last"}) {
        EXPECT_TRUE(FileExists(dir_ + "\\" + name + ".png")) << name;
    }
}

TEST_F(Showcase, TheEndOfTheClipRestartsIt) {
    std::vector<int64_t> loops = FiredTurns(trace_, 0);
    ASSERT_GE(loops.size(), 2u) << "the clip did not end twice";
    for (int64_t turn : loops) {
        // The loop event runs when the object raises "end of video?", in that very turn...
        EXPECT_TRUE(Raised(Turn(turn), 1)) << turn;
        // ...and "Goto beginning" and "Play video" took the clip away from its end: it plays again
        // for a good part of its three seconds before it ends again.
        for (int64_t after = turn + 1; after <= std::min<int64_t>(turn + 25, 400); ++after) {
            EXPECT_FALSE(Raised(Turn(after), 1)) << "raised in turn " << after << ", the loop ran in " << turn;
        }
    }
    // The clip was well into its three seconds before it first ended.
    EXPECT_GT(Watch(loops[0] - 10, "clip.Video Time(").get<double>(), 1.0);
}

TEST_F(Showcase, ALeftClickPausesAndARightClickResumes) {
    // The click sent in turn 100 reaches the player window with that turn's messages; the object's
    // routing raises "User %0 within %o" at once and the left-click event pauses the clip. On a
    // loaded machine the message can arrive with the next turn's messages instead.
    std::vector<int64_t> paused = FiredTurns(trace_, 5);
    ASSERT_EQ(paused.size(), 1u);
    int64_t pauseTurn = paused[0];
    EXPECT_TRUE(pauseTurn == 100 || pauseTurn == 101) << pauseTurn;
    EXPECT_TRUE(Raised(Turn(pauseTurn), 2));
    for (int64_t turn = pauseTurn + 2; turn <= 140; ++turn) EXPECT_TRUE(Raised(Turn(turn), 11)) << turn;
    double frozen = Watch(110, "clip.Video Time(").get<double>();
    EXPECT_EQ(Watch(130, "clip.Video Time(").get<double>(), frozen);
    std::vector<int64_t> resumed = FiredTurns(trace_, 7);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_TRUE(resumed[0] == 140 || resumed[0] == 141) << resumed[0];
    EXPECT_FALSE(Raised(Turn(145), 11));
}

TEST_F(Showcase, PicturesShowTheClipAndTheMaskedBlur) {
    mfx::app::Picture tile = ReadPicture(SourcePath("examples/media/background.png"));
    mfx::app::Picture paused = ReadPicture(dir_ + "\\paused.png");
    ASSERT_EQ(paused.width, 480);
    // The clip's picture (a test pattern of bright bars) fills the player window at (16, 16).
    int bright = 0;
    for (int y = 16; y < 136; y += 2) {
        for (int x = 16; x < 176; x += 2) bright += (Rgb(paused, x, y) & 0xC0C0C0) != 0;
    }
    EXPECT_GT(bright, 80 * 60 / 2) << "the video area is dark";
    // In turn 75 the blur's mask came from the overlay: an ellipse stretched over its 200 x 150.
    mfx::app::Picture masked = ReadPicture(dir_ + "\\mask-on.png");
    ASSERT_EQ(masked.width, 480);
    auto background = [&](int x, int y) { return Rgb(tile, (x + 75) % 128, y % 128); };
    // Corners of the blur (black in the mask) keep the background, moved 75 pixels by then.
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(Rgb(masked, 231 + d, 31 + d), background(231 + d, 31 + d));
        EXPECT_EQ(Rgb(masked, 428 - d, 178 - d), background(428 - d, 178 - d));
    }
    // Inside the ellipse, below the label, the checkerboard's edges are blurred away.
    int blurred = 0;
    for (int y = 110; y < 160; ++y) {
        for (int x = 280; x < 380; ++x) blurred += Rgb(masked, x, y) != background(x, y);
    }
    EXPECT_GT(blurred, 100 * 50 / 4);
}

TEST_F(Showcase, VolumeAndSizeActionsShowInTheExpressions) {
    EXPECT_EQ(Watch(61, "clip.GetVolume(").get<int>(), 40);
    EXPECT_EQ(Watch(259, "clip.Video X Size(").get<int>(), 160);
    EXPECT_EQ(Watch(260, "clip.Video X Size(").get<int>(), 200);
    EXPECT_EQ(Watch(400, "clip.Video X Size(").get<int>(), 200);
}

}  // namespace
