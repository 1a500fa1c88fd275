// The application and frame brackets, told to the debugger output (the blur's diagnostics).
#include <windows.h>

#include "HostRecords.h"

extern "C" {

void MFX_CALL StartApp(HostEnvironment*, void*) { OutputDebugStringA("Start app\n"); }

void MFX_CALL EndApp(HostEnvironment*, void*) { OutputDebugStringA("End app\n"); }

void MFX_CALL StartFrame(HostEnvironment*, void*, int frame) {
    char text[100];
    wsprintfA(text, "Start Frame %d\n", frame);
    OutputDebugStringA(text);
}

void MFX_CALL EndFrame(HostEnvironment*, void*, int frame) {
    char text[100];
    wsprintfA(text, "End Frame %d\n", frame);
    OutputDebugStringA(text);
}

}  // extern "C"
