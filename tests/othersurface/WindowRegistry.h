// The windows the host has given surfaces, by identifier, and the zones marked on each.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "OtherSurface.h"

namespace othersurface {

struct WindowRecord {
    HWND window = nullptr;
    Surface surface;  // the library's own object: its pixels are the window's
    std::vector<RECT> zones;
};

WindowRecord* FindWindowRecord(uint32_t id);
uint32_t RegisterWindowRecord(HWND window, int width, int height, int depth);
bool UnregisterWindowRecord(uint32_t id);

}  // namespace othersurface
