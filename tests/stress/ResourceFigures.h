// What a long run must not grow, and how the stress tests compare it before and after their cycles.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "HostRuntime.h"
#include "ProcessFigures.h"

namespace stress {

// Counted in the runner's core, the same way mfxrun.exe counts them on a long run.
using ResourceFigures = mfx::ProcessFigures;

// Empties the message queue of this thread, so that what a destruction posted has run.
inline void Drain(mfx::HostRuntime& host) {
    for (int i = 0; i < 5; ++i) {
        host.PumpMessages();
        Sleep(2);
    }
}

// Under Wine's heap checking (heap-checked.sh) freed blocks are kept poisoned for a while.
inline bool HeapChecking() {
    char value[256] = {};
    DWORD n = GetEnvironmentVariableA("WINEDEBUG", value, sizeof(value));
    return n > 0 && n < sizeof(value) && std::string(value).find("heap") != std::string::npos;
}

// Windows, window-system objects and graphs in the table: exactly as after the warm-up.
inline void ExpectSameCounts(const ResourceFigures& before, const ResourceFigures& after, int cycles) {
    if (before.userObjects == 0 && before.gdiObjects == 0)
        std::printf("[ figures ] USER and GDI objects: this system does not count them (0 before and after)\n");
    std::printf("[ figures ] after warm-up: %s\n", before.Describe().c_str());
    std::printf("[ figures ] after %d cycles: %s\n", cycles, after.Describe().c_str());
    EXPECT_EQ(before.frameChildren, after.frameChildren);
    EXPECT_EQ(before.userObjects, after.userObjects);
    EXPECT_EQ(before.gdiObjects, after.gdiObjects);
    EXPECT_EQ(before.graphsInTable, after.graphsInTable);
    std::printf("[ figures ] grew: frame children %d, USER %ld, GDI %ld, graphs %lld, private bytes %lld, "
                "handles %ld\n",
                after.frameChildren - before.frameChildren,
                static_cast<long>(after.userObjects) - static_cast<long>(before.userObjects),
                static_cast<long>(after.gdiObjects) - static_cast<long>(before.gdiObjects),
                static_cast<long long>(after.graphsInTable) - static_cast<long long>(before.graphsInTable),
                static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes),
                static_cast<long>(after.handles) - static_cast<long>(before.handles));
}

// Checks the figures after a run against those after the warm-up: counts exactly, handles and heap
// blocks in use but for what Wine makes once, private bytes within slack (allocators keep some
// pages; a leak of a graph or a window a cycle is far more).
inline void ExpectNothingGrew(const ResourceFigures& before, const ResourceFigures& after,
                              int cycles, std::size_t privateSlack) {
    ExpectSameCounts(before, after, cycles);
    // These runs build no real graph (whose Wine services keep handles): the handles and the heap
    // blocks in use come back, but for what Wine makes once, when it first needs it, on a loaded
    // machine (one handle and 108 bytes were seen). A leak of a life is hundreds of times that.
    constexpr DWORD ONCE_HANDLES = 4;
    constexpr std::size_t ONCE_HEAP_BYTES = 4096;
    EXPECT_LE(after.handles, before.handles + ONCE_HANDLES) << "handles grew by "
        << static_cast<long>(after.handles) - static_cast<long>(before.handles);
    if (HeapChecking()) {
        std::printf("[ figures ] private bytes not bounded: heap checking keeps freed blocks by design\n");
        return;
    }
    // The heap blocks in use, unlike committed pages, leave out what the allocators keep.
    EXPECT_LE(after.heapBytes, before.heapBytes + ONCE_HEAP_BYTES) << "heap bytes grew by "
        << static_cast<long long>(after.heapBytes) - static_cast<long long>(before.heapBytes);
    EXPECT_LE(after.privateBytes, before.privateBytes + privateSlack)
        << "private bytes grew by " << (after.privateBytes - before.privateBytes) << " over " << cycles
        << " cycles";
}

// A run of at least `least` cycles that goes on to `cycles` while its time lasts: a loaded machine
// runs fewer, never too few to say anything.
struct CycleBudget {
    int cycles;
    DWORD milliseconds;
    int least = 0;
    DWORD start = GetTickCount();
    bool More(int done) const {
        return done < least || (done < cycles && GetTickCount() - start < milliseconds);
    }
};

}  // namespace stress
