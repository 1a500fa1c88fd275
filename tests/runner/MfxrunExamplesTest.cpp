// The worked examples of the authors' references, run as shipped in examples/: each does what its
// reference says it does.
#include <gtest/gtest.h>

#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;
using nlohmann::json;

struct ExampleRun {
    ProcessResult result;
    std::vector<json> trace;
};

// Runs an example with a trace (and pictures), from the given current folder.
ExampleRun RunExample(const std::string& name, const std::string& dir, const std::string& workingDir = {}) {
    ExampleRun run;
    run.result = RunMfxrun({SourcePath("examples/" + name + ".json"), "--trace", dir + "\\trace.jsonl",
                            "--snapshot", dir},
                           120000, workingDir);
    run.trace = ReadTrace(dir + "\\trace.jsonl");
    for (const json& line : run.trace) EXPECT_TRUE(line["errors"].empty()) << name << ": " << line.dump();
    EXPECT_EQ(run.result.out.find("last errors not 0"), std::string::npos) << run.result.out;
    return run;
}

double Time(const ExampleRun& run, int64_t turn) { return run.trace.at(turn - 1)["watch"]["clip.Video Time("].get<double>(); }

bool Raised(const ExampleRun& run, int64_t turn, int code) {
    for (const json& r : run.trace.at(turn - 1)["raised"]) {
        if (r["code"].get<int>() == code) return true;
    }
    return false;
}

TEST(Examples, LoopAClip) {
    std::string dir = FreshOutputDir("example-loop");
    ExampleRun run = RunExample("loop-a-clip", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    std::vector<int64_t> loops = FiredTurns(run.trace, 0);
    ASSERT_EQ(loops.size(), 2u) << "a 3-second clip ends twice in 8 seconds";
    EXPECT_GT(loops[1] - loops[0], 125) << "it played the whole clip again";
    // ("Video Time(" cannot show the restart: after a graph's end Wine reports its stop position.)
    for (int64_t turn = loops[0] + 1; turn < loops[1]; ++turn) EXPECT_FALSE(Raised(run, turn, 1)) << turn;
    RemoveOutputDirIfAllPassed(dir);
}

TEST(Examples, PauseAtATimeAndGoOnAfterAClick) {
    std::string dir = FreshOutputDir("example-pause");
    ExampleRun run = RunExample("pause-and-click", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    std::vector<int64_t> paused = FiredTurns(run.trace, 0);
    ASSERT_EQ(paused.size(), 1u) << "it pauses once, not again after the click";
    EXPECT_EQ(FiredTurns(run.trace, 1), (std::vector<int64_t>{150})) << "the click in turn 150 resumes it";
    const int64_t at = paused[0];
    EXPECT_GE(Time(run, at), 1.0);
    EXPECT_LT(Time(run, at), 1.2);
    for (int64_t turn = at + 2; turn < 150; ++turn) {
        EXPECT_TRUE(Raised(run, turn, 11)) << "\"video paused?\" in turn " << turn;
        EXPECT_EQ(Time(run, turn), Time(run, at + 1)) << "the time stands still in turn " << turn;
    }
    EXPECT_GT(Time(run, 200), Time(run, 149) + 0.5) << "the clip goes on after the click";
    RemoveOutputDirIfAllPassed(dir);
}

TEST(Examples, PauseAndResumeWithTheMouse) {
    std::string dir = FreshOutputDir("example-mouse");
    ExampleRun run = RunExample("pause-and-resume", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    EXPECT_EQ(FiredTurns(run.trace, 0), (std::vector<int64_t>{30})) << "only the left click pauses";
    EXPECT_EQ(FiredTurns(run.trace, 1), (std::vector<int64_t>{80})) << "only the right click goes on";
    for (int64_t turn = 32; turn < 80; ++turn) {
        EXPECT_EQ(Time(run, turn), Time(run, 31)) << "the time stands still in turn " << turn;
    }
    EXPECT_GT(Time(run, 130), Time(run, 79) + 0.5) << "the clip goes on after the right click";
    RemoveOutputDirIfAllPassed(dir);
}

// From a current folder of its own: the names of "New file %0" are found beside the application.
TEST(Examples, SwitchFiles) {
    std::string dir = FreshOutputDir("example-switch");
    ExampleRun run = RunExample("switch-files", dir, dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    std::vector<int64_t> toShort = FiredTurns(run.trace, 0);
    std::vector<int64_t> toLong = FiredTurns(run.trace, 1);
    ASSERT_EQ(toShort.size(), 1u);
    ASSERT_EQ(toLong.size(), 1u);
    EXPECT_GT(toLong[0] - toShort[0], 75) << "the 2-second clip played to its end";
    auto length = [&](int64_t turn) { return run.trace.at(turn - 1)["watch"]["clip.Video Total Time("].get<int>(); };
    EXPECT_EQ(length(toShort[0] - 1), 3);
    EXPECT_EQ(length(toShort[0] + 1), 2);
    EXPECT_EQ(length(toLong[0] + 1), 3);
    RemoveOutputDirIfAllPassed(dir);
}

TEST(Examples, ABlurThatGrowsThenAMaskFromAnOverlay) {
    std::string dir = FreshOutputDir("example-blur");
    ExampleRun run = RunExample("growing-blur", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    for (int event = 0; event < 4; ++event) {
        EXPECT_EQ(FiredTurns(run.trace, event), (std::vector<int64_t>{25 * (event + 1)})) << event;
    }
    // The background's red is 235 or 20 (its checkerboard); a blur mixes the two where squares meet.
    // The corner of the blur's rectangle lies outside the mask's ellipse, its centre inside.
    auto blurred = [](const mfx::app::Picture& p, int x0, int y0) {
        int mixed = 0;
        for (int y = y0; y < y0 + 10; ++y) {
            for (int x = x0; x < x0 + 20; ++x) {
                uint32_t red = Rgb(p, x, y) >> 16;
                mixed += red != 235 && red != 20;
            }
        }
        return mixed;
    };
    mfx::app::Picture strongest = ReadPicture(dir + "\\strongest.png");
    mfx::app::Picture masked = ReadPicture(dir + "\\masked.png");
    ASSERT_EQ(masked.width, 320);
    ASSERT_EQ(strongest.width, 320);
    EXPECT_GT(blurred(strongest, 62, 47), 0) << "8 passes blur the corner";
    EXPECT_EQ(blurred(masked, 62, 47), 0) << "the mask keeps the corner sharp";
    EXPECT_GT(blurred(masked, 150, 110), 0) << "and blurs inside its ellipse";
    RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
