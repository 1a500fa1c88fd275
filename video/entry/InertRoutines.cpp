#include "InertRoutines.h"

LRESULT MFX_CALL ActionDoesNothing(void*, LPARAM, LPARAM) { return 0; }

LRESULT MFX_CALL RoutineNotBuilt(void*, LPARAM, LPARAM) { return 0; }
LRESULT MFX_CALL RoutineNotBuilt(void*, LPARAM) { return 0; }
