// An extension library that faults in the first call the host makes (GetInfos reads an address no
// program may read): what mfxrun does when a library, or the platform under it, crashes.
#include <windows.h>

extern "C" {

__declspec(dllexport) DWORD __stdcall GetInfos(int) {
    // The pointer itself is volatile, so the compiler knows nothing of where it points.
    static const volatile DWORD* volatile nowhere = reinterpret_cast<const volatile DWORD*>(0x10);
    return *nowhere;
}

// Never reached: present so that the host takes the file for an extension library.
__declspec(dllexport) int __stdcall GetRunObjectInfos(void*, void*) { return 0; }
__declspec(dllexport) int __stdcall GetRunObjectDataSize(void*, void*) { return 0; }
__declspec(dllexport) int __stdcall CreateRunObject(void*, void*, void*) { return -1; }
__declspec(dllexport) int __stdcall DestroyRunObject(void*, long) { return 0; }
__declspec(dllexport) int __stdcall HandleRunObject(void*) { return 0; }
__declspec(dllexport) int __stdcall DisplayRunObject(void*) { return 0; }

}
