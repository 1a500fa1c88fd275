// Clicks on the object's window, routed here by the host's subclass callback.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRecords.h"

// The click type of a button-press message, or -1 for any other message.
int32_t ClickTypeOf(UINT message);

// Records the click in the object and raises "User %0 within %o" at once. Always 0.
LRESULT MFX_CALL MouseHook(RunHeader* runHeader, HWND window, UINT message, WPARAM wParam,
                           LPARAM lParam);
