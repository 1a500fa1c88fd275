/*
 * Runs a second thread that ends the process when a teardown step overruns its bound. The tearing
 * thread calls Step before each step, which wakes the watcher and restarts its wait; destroying
 * the object stops the watcher.
 */
#include "TeardownWatch.h"

#include <cstdio>

namespace mfx {

TeardownWatch::TeardownWatch(DWORD boundMs, int exitCode) : boundMs_(boundMs), exitCode_(exitCode) {
    stepped_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    over_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Started last, because Watch reads both handles. The bound runs from here, even before the
    // first Step.
    if (stepped_ && over_) thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
}

TeardownWatch::~TeardownWatch() {
    if (over_) SetEvent(over_);
    // The thread uses the events and members of this object, so it must have ended before they go.
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    if (stepped_) CloseHandle(stepped_);
    if (over_) CloseHandle(over_);
}

void TeardownWatch::Step(const std::string& what) {
    AcquireSRWLockExclusive(&lock_);
    // The name is stored before the event is set, so a wait restarted by this step finds the new
    // name.
    step_ = what;
    ReleaseSRWLockExclusive(&lock_);
    if (stepped_) SetEvent(stepped_);
}

DWORD WINAPI TeardownWatch::Watch(void* self) {
    auto* watch = static_cast<TeardownWatch*>(self);
    // over_ comes first because the lowest signalled index is reported, so the end wins over a
    // pending step.
    HANDLE events[] = {watch->over_, watch->stepped_};
    for (;;) {
        DWORD woke = WaitForMultipleObjects(2, events, FALSE, watch->boundMs_);
        if (woke == WAIT_OBJECT_0) return 0;
        // Each step gets the full bound again: at 5000 ms, three steps of 4 s each pass.
        if (woke == WAIT_OBJECT_0 + 1) continue;
        AcquireSRWLockShared(&watch->lock_);
        // Copied under the lock, so the printing below does not hold it.
        std::string step = watch->step_.empty() ? "the teardown" : watch->step_;
        ReleaseSRWLockShared(&watch->lock_);
        std::fflush(stdout);
        std::fprintf(stderr, "mfxrun: the run is over, but %s has not returned in %lu s: ending the process (exit code %d)\n",
                     step.c_str(), static_cast<unsigned long>(watch->boundMs_ / 1000), watch->exitCode_);
        std::fflush(stderr);
        // Nothing else may run: the host's thread is held inside a library, and an orderly exit
        // would call into the same libraries again.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(watch->exitCode_));
        return 0;
    }
}

}  // namespace mfx
