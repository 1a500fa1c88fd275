// A test program that HangWatchTest runs as a child under a short deadline: one test ends in time,
// the other waits for ever on two threads, each in a function of its own that its backtrace must name.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> never{false};

__attribute__((noinline)) void PollAFlagNobodySets() {
    while (!never) Sleep(20);
}

__attribute__((noinline)) void WaitForAnEventNobodySets() {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WaitForSingleObject(event, INFINITE);
    CloseHandle(event);
}

}  // namespace

TEST(HangingChild, EndsWithinItsDeadline) {
    Sleep(300);
}

TEST(HangingChild, NeverEnds) {
    std::thread poller(PollAFlagNobodySets);
    poller.detach();
    WaitForAnEventNobodySets();
}
