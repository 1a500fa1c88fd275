#include "common/DebugTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

void __cdecl DebugTrace(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    // Bounded: a long text is cut, never written past the buffer.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    (void)buffer;
}
