// What a long run must not grow, counted the same way by mfxrun.exe and by the tests: the frame
// window's child windows, this process's graphs in the Running Object Table, its committed private
// memory, its handles, its window-system objects and the heap blocks in use. Take them after the
// message queue is drained, so that windows and graphs on their way out are gone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace mfx {

struct ProcessFigures {
    int frameChildren = 0;
    std::size_t graphsInTable = 0;
    std::size_t privateBytes = 0;
    DWORD handles = 0;
    DWORD userObjects = 0;  // Wine answers 0 for these two
    DWORD gdiObjects = 0;
    std::size_t heapBytes = 0;

    static ProcessFigures Take(HWND frameWindow);
    std::string Describe() const;
};

// Every window below parent, at any depth.
int CountChildWindows(HWND parent);
// Display names of this process's media graphs in the Running Object Table.
std::vector<std::wstring> RegisteredGraphs();
// The committed private pages of the address space, summed region by region.
std::size_t CommittedPrivateBytes();
// The bytes of the blocks in use in every heap of the process: what was allocated and not freed,
// whatever the allocators keep committed around it.
std::size_t HeapBusyBytes();

}  // namespace mfx
