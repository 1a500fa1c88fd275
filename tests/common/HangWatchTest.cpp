// The watch over every test program, through a child program whose test hangs on purpose.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HangWatch.h"
#include "TestPaths.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// When the child cannot be started, ended stays false and the other fields stay zero, so a caller
// must check ended before it trusts the exit code.
struct ChildRun {
    bool ended = false;
    DWORD exitCode = 0;
    DWORD elapsedMs = 0;
    std::string output;
};

// The child's standard output and error go to a file; the child gets a minute before it is ended.
ChildRun RunHangingChild(const std::string& test, const char* deadlineSeconds) {
    // The process id keeps apart the output files of test programs running at the same time.
    const std::string outPath = mfxtest::ProgramDir() + "\\hanging-child-" + std::to_string(GetCurrentProcessId()) + ".out";
    // The TRUE makes the file handle inheritable; together with the inherit argument of
    // CreateProcessA it lets the child write to the file.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    std::string line = "\"" + mfxtest::ProgramDir() + "\\hanging_child.exe\" --gtest_filter=" + test +
                       " --mfx_test_deadline_seconds=" + deadlineSeconds;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION child{};
    const DWORD start = GetTickCount();
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    ChildRun run;
    if (started) {
        run.ended = WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0;
        run.elapsedMs = GetTickCount() - start;
        if (!run.ended) TerminateProcess(child.hProcess, 99);
        // TerminateProcess only requests the end, so this wait lets the exit code settle; for a
        // child that ended by itself it returns at once.
        WaitForSingleObject(child.hProcess, 5000);
        GetExitCodeProcess(child.hProcess, &run.exitCode);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    CloseHandle(out);
    std::ifstream in(outPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    in.close();
    DeleteFileA(outPath.c_str());
    return run;
}

// The backtrace line that names a function, or an empty text.
std::string LineNaming(const std::string& output, const std::string& function) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The "+0x" of a symbol with its offset tells a backtrace frame from other mentions of the
        // name.
        if (line.find(function + "+0x") != std::string::npos) return line;
    }
    return {};
}

}  // namespace

TEST(HangWatch, AHungTestIsNamedWithEveryThreadsBacktraceAndEnded) {
    const ChildRun run = RunHangingChild("HangingChild.NeverEnds", "2");
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, mfxtest::HUNG_TEST_EXIT_CODE) << run.output;
    // The 2 s deadline, up to 2 s of flushing and up to 25 s for the debugger make about 29 s,
    // which leaves some room for starting and ending the child.
    EXPECT_LT(run.elapsedMs, 45000u);
    EXPECT_THAT(run.output, HasSubstr("[ HUNG     ] HangingChild.NeverEnds has run for more than 2 s"));
    // Both waiting threads, each by function, file and line.
    for (const char* function : {"WaitForAnEventNobodySets", "PollAFlagNobodySets"}) {
        // A function absent from the backtraces gives an empty line, which fails this match too.
        EXPECT_THAT(LineNaming(run.output, function), HasSubstr("HangingChild.cpp:")) << function << "\n" << run.output;
    }
    EXPECT_THAT(run.output, HasSubstr("[ HUNG     ] HangingChild.NeverEnds: process ended"));
}

// The child's test sleeps 300 ms while the watch polls every 200 ms, so the watch normally looks
// at a running test and must still keep quiet, as the last two checks require.
TEST(HangWatch, ATestThatEndsInTimeIsLeftAlone) {
    const ChildRun run = RunHangingChild("HangingChild.EndsWithinItsDeadline", "2");
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[       OK ] HangingChild.EndsWithinItsDeadline"));
    EXPECT_THAT(run.output, Not(HasSubstr("[ HUNG")));
    EXPECT_THAT(run.output, Not(HasSubstr("[ stacks ]")));
}
