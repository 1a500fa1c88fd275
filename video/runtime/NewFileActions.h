// Actions 6 "New file %0" and 7 "New file from selector".
#pragma once

#include <windows.h>

#include "HostRecords.h"

// param1: the file name, a NUL-terminated ANSI text. Always 0; the outcome is in rvidLastError.
LRESULT MFX_CALL NewFileAction(void* record, LPARAM param1, LPARAM param2);
// Lets the user choose the file in the "Media" dialog. Always 0.
LRESULT MFX_CALL NewFileFromSelectorAction(void* record, LPARAM param1, LPARAM param2);
