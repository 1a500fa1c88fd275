// mfxrun.exe refuses what it cannot run with a message that names the file, the place and the
// problem, and an exit code for each kind, and runs nothing of it: no window, no trace, no picture.
#include <windows.h>

#include <gtest/gtest.h>

#include "CaseNames.h"
#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using namespace mfxtest;

struct ExitCase {
    const char* name;
    std::string application;  // written to NAME.json in the test's folder; empty: not written
    std::vector<std::string> extraArgs;
    int exitCode;
    std::vector<std::string> messageParts;  // each must appear in what mfxrun printed to stderr
};

std::string Media(const std::string& name) {
    std::string path = SourcePath("examples/media/" + name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string Blur(const std::string& more = "") {
    return R"({"objects": [{"name": "soft", "type": "blur")" + more + "}]}";
}

class BadRun : public testing::TestWithParam<ExitCase> {};

TEST_P(BadRun, IsRefusedWithItsMessageAndExitCode) {
    const ExitCase& c = GetParam();
    std::string dir = FreshOutputDir(std::string("bad-run-") + c.name);
    std::string app = dir + "\\" + c.name + ".json";
    if (!c.application.empty()) WriteTextFile(app, c.application);
    // Extra arguments naming "$APP" place the application themselves; "$NONE" gives no application.
    std::vector<std::string> args;
    bool placed = false;
    for (const std::string& a : c.extraArgs) {
        if (a == "$NONE") {
            placed = true;
        } else if (a == "$APP") {
            args.push_back(app);
            placed = true;
        } else {
            args.push_back(a);
        }
    }
    if (!placed) {
        args.insert(args.begin(), app);
        args.insert(args.end(), {"--trace", dir + "\\trace.jsonl", "--snapshot", dir + "\\pictures", "--turns", "5"});
    }
    ProcessResult r = RunMfxrun(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err << r.out;
    for (const std::string& part : c.messageParts) {
        std::string expected = part == "$FILE" ? app : part;
        EXPECT_NE(r.err.find(expected), std::string::npos) << "missing \"" << expected << "\" in: " << r.err;
    }
    if (c.exitCode == 3) {
        EXPECT_FALSE(FileExists(dir + "\\trace.jsonl")) << "a refused application left a trace";
        EXPECT_FALSE(FileExists(dir + "\\pictures")) << "a refused application left pictures";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadRun,
    testing::Values(
        ExitCase{"syntax", "{\n  \"objects\": [\n    {\"name\": \"a\" \"type\": \"blur\"}\n  ]\n}", {}, 3,
                 {"$FILE", "line 3, column 23", "syntax error"}},
        ExitCase{"unknown_type", R"({"objects": [{"name": "a", "type": "sprite"}]})", {}, 3,
                 {"$FILE", "/objects/0/type", "unknown object type \"sprite\""}},
        ExitCase{"unknown_library", Blur().insert(1, R"("libraries": {"blur": "NoSuch.mfx"}, )"), {}, 3,
                 {"$FILE", "/libraries/blur", "unknown library \"NoSuch.mfx\""}},
        ExitCase{"unknown_condition",
                 R"({"objects": [{"name": "v", "type": "video"}], "events": [{"conditions": [{"object": "v", "condition": "%o: over?"}], "actions": []}]})",
                 {}, 3, {"$FILE", "/events/0/conditions/0/condition", "unknown condition \"%o: over?\""}},
        ExitCase{"unknown_action",
                 R"({"objects": [{"name": "v", "type": "video"}], "events": [{"actions": [{"object": "v", "action": "Fly"}]}]})",
                 {}, 3, {"$FILE", "/events/0/actions/0/action", "unknown action \"Fly\""}},
        ExitCase{"wrong_parameter",
                 R"({"objects": [{"name": "v", "type": "video"}], "events": [{"actions": [{"object": "v", "action": "Set Volume to %0", "parameters": ["half"]}]}]})",
                 {}, 3, {"$FILE", "/events/0/actions/0/parameters/0", "wrong parameter kind"}},
        ExitCase{"missing_media", R"({"objects": [{"name": "v", "type": "video", "file": "gone.avi"}]})", {}, 3,
                 {"$FILE", "/objects/0/file", "missing media file"}},
        ExitCase{"missing_picture", Blur(R"(, "maskPicture": "gone.png")"), {}, 3,
                 {"$FILE", "/objects/0/maskPicture", "missing picture"}},
        ExitCase{"not_a_picture", Blur(R"(, "maskPicture": ")" + Media("clip.avi") + "\""), {}, 3,
                 {"$FILE", "/objects/0/maskPicture", "cannot read the picture"}},
        ExitCase{"missing_application", "", {}, 3, {"$FILE", "cannot open the application file"}},
        // Found, but not an extension library: refused when it is loaded, before any object exists.
        ExitCase{"not_a_library", Blur().insert(1, R"("libraries": {"blur": "MMFS2.dll"}, )"), {}, 1,
                 {"MMFS2.dll", "not an extension library"}},
        ExitCase{"wrong_library", Blur().insert(1, R"("libraries": {"blur": "Flickbox.mfx"}, )"), {}, 1,
                 {"Flickbox.mfx", "not the blur object's library"}},
        // A fault nothing handles ends the run at once with the place it happened (Wine would hand
        // the process to its debugger, which can wait for ever); the exit code is the exception's.
        ExitCase{"faulting_library", Blur().insert(1, R"("libraries": {"blur": "Faulting.mfx"}, )"), {},
                 static_cast<int>(0xC0000005u),
                 {"mfxrun: the process faulted: exception 0xc0000005 at Faulting.mfx+0x", "reading 0x00000010"}},
        ExitCase{"no_arguments", "", {"$NONE"}, 2, {"no application file given", "usage:"}},
        ExitCase{"bad_turns", "{}", {"--turns", "many"}, 2, {"--turns takes a whole number"}},
        ExitCase{"figures_never", "{}", {"--figures", "0"}, 2, {"--figures takes a whole number of 1 or more"}},
        ExitCase{"unknown_option", "{}", {"--fast"}, 2, {"unknown option --fast"}},
        ExitCase{"hidden_pictures", "{}", {"$APP", "--hidden", "--snapshot", "pictures"}, 2,
                 {"--hidden and --snapshot do not go together"}},
        ExitCase{"edit_without_picture", "{}", {"--edit", "$APP", "v"}, 2, {"--edit takes"}},
        ExitCase{"edit_unknown_object", Blur().insert(1, R"("libraries": {"blur": "MMFS2.dll"}, )"), {"--edit", "$APP", "hard", "--snapshot", "x.png"}, 1,
                 {"no object named \"hard\""}},
        ExitCase{"edit_a_video", R"({"objects": [{"name": "v", "type": "video"}]})",
                 {"--edit", "$APP", "v", "--snapshot", "x.png"}, 1, {"only the blur object draws an editor preview"}}),
    [](const testing::TestParamInfo<ExitCase>& info) { return CaseName(info.param.name); });

TEST(CheckMode, ASoundApplicationIsSoundAndRunsNothing) {
    std::string dir = FreshOutputDir("check-mode");
    ProcessResult r = RunMfxrun({"--check", SourcePath("examples/frame.json")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("the application is sound"), std::string::npos) << r.out;
}

// A run that went through but whose way out stalls in a library (a release that waits for ever)
// ends within the bound, after its summary, with its own exit code and the object it waited for.
TEST(Teardown, ThatNeverReturnsEndsTheProcessNamingTheObject) {
    std::string dir = FreshOutputDir("teardown-stall");
    std::string app = dir + "\\stall.json";
    WriteTextFile(app, Blur().insert(1, R"("libraries": {"blur": "Stalling.mfx"}, )"));
    DWORD start = GetTickCount();
    ProcessResult r = RunMfxrun({app, "--turns", "5"}, 60000);
    DWORD took = GetTickCount() - start;
    EXPECT_EQ(r.exitCode, 4) << r.err << r.out;
    EXPECT_NE(r.out.find("5 turns in"), std::string::npos) << "the summary comes first: " << r.out;
    EXPECT_NE(r.err.find("DestroyRunObject of object \"soft\" (blur) has not returned in 5 s"), std::string::npos)
        << r.err;
    EXPECT_LT(took, 15000u) << "the bound is 5 s";
    RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
