// A video object's last error as the trace watches it: read like one more event of the turn, so a
// failed action shows there in its own turn, and events can compare it.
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

}  // namespace
