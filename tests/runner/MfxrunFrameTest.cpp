// mfxrun.exe with the host's own objects and events only (examples/frame.json): the loop's turns and
// clock, the built-in conditions and actions, and the pictures of the frame as it is on the screen.
#include <gtest/gtest.h>

#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;

class FrameExample : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = FreshOutputDir("frame-example");
        result_ = RunMfxrun({SourcePath("examples/frame.json"), "--snapshot", dir_, "--trace", dir_ + "\\trace.jsonl"});
        trace_ = ReadTrace(dir_ + "\\trace.jsonl");
    }
    static void TearDownTestSuite() { RemoveOutputDirIfAllPassed(dir_); }
    static std::string dir_;
    static ProcessResult result_;
    static std::vector<nlohmann::json> trace_;
};

std::string FrameExample::dir_;
ProcessResult FrameExample::result_;
std::vector<nlohmann::json> FrameExample::trace_;

TEST_F(FrameExample, RunsItsTurnsAndSaysSo) {
    ASSERT_EQ(result_.exitCode, 0) << result_.err;
    EXPECT_NE(result_.out.find("60 turns"), std::string::npos) << result_.out;
    EXPECT_NE(result_.out.find("errors: none"), std::string::npos) << result_.out;
    ASSERT_EQ(trace_.size(), 60u);
    int64_t lastMs = -1;
    for (std::size_t i = 0; i < trace_.size(); ++i) {
        EXPECT_EQ(trace_[i]["turn"].get<int64_t>(), static_cast<int64_t>(i + 1));
        EXPECT_GE(trace_[i]["ms"].get<int64_t>(), lastMs);
        lastMs = trace_[i]["ms"].get<int64_t>();
        EXPECT_TRUE(trace_[i]["errors"].empty()) << trace_[i].dump();
    }
}

TEST_F(FrameExample, BuiltInConditionsHoldInTheirTurns) {
    EXPECT_EQ(FiredTurns(trace_, 0), (std::vector<int64_t>{1}));
    EXPECT_EQ(FiredTurns(trace_, 1), (std::vector<int64_t>{20, 40, 60}));
    EXPECT_EQ(FiredTurns(trace_, 3), (std::vector<int64_t>{30}));
    // The click sent in turn 30 reaches the frame window in that turn's messages; the host sees it
    // on the badge in the next turn's events.
    EXPECT_EQ(FiredTurns(trace_, 2), (std::vector<int64_t>{31}));
    // Every 200 ms: exactly in the turns whose clock passed a new multiple of 200.
    std::vector<int64_t> expected;
    for (std::size_t i = 1; i < trace_.size(); ++i) {
        if (trace_[i]["ms"].get<int64_t>() / 200 > trace_[i - 1]["ms"].get<int64_t>() / 200) {
            expected.push_back(trace_[i]["turn"].get<int64_t>());
        }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(FiredTurns(trace_, 4), expected);
}

TEST_F(FrameExample, PicturesShowTheMovingBackgroundAndTheOverlay) {
    for (const char* name : {"start", "snapshot-1", "snapshot-2", "snapshot-3", "badge-clicked", "last"}) {
        EXPECT_TRUE(FileExists(dir_ + "\\" + name + ".png")) << name;
    }
    EXPECT_EQ(trace_[19]["snapshots"][0], "snapshot-1.png");
    mfx::app::Picture tile = ReadPicture(SourcePath("examples/media/background.png"));
    ASSERT_EQ(tile.width, 128);
    mfx::app::Picture last = ReadPicture(dir_ + "\\last.png");
    ASSERT_EQ(last.width, 320);
    ASSERT_EQ(last.height, 240);
    // The overlay's drawing at (100, 80): white ellipse, red rectangle in it.
    EXPECT_EQ(Rgb(last, 160, 90), 0xFFFFFFu);
    EXPECT_EQ(Rgb(last, 160, 120), 0xFF0000u);
    // Elsewhere (the overlay's black corners too: black is its transparent colour) the background
    // tile, moved by (2, 1) pixels in each of the 60 turns.
    int checked = 0;
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 320; x += 5) {
            // (with a margin for the edge pixels of the drawing)
            bool inEllipse = (x - 160) * (x - 160) * 1600 + (y - 120) * (y - 120) * 3600 <= 1.21 * 1600 * 3600;
            if (inEllipse) continue;
            uint32_t expected = Rgb(tile, (x + 120) % 128, (y + 60) % 128);
            ASSERT_EQ(Rgb(last, x, y), expected) << "at " << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
