// The action routines, in code order, ended by a null entry: the table handed to the host. Left
// writable: the host receives it as a plain pointer.
#pragma once

#include "HostRecords.h"

ActionRoutine* BlurActionRoutines();
