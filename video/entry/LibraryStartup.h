// The start-up and shut-down that the host brackets the library's use with, and the module-wide
// values only they need.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRecords.h"

enum ModuleStartup : int32_t {
    MODULE_NOTHING_DONE = 0,
    MODULE_COM_READY = 1,       // passed through at once to MODULE_CLASS_MISSING
    MODULE_CLASS_MISSING = 2,   // COM usable, "VidPlayer" not registered
    MODULE_READY = 3,           // COM usable and "VidPlayer" registered
};

extern int32_t ModuleState;
// True only when this module's CoInitialize succeeded and still has to be balanced by Free.
extern bool ComInitializedHere;

// COM start-up of Initialize. A variable so that the refusal path can be exercised: no real thread
// makes CoInitialize fail outright except by belonging to another apartment.
using ComStartupRoutine = HRESULT(WINAPI*)(LPVOID reserved);
extern ComStartupRoutine ComStartup;

extern "C" {
LRESULT MFX_CALL Initialize(HostEnvironment* environment, int quiet);
LRESULT MFX_CALL Free(HostEnvironment* environment);
}
