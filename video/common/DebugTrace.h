// The library's diagnostic routine: it formats and drops the text. Nothing reaches the user.
#pragma once

void __cdecl DebugTrace(const char* format, ...);
