// A watch over the test program: a test that runs past its deadline is named, every thread's
// backtrace is printed, and the process is ended, well before the test runner's own timeout
// would end it without a word.
#pragma once

#include <gtest/gtest.h>

namespace mfxtest {

// Seconds a single test may run: --mfx_test_deadline_seconds=N among the program's arguments (the
// build gives it below each test's timeout), otherwise a default below the test runner's.
unsigned TestDeadlineSeconds(int argc, char** argv);

// Exit code of a process ended by the watch.
constexpr unsigned HUNG_TEST_EXIT_CODE = 3;

// Installs the watch on GoogleTest's events and starts its thread (once per program).
void StartHangWatch(unsigned deadlineSeconds);

}  // namespace mfxtest
