/*
 * Answers 0 whatever its arguments, which it never looks at.
 */
#include "InertRoutines.h"

LRESULT MFX_CALL ActionDoesNothing(void*, LPARAM, LPARAM) { return 0; }
