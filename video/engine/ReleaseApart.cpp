#include "engine/ReleaseApart.h"

#include <new>

namespace {

struct Release {
    IUnknown* object;
    HMODULE codeModule;  // the module of the object's code, held loaded for the release; may be null
};

// The thread holds this library, and the module whose code the release runs (the media services'),
// loaded until the release has returned: meanwhile the host may let this library go, and its Free
// uninitialise COM, which unloads the media services' module otherwise. A release that never
// returns then keeps both loaded for good.
DWORD WINAPI ReleaseThenLeave(void* parameter) {
    Release* release = static_cast<Release*>(parameter);
    release->object->Release();
    if (release->codeModule) FreeLibrary(release->codeModule);
    delete release;
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ReleaseThenLeave), &self);
    FreeLibraryAndExitThread(self, 0);
}

// The module that holds the object's table of operations, with a reference of its own; null when
// the table lies in no module.
HMODULE HoldCodeModule(IUnknown* object) {
    HMODULE module = nullptr;
    const void* table = *reinterpret_cast<void* const*>(object);
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCWSTR>(table), &module)) {
        return nullptr;
    }
    return module;
}

}  // namespace

void ReleaseApart(IUnknown* object) {
    if (!object) return;
    HMODULE self = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ReleaseThenLeave),
                           &self)) {
        Release* release = new (std::nothrow) Release{object, HoldCodeModule(object)};
        if (release) {
            if (HANDLE thread = CreateThread(nullptr, 0, ReleaseThenLeave, release, 0, nullptr)) {
                CloseHandle(thread);
                return;
            }
            if (release->codeModule) FreeLibrary(release->codeModule);
            delete release;
        }
        FreeLibrary(self);
    }
    object->Release();
}

IReferenceClock* TakeGraphClock(IUnknown* graph) {
    if (!graph) return nullptr;
    IMediaFilter* filter = nullptr;
    if (FAILED(graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&filter))) || !filter)
        return nullptr;
    IReferenceClock* clock = nullptr;
    if (FAILED(filter->GetSyncSource(&clock))) clock = nullptr;
    filter->Release();
    return clock;
}
