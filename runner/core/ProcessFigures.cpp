#include "ProcessFigures.h"

#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace mfx {

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM counter) {
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Wine answers 0 to GetProcessHandleCount. Its server also lists every process's handles, but a
// server of this Wine was seen to fall over when that list is asked for while other processes come
// and go, taking every program of the prefix with it. The handle table is probed instead: handle
// values are multiples of four, given out lowest first, so the table ends where a long run of
// values names nothing.
DWORD HandlesByProbing() {
    constexpr uintptr_t STEP = 4;
    constexpr uintptr_t EMPTY_RUN_AT_THE_END = 4096 * STEP;
    DWORD count = 0;
    uintptr_t lastInUse = 0;
    for (uintptr_t value = STEP; value <= lastInUse + EMPTY_RUN_AT_THE_END; value += STEP) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
            lastInUse = value;
        }
    }
    return count;
}

}  // namespace

int CountChildWindows(HWND parent) {
    int count = 0;
    if (parent) EnumChildWindows(parent, &CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::vector<std::wstring> RegisteredGraphs() {
    std::vector<std::wstring> names;
    IRunningObjectTable* table = nullptr;
    if (FAILED(GetRunningObjectTable(0, &table))) return names;
    IEnumMoniker* monikers = nullptr;
    IBindCtx* context = nullptr;
    CreateBindCtx(0, &context);
    if (SUCCEEDED(table->EnumRunning(&monikers))) {
        // A graph registers itself under a name that holds its process's id in this form.
        wchar_t pid[16];
        wsprintfW(pid, L"pid %08x", GetCurrentProcessId());
        IMoniker* moniker = nullptr;
        while (monikers->Next(1, &moniker, nullptr) == S_OK) {
            LPOLESTR name = nullptr;
            if (context && SUCCEEDED(moniker->GetDisplayName(context, nullptr, &name))) {
                std::wstring text(name);
                if (text.find(L"FilterGraph") != std::wstring::npos && text.find(pid) != std::wstring::npos) {
                    names.push_back(text);
                }
                CoTaskMemFree(name);
            }
            moniker->Release();
        }
        monikers->Release();
    }
    if (context) context->Release();
    table->Release();
    return names;
}

std::size_t CommittedPrivateBytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        if (region.RegionSize == 0) break;
    }
    return total;
}

std::size_t HeapBusyBytes() {
    std::vector<HANDLE> heaps(64);
    for (;;) {
        const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        if (count <= heaps.size()) {
            heaps.resize(count);
            break;
        }
        heaps.resize(count + 16);  // heaps made meanwhile
    }
    std::size_t total = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        HeapUnlock(heap);
    }
    return total;
}

ProcessFigures ProcessFigures::Take(HWND frameWindow) {
    ProcessFigures f;
    f.frameChildren = CountChildWindows(frameWindow);
    f.graphsInTable = RegisteredGraphs().size();
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                             sizeof(memory))) {
        f.privateBytes = memory.PrivateUsage;
    }
    // Wine leaves PrivateUsage at 0.
    if (f.privateBytes == 0) f.privateBytes = CommittedPrivateBytes();
    if (!GetProcessHandleCount(GetCurrentProcess(), &f.handles) || f.handles == 0) f.handles = HandlesByProbing();
    f.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    f.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    f.heapBytes = HeapBusyBytes();
    return f;
}

std::string ProcessFigures::Describe() const {
    char text[256];
    std::snprintf(text, sizeof(text),
                  "frame children %d, graphs in the table %zu, private bytes %zu, handles %lu, "
                  "USER objects %lu, GDI objects %lu, heap bytes %zu",
                  frameChildren, graphsInTable, privateBytes, static_cast<unsigned long>(handles),
                  static_cast<unsigned long>(userObjects), static_cast<unsigned long>(gdiObjects), heapBytes);
    return text;
}

}  // namespace mfx
