#include "ModuleState.h"

HINSTANCE BlurModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) BlurModule = instance;
    return TRUE;
}
