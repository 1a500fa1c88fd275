// The windows the host has given surfaces, by identifier, and the zones marked on each.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "SurfaceSlot.h"

namespace mmfs2 {

struct WindowRecord {
    WindowRecord() { surface.Init(); }
    ~WindowRecord() { surface.Done(); }
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;

    uint32_t id = 0;
    HWND window = nullptr;
    SurfaceSlot surface;  // kind SURFACE_KIND_WINDOW; pixels in storage
    std::vector<uint8_t> storage;
    std::vector<RECT> zones;
};

WindowRecord* FindWindowRecord(uint32_t id);
uint32_t RegisterWindowRecord(HWND window, int width, int height, int depth);
bool UnregisterWindowRecord(uint32_t id);

}  // namespace mmfs2
