/*
 * Brings up COM and the player window class for the host, and takes them down in reverse order.
 * ModuleState records how far start-up came: each step of Initialize runs only from the state
 * before it, so a repeated call retries what failed and skips what is done. Initialize answers 0
 * even when a step fails, so only ModuleState tells.
 */
#include "entry/LibraryStartup.h"

#include <objbase.h>

#include "common/DebugTrace.h"
#include "common/ModuleState.h"
#include "mediafoundation/MfRuntime.h"

extern "C" LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int32_t ModuleState = MODULE_NOTHING_DONE;
bool ComInitializedHere = false;
ComStartupRoutine ComStartup = CoInitialize;

namespace {

bool RegisterPlayerClass() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = PLAYER_WINDOW_CLASS;
    return RegisterClassExA(&windowClass) != 0;
}

// A thread already in the multithreaded apartment can use COM as it is; ending the host's process
// (the application of the user) because of it, or of any other refusal, would be far worse than an
// object that cannot be created.
bool StartCom() {
    HRESULT result = ComStartup(nullptr);
    // S_FALSE, the answer for a thread that had already initialised COM, passes here too and
    // equally needs its CoUninitialize.
    if (SUCCEEDED(result)) {
        ComInitializedHere = true;
        return true;
    }
    if (result == RPC_E_CHANGED_MODE) {
        DebugTrace("CoInitialize: thread in another apartment (hr=0x%x), using it as it is\r\n",
                   static_cast<unsigned>(result));
        // A refused CoInitialize must not be balanced, or Free would undo an initialisation that
        // belongs to someone else.
        ComInitializedHere = false;
        return true;
    }
    DebugTrace("CoInitialize Failed!\r\n");
    return false;
}

}  // namespace

extern "C" LRESULT MFX_CALL Initialize(HostEnvironment* environment, int quiet) {
    HCURSOR previousCursor = nullptr;
    if (quiet == 0) {
        previousCursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        if (previousCursor) SetCapture(environment ? environment->displayWindow : nullptr);
    }
    if (ModuleState == MODULE_NOTHING_DONE && StartCom()) ModuleState = MODULE_COM_READY;
    // No test of its own: a full start-up goes 0, 1, 2, 3 within one call, and a failed
    // registration leaves 2.
    if (ModuleState == MODULE_COM_READY) ModuleState = MODULE_CLASS_MISSING;
    if (ModuleState == MODULE_CLASS_MISSING && RegisterPlayerClass()) ModuleState = MODULE_READY;
    if (previousCursor) {
        SetCursor(previousCursor);
        ReleaseCapture();
    }
    return 0;
}

extern "C" LRESULT MFX_CALL Free(HostEnvironment*) {
    // Done first, while COM is still initialised.
    ShutDownMediaFoundation();
    if (ModuleState == MODULE_READY) {
        ModuleState = MODULE_CLASS_MISSING;
        UnregisterClassA(PLAYER_WINDOW_CLASS, ModuleInstance);
    }
    // A ready module comes through here as well, since the block above has just lowered its state
    // from 3 to 2.
    if (ModuleState == MODULE_CLASS_MISSING || ModuleState == MODULE_COM_READY) {
        ModuleState = MODULE_NOTHING_DONE;
        if (ComInitializedHere) CoUninitialize();
        ComInitializedHere = false;
    }
    return 0;
}
