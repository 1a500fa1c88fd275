// Routines of the tables that do no work: the one the action table keeps for its three empty
// entries, and the stand-in for a routine that is not written yet.
#pragma once

#include <windows.h>

#include "HostRecords.h"

// "Play video backward", "Play %0 frames" and "Set Postprocessing level to %0": nothing to do.
LRESULT MFX_CALL ActionDoesNothing(void* record, LPARAM param1, LPARAM param2);

// Condition and action form, and expression form: answer 0 and touch nothing.
LRESULT MFX_CALL RoutineNotBuilt(void* record, LPARAM param1, LPARAM param2);
LRESULT MFX_CALL RoutineNotBuilt(void* record, LPARAM param1);
