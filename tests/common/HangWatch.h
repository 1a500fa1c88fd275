// A watch over the test program: a test that runs past its deadline is named, every thread's
// backtrace is printed, and the process is ended, well before the test runner's own timeout
// would end it without a word.
#pragma once

#include <gtest/gtest.h>

namespace mfxtest {

// Seconds a single test may run: MFX_TEST_DEADLINE_SECONDS when set (the build sets it below each
// test's timeout), otherwise a default below the runner's.
unsigned TestDeadlineSeconds();

// Exit code of a process ended by the watch.
constexpr unsigned HUNG_TEST_EXIT_CODE = 3;

// Installs the watch on GoogleTest's events and starts its thread (once per program).
void StartHangWatch();

}  // namespace mfxtest
