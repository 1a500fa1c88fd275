// A video object's last error as the trace watches it: read like one more event of the turn, so a
// failed action shows there in its own turn, and events can compare it. Each change of it is in the
// trace with the routine that made it, and the summary lists those that were not 0.
#include <gtest/gtest.h>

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
    EXPECT_NE(r.out.find("  last errors not 0: 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    clip: 1 after \"New file %0\" in turn 5"), std::string::npos) << r.out;
    // The 2-second clip, found beside the application, replaced the 3-second one.
    EXPECT_EQ(trace[8]["watch"]["clip.Video Total Time("], 3);
    EXPECT_EQ(trace[19]["watch"]["clip.Video Total Time("], 2);
    RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
