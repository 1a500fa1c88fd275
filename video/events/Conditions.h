// The condition routines of the video object, codes 0 to 11 of its condition table. Each takes the
// record, param1 and param2, and answers non-zero for true, or the value the host compares.
#pragma once

#include <windows.h>

#include "HostRecords.h"

LRESULT MFX_CALL ConditionAtStart(void* record, LPARAM param1, LPARAM param2);        //  0
LRESULT MFX_CALL ConditionAtEnd(void* record, LPARAM param1, LPARAM param2);          //  1
LRESULT MFX_CALL ConditionUserClick(void* record, LPARAM param1, LPARAM param2);      //  2
LRESULT MFX_CALL ConditionCurrentFrame(void* record, LPARAM param1, LPARAM param2);   //  3
LRESULT MFX_CALL ConditionCurrentTime(void* record, LPARAM param1, LPARAM param2);    //  4
LRESULT MFX_CALL ConditionFileOpened(void* record, LPARAM param1, LPARAM param2);     //  5
LRESULT MFX_CALL ConditionVisible(void* record, LPARAM param1, LPARAM param2);        //  6
LRESULT MFX_CALL ConditionIsIndeo(void* record, LPARAM param1, LPARAM param2);        //  7
LRESULT MFX_CALL ConditionIsAltLine(void* record, LPARAM param1, LPARAM param2);      //  8
LRESULT MFX_CALL ConditionIsIndio(void* record, LPARAM param1, LPARAM param2);        //  9
LRESULT MFX_CALL ConditionIsDivx(void* record, LPARAM param1, LPARAM param2);         // 10
LRESULT MFX_CALL ConditionPaused(void* record, LPARAM param1, LPARAM param2);         // 11
