// The routine the action table keeps for its entries that have nothing to do.
#pragma once

#include <windows.h>

#include "HostRecords.h"

// "Play video backward", "Play %0 frames" and "Set Postprocessing level to %0": nothing to do.
LRESULT MFX_CALL ActionDoesNothing(void* record, LPARAM param1, LPARAM param2);
