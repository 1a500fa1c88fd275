#include "engine/ReleaseApart.h"


namespace {

// The thread holds the library loaded until the release has returned: the host may let the
// library go meanwhile, and a release that never returns then keeps it loaded for good.
DWORD WINAPI ReleaseThenLeave(void* parameter) {
    static_cast<IUnknown*>(parameter)->Release();
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ReleaseThenLeave), &self);
    FreeLibraryAndExitThread(self, 0);
}

}  // namespace

void ReleaseApart(IUnknown* object) {
    if (!object) return;
    HMODULE self = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ReleaseThenLeave),
                           &self)) {
        if (HANDLE thread = CreateThread(nullptr, 0, ReleaseThenLeave, object, 0, nullptr)) {
            CloseHandle(thread);
            return;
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
