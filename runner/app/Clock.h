// Seconds on the performance counter, for spans of time within one run.
#pragma once

#include <windows.h>

namespace mfx::app {

inline double Seconds() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace mfx::app
