// The watch over mfxrun's way out: each step of the teardown is named before it is taken, and a step
// that has not come back within the bound ends the process with its own exit code, after one line
// saying what it waited for. A library whose teardown never returns (a media graph whose release
// waits for ever) would otherwise keep the host, and whoever runs it, waiting with it.
#pragma once

#include <windows.h>

#include <string>

namespace mfx {

class TeardownWatch {
public:
    TeardownWatch(DWORD boundMs, int exitCode);
    ~TeardownWatch();  // the teardown is over: the watch ends
    TeardownWatch(const TeardownWatch&) = delete;
    TeardownWatch& operator=(const TeardownWatch&) = delete;

    // The step about to be taken; its bound starts now.
    void Step(const std::string& what);

private:
    static DWORD WINAPI Watch(void* self);

    DWORD boundMs_;
    int exitCode_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::string step_;
    HANDLE stepped_ = nullptr;  // auto-reset: a new step began
    HANDLE over_ = nullptr;     // manual-reset: the teardown returned
    HANDLE thread_ = nullptr;
};

}  // namespace mfx
