// A video object's last error as the trace watches it: read like one more event of the turn, so a
// failed action shows there in its own turn, and events can compare it. Each change of it is in the
// trace with the routine that made it; each failed call is in the trace, the first of its kind on
// the console, and every kind in the summary with what it was given, what the value means and how
// often it came. Beside them, what mfxrun tells an author of their application: the engine of each
// file, a seek past the end, and the values an application asks to be shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;

TEST(LastError, AFailedActionShowsInItsOwnTurn) {
    std::string dir = FreshOutputDir("last-error");
    ProcessResult r = RunMfxrun({SourcePath("tests/runner/apps/video-last-error.json"), "--trace", dir + "\\trace.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<nlohmann::json> trace = ReadTrace(dir + "\\trace.jsonl");
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[0]["watch"]["empty.Last Error("], 0);
    EXPECT_EQ(trace[1]["watch"]["empty.Last Error("], 0);
    // "Set Volume to %0" without sound in turn 3.
    EXPECT_EQ(trace[2]["watch"]["empty.Last Error("], -1);
    EXPECT_EQ(FiredTurns(trace, 0), (std::vector<int64_t>{3}));
    std::vector<int64_t> compared = FiredTurns(trace, 1);
    ASSERT_FALSE(compared.empty());
    EXPECT_EQ(compared[0], 3);
    EXPECT_EQ(trace[2]["watch"]["empty.Video X Size("], 100);
    RemoveOutputDirIfAllPassed(dir);
}

nlohmann::json Change(const char* object, const char* routine, int value) {
    return {{"object", object}, {"routine", routine}, {"value", value}};
}

// Run from a folder of its own, so that a name resolved against the current folder would miss.
TEST(LastError, AFailedNewFileIsInTheTraceAndTheSummaryAndRelativeNamesFollowTheApplication) {
    std::string dir = FreshOutputDir("new-file");
    ProcessResult r = RunMfxrun({SourcePath("tests/runner/apps/new-file.json"), "--trace", dir + "\\trace.jsonl"},
                                120000, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<nlohmann::json> trace = ReadTrace(dir + "\\trace.jsonl");
    ASSERT_EQ(trace.size(), 20u);

    // No such file: 1, which stays (nothing displays the object again) until the next open sets 0.
    EXPECT_EQ(trace[4]["lastErrors"], nlohmann::json::array({Change("clip", "New file %0", 1)})) << trace[4].dump();
    EXPECT_EQ(trace[9]["lastErrors"], nlohmann::json::array({Change("clip", "New file %0", 0)})) << trace[9].dump();
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (i == 4 || i == 9) continue;
        EXPECT_FALSE(trace[i].contains("lastErrors")) << trace[i].dump();
    }
    EXPECT_EQ(trace[4]["failures"].size(), 1u) << trace[4].dump();
    const std::string failure = "clip: \"New file %0\" with \"" + SourcePath("examples\\media\\none.avi") +
                                "\" left last error 1: no such file, a folder, or a name of 260 characters or more";
    EXPECT_NE(r.out.find("mfxrun: turn 5: " + failure), std::string::npos) << "on the console as it comes: " << r.out;
    EXPECT_NE(r.out.find("  failures: 1\r\n    " + failure + " (in turn 5)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  media: clip: " + SourcePath("examples\\media\\clip.avi") + " through the graph (from creation)"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  media: clip: " + SourcePath("examples\\media\\clip-b.avi") + " through the graph (from turn 10)"),
              std::string::npos) << r.out;
    // The 2-second clip, found beside the application, replaced the 3-second one.
    EXPECT_EQ(trace[8]["watch"]["clip.Video Total Time("], 3);
    EXPECT_EQ(trace[19]["watch"]["clip.Video Total Time("], 2);
    RemoveOutputDirIfAllPassed(dir);
}

std::string ClipPath(const char* name) {
    std::string path = SourcePath(std::string("examples/media/") + name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// The beginner's mistakes: a "New file %0" with a name that is not there, tried again at every end
// (here every other turn), and a "Goto time %0" in milliseconds on a 3-second clip.
std::string MistakesApp() {
    return R"({"run": {"turns": 40},
  "objects": [{"name": "player", "type": "video", "file": ")" + ClipPath("clip.avi") + R"(", "options": ["Play video at start"]}],
  "events": [
    {"conditions": [{"everyTurns": 2}], "actions": [{"object": "player", "action": "New file %0", "parameters": ["media/typo.avi"]}]},
    {"conditions": [{"onTurn": 5}], "actions": [{"object": "player", "action": "Goto time %0", "parameters": [3000]}]},
    {"conditions": [{"everyTurns": 10}], "actions": [{"show": [{"object": "player", "expression": "Video Total Time("}]}]}
  ]})";
}

TEST(Reports, TheBeginnersMistakesAreNamedInWords) {
    std::string dir = FreshOutputDir("mistakes");
    WriteTextFile(dir + "\\mistakes.json", MistakesApp());
    const std::string typo = dir + "\\media\\typo.avi";

    ProcessResult check = RunMfxrun({"--check", dir + "\\mistakes.json"});
    EXPECT_EQ(check.exitCode, 0) << check.err << check.out;
    EXPECT_NE(check.out.find("/events/0/actions/0/parameters/0: \"New file %0\" names a file that is not there, \"" + typo),
              std::string::npos) << check.out;
    EXPECT_NE(check.out.find("/events/1/actions/0/parameters/0: \"Goto time %0\" 3000 is past the end of clip.avi (3.0 s long); "
                             "its time is in whole seconds"),
              std::string::npos) << check.out;

    ProcessResult r = RunMfxrun({dir + "\\mistakes.json", "--trace", dir + "\\trace.jsonl"});
    EXPECT_EQ(r.exitCode, 0) << "an application may test a last error on purpose: " << r.err << r.out;
    const std::string failure = "player: \"New file %0\" with \"" + typo + "\" left last error 1: no such file";
    // Once on the console as it comes, once in the summary with its count and turns.
    std::size_t first = r.out.find("mfxrun: turn 2: " + failure);
    ASSERT_NE(first, std::string::npos) << r.out;
    std::size_t summary = r.out.find("  failures: 1\r\n    " + failure);
    ASSERT_NE(summary, std::string::npos) << r.out;
    const std::size_t afterFirst = first + std::strlen("mfxrun: turn 2: ") + 1;
    EXPECT_EQ(r.out.find(failure, afterFirst), summary + std::strlen("  failures: 1\r\n    ")) << "said twice only: " << r.out;
    EXPECT_NE(r.out.find("(20 times, from turn 2 to turn 40)", summary), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("mfxrun: turn 5: warning: player: \"Goto time %0\" 3000 is past the end of its media (3.0 s long)"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  warnings: 1\r\n    player: \"Goto time %0\" 3000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  errors: none of mfxrun's (the failures above are the objects' answers)"), std::string::npos) << r.out;

    std::vector<nlohmann::json> trace = ReadTrace(dir + "\\trace.jsonl");
    ASSERT_EQ(trace.size(), 40u);
    ASSERT_TRUE(trace[1].contains("failures")) << trace[1].dump();
    EXPECT_EQ(trace[1]["failures"][0]["given"], "\"" + typo + "\"");
    EXPECT_EQ(trace[1]["failures"][0]["value"], 1);
    EXPECT_TRUE(trace[3].contains("failures")) << "each failed call, not only the first: " << trace[3].dump();
    EXPECT_FALSE(trace[2].contains("failures")) << trace[2].dump();
    ASSERT_TRUE(trace[4].contains("warnings")) << trace[4].dump();
    // The values asked for, in the turns asked, in the trace and on the console.
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].contains("shown"), (i + 1) % 10 == 0) << trace[i].dump();
    }
    EXPECT_EQ(trace[9]["shown"]["player.Video Total Time("], 3);
    EXPECT_NE(r.out.find("mfxrun: turn 10 ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("player.Video Total Time( = 3\r\n"), std::string::npos) << r.out;
    RemoveOutputDirIfAllPassed(dir);
}

}  // namespace

// Masks that leave a blur showing other than meant: "Enable Mask" before any mask, masks from an
// overlay black all over and from one with no black, and a blur whose mask is on from the start with
// none ever loaded. A mask with a shape in it, and "Enable Mask" once one is loaded, pass unremarked.
TEST(Reports, MasksThatHideOrUndoTheBlurAreNamed) {
    std::string dir = FreshOutputDir("masks");
    WriteTextFile(dir + "\\masks.json", R"({"run": {"turns": 8},
  "frame": {"width": 320, "height": 240},
  "objects": [
    {"name": "allBlack", "type": "overlay", "width": 40, "height": 30, "visible": false},
    {"name": "solid", "type": "overlay", "width": 40, "height": 30, "fill": "#ffffff", "visible": false},
    {"name": "shape", "type": "overlay", "width": 40, "height": 30, "visible": false,
     "draw": [{"ellipse": [5, 5, 30, 20], "colour": "#ffffff"}]},
    {"name": "soft", "type": "blur", "x": 10, "y": 10, "width": 100, "height": 80},
    {"name": "plain", "type": "blur", "x": 150, "y": 10, "width": 100, "height": 80, "mask": true}
  ],
  "events": [
    {"conditions": [{"onTurn": 2}], "actions": [{"object": "soft", "action": "Enable Mask"}]},
    {"conditions": [{"onTurn": 3}], "actions": [{"object": "soft", "action": "Load Mask from Overlay %0", "parameters": [{"object": "allBlack"}]}]},
    {"conditions": [{"onTurn": 4}], "actions": [{"object": "soft", "action": "Load Mask from Overlay %0", "parameters": [{"object": "solid"}]}]},
    {"conditions": [{"onTurn": 5}], "actions": [{"object": "soft", "action": "Load Mask from Overlay %0", "parameters": [{"object": "shape"}]},
                                               {"object": "soft", "action": "Enable Mask"}]}
  ]})");

    // Beforehand only what no event mends: "plain" never gets a mask; "soft" gets one in turn 3.
    ProcessResult check = RunMfxrun({"--check", dir + "\\masks.json"});
    EXPECT_EQ(check.exitCode, 0) << check.err << check.out;
    EXPECT_NE(check.out.find("/objects/4/mask: no mask picture and no \"Load Mask from Overlay %0\": the blur shows nothing"),
              std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("/events/0/actions/0"), std::string::npos) << check.out;

    ProcessResult r = RunMfxrun({dir + "\\masks.json", "--trace", dir + "\\trace.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const char* const said[] = {
        "plain: \"mask\" is on with no mask picture: the blur shows nothing until a mask is loaded",
        "mfxrun: turn 2: warning: soft: \"Enable Mask\" with no mask loaded",
        "mfxrun: turn 3: warning: soft: the mask from overlay \"allBlack\" is black all over: it lets nothing "
        "through, and nothing is blurred",
        "mfxrun: turn 4: warning: soft: the mask from overlay \"solid\" has no black: it lets everything through, "
        "as no mask does",
        "  warnings: 4\r\n",
    };
    for (const char* text : said) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    EXPECT_EQ(r.out.find("\"shape\""), std::string::npos) << "a mask with a shape is no mistake: " << r.out;
    EXPECT_EQ(r.out.find("turn 5: warning"), std::string::npos) << r.out;

    std::vector<nlohmann::json> trace = ReadTrace(dir + "\\trace.jsonl");
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[2]["warnings"].size(), 1u) << trace[2].dump();
    EXPECT_FALSE(trace[4].contains("warnings")) << trace[4].dump();
    RemoveOutputDirIfAllPassed(dir);
}
