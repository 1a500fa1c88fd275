// The worked examples of the authors' references, run as shipped in examples/: each does what its
// reference says it does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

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

int64_t Ms(const ExampleRun& run, int64_t turn) { return run.trace.at(turn - 1)["ms"].get<int64_t>(); }

// After every end that the example answered, the clip plays again: within half a second of turns
// "Video Time(" moves on from near the start, and rises with the clock from there.
void ExpectPlaysAgainAfterEachEnd(const ExampleRun& run, const std::vector<int64_t>& ends) {
    for (int64_t end : ends) {
        const int64_t last = static_cast<int64_t>(run.trace.size());
        if (end + 60 > last) continue;  // the run ended too soon after it to tell
        int64_t moving = 0;
        for (int64_t turn = end + 1; turn <= end + 25 && !moving; ++turn) {
            if (Time(run, turn) > 0.01 && Time(run, turn) < 0.6) moving = turn;
        }
        ASSERT_NE(moving, 0) << "after the end in turn " << end << " the time reads " << Time(run, end + 25);
        const int64_t later = moving + 30;
        const double played = Time(run, later) - Time(run, moving);
        const double wall = (Ms(run, later) - Ms(run, moving)) / 1000.0;
        EXPECT_NEAR(played, wall, 0.2) << "from turn " << moving << " to " << later << " after the end in turn " << end;
    }
}

// A prompt way out: the process ended within a second of its summary (objects destroyed,
// libraries freed, the frame window gone).
void ExpectPromptExit(const ProcessResult& result) {
    ASSERT_GE(result.summaryToExitMs, 0) << "no summary: " << result.out;
    EXPECT_LT(result.summaryToExitMs, 1000) << "mfxrun took " << result.summaryToExitMs << " ms after its summary to end";
}

TEST(Examples, LoopAClip) {
    std::string dir = FreshOutputDir("example-loop");
    ExampleRun run = RunExample("loop-a-clip", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    std::vector<int64_t> loops = FiredTurns(run.trace, 0);
    ASSERT_EQ(loops.size(), 2u) << "a 3-second clip ends twice in 8 seconds";
    EXPECT_GT(loops[1] - loops[0], 125) << "it played the whole clip again";
    for (int64_t turn = loops[0] + 1; turn < loops[1]; ++turn) EXPECT_FALSE(Raised(run, turn, 1)) << turn;
    ExpectPlaysAgainAfterEachEnd(run, loops);
    ExpectPromptExit(run.result);
    RemoveOutputDirIfAllPassed(dir);
}

// The same example on an MP4 with sound (2 s): through the graph in the usual prefix, through
// Media Foundation in the stock prefix kind, where the picture can be read back too (the bar of
// the clip's bottom quarter moves right by 0.45 of the width a second). A graph's picture reads
// black under Wine, so there the positions decide.
TEST(Examples, LoopAClipOnAnMp4) {
    std::string dir = FreshOutputDir("example-loop-mp4");
    std::string clip = MediaPath("h264_aac_320x240.mp4");
    for (char& c : clip) {
        if (c == '\\') c = '/';
    }
    std::ifstream in(SourcePath("examples/loop-a-clip.json"));
    std::string app((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = app.find("media/clip.avi");
    ASSERT_NE(at, std::string::npos);
    app.replace(at, std::strlen("media/clip.avi"), clip);
    WriteTextFile(dir + "\\loop-mp4.json", app);

    ExampleRun run;
    run.result = RunMfxrun({dir + "\\loop-mp4.json", "--trace", dir + "\\trace.jsonl", "--snapshot", dir,
                            "--snapshot-every", "5"});
    run.trace = ReadTrace(dir + "\\trace.jsonl");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    std::vector<int64_t> loops = FiredTurns(run.trace, 0);
    ASSERT_GE(loops.size(), 3u) << "a 2-second clip ends at least three times in 8 seconds";
    for (std::size_t i = 1; i < loops.size(); ++i) EXPECT_GT(loops[i] - loops[i - 1], 85) << "a whole pass";
    ExpectPlaysAgainAfterEachEnd(run, loops);
    ExpectPromptExit(run.result);

    char kind[16] = {};
    const bool stock = GetEnvironmentVariableA("MFX_WINE_PREFIX_KIND", kind, sizeof kind) > 0 && std::string(kind) == "stock";
    EXPECT_NE(run.result.out.find(stock ? " through Media Foundation (from creation)" : " through the graph (from creation)"),
              std::string::npos) << "the summary names the engine: " << run.result.out;
    if (stock) {
        // The object stands at 80,60, 160 x 120; the band is its bottom quarter.
        auto barX = [&](int64_t turn) {
            char name[32];
            std::snprintf(name, sizeof name, "\\turn-%06lld.png", static_cast<long long>(turn));
            mfx::app::Picture p = ReadPicture(dir + name);
            for (int x = 80; x < 240 && p.width >= 240; ++x) {
                uint32_t c = Rgb(p, x, 60 + 105);
                if ((c >> 16) > 180 && ((c >> 8) & 0xFF) > 180 && (c & 0xFF) > 180) return x - 80;
            }
            return -1;
        };
        for (std::size_t i = 0; i + 1 < loops.size(); ++i) {
            int64_t early = (loops[i] / 5 + 3) * 5, late = early + 40;
            int a = barX(early), b = barX(late);
            EXPECT_GE(a, 0) << "no bar in the picture of turn " << early;
            EXPECT_GT(b - a, 30) << "the picture did not move from turn " << early << " to " << late;
        }
    }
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

// One button both pauses and resumes: its click turns a flag over, and the flag decides, in the
// turn after each click.
TEST(Examples, OneButtonPausesAndResumes) {
    std::string dir = FreshOutputDir("example-one-button");
    ExampleRun run = RunExample("pause-and-resume-one-button", dir);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err << run.result.out;
    EXPECT_EQ(FiredTurns(run.trace, 0), (std::vector<int64_t>{30, 80, 130})) << "each click reaches the flag";
    EXPECT_EQ(FiredTurns(run.trace, 1), (std::vector<int64_t>{31, 131})) << "the first and third pause";
    EXPECT_EQ(FiredTurns(run.trace, 2), (std::vector<int64_t>{81})) << "the second goes on";
    for (int64_t turn = 33; turn < 80; ++turn) EXPECT_EQ(Time(run, turn), Time(run, 32)) << "still in turn " << turn;
    EXPECT_GT(Time(run, 125), Time(run, 82) + 0.6) << "the clip goes on after the second click";
    for (int64_t turn = 134; turn <= 200; ++turn) EXPECT_EQ(Time(run, turn), Time(run, 133)) << "still in turn " << turn;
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
