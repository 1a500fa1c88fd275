// Actions that run, hold and move the media: play (also resume), stop, pause, and the seeks to the
// start, the end, a frame and a time.
#pragma once

#include <windows.h>

#include "HostRecords.h"

LRESULT MFX_CALL ActionPlay(void* record, LPARAM param1, LPARAM param2);         //  0 and 3
LRESULT MFX_CALL ActionStop(void* record, LPARAM param1, LPARAM param2);         //  1
LRESULT MFX_CALL ActionPause(void* record, LPARAM param1, LPARAM param2);        //  2
LRESULT MFX_CALL ActionGotoStart(void* record, LPARAM param1, LPARAM param2);    // 10
LRESULT MFX_CALL ActionGotoEnd(void* record, LPARAM param1, LPARAM param2);      // 11
LRESULT MFX_CALL ActionGotoFrame(void* record, LPARAM param1, LPARAM param2);    // 12: param1 frame
LRESULT MFX_CALL ActionGotoTime(void* record, LPARAM param1, LPARAM param2);     // 13: param1 seconds
