// Backtraces of a live process's threads, for a test that hangs: where it waits tells why.
#pragma once

#include <windows.h>

#include <vector>

namespace mfxtest {

// Prints to this program's standard output a backtrace of every thread of the process (this one
// or another), through the platform's debugger, within about timeoutMs. False when no debugger
// could be run (then only the thread ids are printed).
bool PrintThreadStacks(DWORD processId, DWORD timeoutMs);

// The processes this one started that are still running (a hung test may wait for one of them).
std::vector<DWORD> ChildProcesses();

}  // namespace mfxtest
