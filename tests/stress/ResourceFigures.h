// What a long run must not grow: the process's window-system objects and private memory, the frame
// window's children, and this process's graphs in the Running Object Table. Each figure is taken
// after the message queue is drained, so that windows and graphs on their way out are gone.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "VideoHost.h"

namespace stress {

inline std::size_t CommittedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* address = nullptr;
         VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        if (region.RegionSize == 0) break;
    }
    return total;
}

struct ResourceFigures {
    int frameChildren = 0;
    DWORD userObjects = 0;
    DWORD gdiObjects = 0;
    std::size_t graphsInTable = 0;
    std::size_t privateBytes = 0;

    static ResourceFigures Take(HWND frameWindow) {
        ResourceFigures f;
        f.frameChildren = videohost::CountChildWindows(frameWindow);
        f.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
        f.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        f.graphsInTable = videohost::RegisteredGraphs().size();
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof(memory);
        if (GetProcessMemoryInfo(GetCurrentProcess(),
                                 reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
            f.privateBytes = memory.PrivateUsage;
        }
        // Wine leaves PrivateUsage at 0: then the committed private pages, summed region by region.
        if (f.privateBytes == 0) f.privateBytes = CommittedPrivateBytes();
        return f;
    }

    std::string Describe() const {
        char text[200];
        std::snprintf(text, sizeof(text),
                      "frame children %d, USER objects %lu, GDI objects %lu, graphs in the table %zu, "
                      "private bytes %zu",
                      frameChildren, static_cast<unsigned long>(userObjects),
                      static_cast<unsigned long>(gdiObjects), graphsInTable, privateBytes);
        return text;
    }
};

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
    std::printf("[ figures ] grew: frame children %d, USER %ld, GDI %ld, graphs %lld, private bytes %lld\n",
                after.frameChildren - before.frameChildren,
                static_cast<long>(after.userObjects) - static_cast<long>(before.userObjects),
                static_cast<long>(after.gdiObjects) - static_cast<long>(before.gdiObjects),
                static_cast<long long>(after.graphsInTable) - static_cast<long long>(before.graphsInTable),
                static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes));
}

// Checks the figures after a run against those after the warm-up: counts exactly, private bytes
// within slack (allocators keep some pages; a leak of a graph or a window a cycle is far more).
inline void ExpectNothingGrew(const ResourceFigures& before, const ResourceFigures& after,
                              int cycles, std::size_t privateSlack) {
    ExpectSameCounts(before, after, cycles);
    if (HeapChecking()) {
        std::printf("[ figures ] private bytes not bounded: heap checking keeps freed blocks by design\n");
        return;
    }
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
