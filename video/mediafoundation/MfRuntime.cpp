#include "mediafoundation/MfRuntime.h"

#include <mutex>

namespace {

std::mutex runtimeLock;
int shares = 0;
bool loaded = false;
MfFunctions functions{};
HRESULT(WINAPI* startup)(ULONG, DWORD) = nullptr;
HRESULT(WINAPI* shutdown)() = nullptr;

HMODULE LoadSystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Systems without the search flags answer ERROR_INVALID_PARAMETER.
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryW(name);
    return module;
}

template <typename Function>
bool Find(HMODULE module, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *function != nullptr;
}

// The DLLs stay loaded for the life of the process: unloading them under threads of their own
// that may still be finishing is not safe.
HRESULT LoadFunctions() {
    HMODULE platform = LoadSystemLibrary(L"mfplat.dll");
    if (!platform) return HRESULT_FROM_WIN32(GetLastError());
    HMODULE session = LoadSystemLibrary(L"mf.dll");
    if (!session) return HRESULT_FROM_WIN32(GetLastError());
    bool found = Find(platform, "MFStartup", &startup) && Find(platform, "MFShutdown", &shutdown) &&
                 Find(platform, "MFCreateSourceResolver", &functions.CreateSourceResolver) &&
                 Find(platform, "MFCreateMediaType", &functions.CreateMediaType) &&
                 Find(session, "MFCreateMediaSession", &functions.CreateMediaSession) &&
                 Find(session, "MFCreateTopology", &functions.CreateTopology) &&
                 Find(session, "MFCreateTopologyNode", &functions.CreateTopologyNode) &&
                 Find(session, "MFCreateSampleGrabberSinkActivate",
                      &functions.CreateSampleGrabberSinkActivate) &&
                 Find(session, "MFCreateAudioRenderer", &functions.CreateAudioRenderer);
    return found ? S_OK : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

}  // namespace

const MfFunctions* AcquireMediaFoundation(HRESULT* result) {
    std::lock_guard<std::mutex> hold(runtimeLock);
    if (!loaded) {
        *result = LoadFunctions();
        if (FAILED(*result)) return nullptr;
        loaded = true;
    }
    if (shares == 0) {
        *result = startup(MF_VERSION, MFSTARTUP_FULL);
        if (FAILED(*result)) return nullptr;
    }
    ++shares;
    *result = S_OK;
    return &functions;
}

void ReleaseMediaFoundation() {
    std::lock_guard<std::mutex> hold(runtimeLock);
    if (shares > 0 && --shares == 0) shutdown();
}
