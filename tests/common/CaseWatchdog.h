// Ends the whole test program when a case runs past its deadline: a call that never returns fails
// the run, naming the case and showing where every thread waits, instead of stalling it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "ThreadStacks.h"

namespace mfxtest {

class CaseWatchdog {
public:
    CaseWatchdog() : thread_([this] { Watch(); }) {}
    ~CaseWatchdog() {
        stop_ = true;
        thread_.join();
    }
    CaseWatchdog(const CaseWatchdog&) = delete;
    CaseWatchdog& operator=(const CaseWatchdog&) = delete;

    void Start(const std::string& what, DWORD deadlineMs) {
        armed_ = false;
        std::snprintf(what_, sizeof(what_), "%s", what.c_str());
        deadlineMs_ = deadlineMs;
        deadline_ = GetTickCount() + deadlineMs;
        armed_ = true;
    }
    void Done() { armed_ = false; }

private:
    void Watch() {
        while (!stop_) {
            if (armed_ && static_cast<LONG>(GetTickCount() - deadline_) > 0) {
                std::printf("[ HANG     ] %s: no answer within %lu ms\n", what_,
                            static_cast<unsigned long>(deadlineMs_));
                std::fflush(stdout);
                PrintThreadStacks(GetCurrentProcessId(), 25000);
                TerminateProcess(GetCurrentProcess(), 3);
            }
            Sleep(50);
        }
    }
    std::atomic<bool> stop_{false}, armed_{false};
    std::atomic<DWORD> deadline_{0}, deadlineMs_{0};
    char what_[200] = {};
    std::thread thread_;
};

}  // namespace mfxtest
