// The routine the operating system calls when it attaches the library to a process or thread.
#include <windows.h>

#include "ModuleState.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) BlurModule = instance;
    return TRUE;
}
