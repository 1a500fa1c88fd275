// Actions on the player window and the object's rectangle: hide and show, sizes and positions,
// centring, full screen and back, keep-aspect flag and background colour.
#pragma once

#include <windows.h>

#include "HostRecords.h"

LRESULT MFX_CALL ActionHide(void* record, LPARAM param1, LPARAM param2);              //  8
LRESULT MFX_CALL ActionShow(void* record, LPARAM param1, LPARAM param2);              //  9
LRESULT MFX_CALL ActionSetSize(void* record, LPARAM param1, LPARAM param2);           // 14
LRESULT MFX_CALL ActionSetWidth(void* record, LPARAM param1, LPARAM param2);          // 15
LRESULT MFX_CALL ActionSetHeight(void* record, LPARAM param1, LPARAM param2);         // 16
LRESULT MFX_CALL ActionFullScreen(void* record, LPARAM param1, LPARAM param2);        // 17
LRESULT MFX_CALL ActionNormalScreen(void* record, LPARAM param1, LPARAM param2);      // 18
LRESULT MFX_CALL ActionCenter(void* record, LPARAM param1, LPARAM param2);            // 19
LRESULT MFX_CALL ActionToggleKeepAspect(void* record, LPARAM param1, LPARAM param2);  // 26
LRESULT MFX_CALL ActionSetBackColor(void* record, LPARAM param1, LPARAM param2);      // 27
LRESULT MFX_CALL ActionSetX(void* record, LPARAM param1, LPARAM param2);              // 33
LRESULT MFX_CALL ActionSetY(void* record, LPARAM param1, LPARAM param2);              // 34

// What the full-screen actions show when there is no video to switch.
inline constexpr char NO_WINDOW_TEXT[] = "There is no window";
inline constexpr char NO_WINDOW_CAPTION[] = "error";
