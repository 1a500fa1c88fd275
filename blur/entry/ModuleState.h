// The library's only module-wide value: its own module handle, for every string, menu and bitmap.
#pragma once

#include <windows.h>

extern HINSTANCE BlurModule;
