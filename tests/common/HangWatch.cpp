/*
 * Times the running test from a separate thread. The listener, called on GoogleTest's side, puts
 * the test's name and start into one shared record; Watch polls that record and, once the limit is
 * passed, copies the name, flushes the C streams briefly, writes its report straight to the output
 * handle, prints the stacks of this process and then of its children, and terminates the process.
 * StartHangWatch has to store the limit before it creates the thread, because Watch reads it once
 * at its start.
 */
#include "HangWatch.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ThreadStacks.h"

namespace mfxtest {

namespace {

constexpr unsigned DEFAULT_DEADLINE_SECONDS = 270;
constexpr DWORD DEBUGGER_TIME_MS = 25000;

struct Watched {
    std::atomic<bool> running{false};
    std::atomic<DWORD> startedAt{0};
    CRITICAL_SECTION nameLock;
    char name[512] = {};
};

// The record is never freed, so the watch thread can still read it while static objects are
// destroyed at exit.
Watched& State() {
    static Watched* state = [] {
        auto* s = new Watched;
        InitializeCriticalSection(&s->nameLock);
        return s;
    }();
    return *state;
}

class Listener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        Watched& s = State();
        EnterCriticalSection(&s.nameLock);
        std::snprintf(s.name, sizeof(s.name), "%s.%s", test.test_suite_name(), test.name());
        LeaveCriticalSection(&s.nameLock);
        s.startedAt = GetTickCount();
        // Set last: otherwise the watch could measure this test from the previous one's start.
        s.running = true;
    }
    void OnTestEnd(const testing::TestInfo&) override { State().running = false; }
};

void Say(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

DWORD WINAPI FlushStreams(void*) {
    std::fflush(stdout);
    std::fflush(stderr);
    return 0;
}

// What the test printed is still in the C library's buffers; a hung thread may hold their lock,
// so the flush gets a moment and no more.
void FlushWithin(DWORD ms) {
    if (HANDLE thread = CreateThread(nullptr, 0, FlushStreams, nullptr, 0, nullptr)) {
        WaitForSingleObject(thread, ms);
        CloseHandle(thread);
    }
}

unsigned deadlineSeconds = DEFAULT_DEADLINE_SECONDS;

DWORD WINAPI Watch(void* started) {
    SetEvent(static_cast<HANDLE>(started));
    const DWORD limitMs = deadlineSeconds * 1000;
    Watched& s = State();
    for (;;) {
        Sleep(200);
        // Unsigned subtraction survives the tick count's wrap: a start of 0xFFFFFF00 and a present
        // of 0x100 give 0x200, that is 512 ms.
        if (!s.running || GetTickCount() - s.startedAt < limitMs) continue;
        std::string name;
        EnterCriticalSection(&s.nameLock);
        name = s.name;
        LeaveCriticalSection(&s.nameLock);
        FlushWithin(2000);
        Say("\n[ HUNG     ] " + name + " has run for more than " + std::to_string(deadlineSeconds) +
            " s; the backtraces of its threads follow, then the process is ended\n");
        PrintThreadStacks(GetCurrentProcessId(), DEBUGGER_TIME_MS);
        for (DWORD child : ChildProcesses()) PrintThreadStacks(child, DEBUGGER_TIME_MS);
        Say("[ HUNG     ] " + name + ": process ended\n");
        TerminateProcess(GetCurrentProcess(), HUNG_TEST_EXIT_CODE);
    }
}

}  // namespace

unsigned TestDeadlineSeconds(int argc, char** argv) {
    static const char FLAG[] = "--mfx_test_deadline_seconds=";
    unsigned seconds = DEFAULT_DEADLINE_SECONDS;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], FLAG, sizeof(FLAG) - 1) != 0) continue;
        const long value = std::strtol(argv[i] + sizeof(FLAG) - 1, nullptr, 10);
        // Zero, negative, non-numeric and huge values leave the earlier choice; the upper bound
        // also keeps seconds * 1000 within 32 bits (99999 gives 99999000).
        if (value > 0 && value < 100000) seconds = static_cast<unsigned>(value);
    }
    return seconds;
}

void StartHangWatch(unsigned seconds) {
    static bool once = false;
    if (once) return;
    once = true;
    deadlineSeconds = seconds;
    // GoogleTest's listener list takes ownership of the object.
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    // Wine crashes a process that ends itself while one of its threads is still starting
    // (tests/platform/TerminateWhileAThreadStarts.c), and a program that only lists its tests ends
    // at once: the program goes on once the watch runs.
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (HANDLE thread = CreateThread(nullptr, 0, Watch, started, 0, nullptr)) {
        WaitForSingleObject(started, 10000);
        CloseHandle(thread);
    }
}

}  // namespace mfxtest
