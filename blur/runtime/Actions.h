// The action routines, in code order, ended by a null entry: the table handed to the host.
#pragma once

#include "HostRecords.h"

extern const ActionRoutine BlurActionRoutines[8];
