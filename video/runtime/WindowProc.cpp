// Window procedure of the "VidPlayer" class. For now every message gets the default handling.
#include <windows.h>

extern "C" LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
