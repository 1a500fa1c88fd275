// The host version test of the event-editor entry points and CreateObject.
#pragma once

#include "HostRecords.h"

// Passes when the host offers its version callback, with build (low 12 bits) at least 247 and
// version (high 16 bits) at least 0x0200.
bool HostVersionPasses(const HostEnvironment* environment);
