#include "mediafoundation/MfRuntime.h"

#include <mutex>

namespace {

std::mutex runtimeLock;
bool loaded = false;
bool started = false;
int livePlayers = 0;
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
    HMODULE readwrite = LoadSystemLibrary(L"mfreadwrite.dll");
    if (!readwrite) return HRESULT_FROM_WIN32(GetLastError());
    bool found = Find(platform, "MFStartup", &startup) && Find(platform, "MFShutdown", &shutdown) &&
                 Find(platform, "MFCreateAttributes", &functions.CreateAttributes) &&
                 Find(platform, "MFCreateMediaType", &functions.CreateMediaType) &&
                 Find(readwrite, "MFCreateSourceReaderFromURL", &functions.CreateSourceReaderFromURL);
    return found ? S_OK : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

}  // namespace

const MfFunctions* StartMediaFoundation(HRESULT* result) {
    std::lock_guard<std::mutex> hold(runtimeLock);
    if (!loaded) {
        *result = LoadFunctions();
        if (FAILED(*result)) return nullptr;
        loaded = true;
    }
    if (!started) {
        *result = startup(MF_VERSION, MFSTARTUP_FULL);
        if (FAILED(*result)) return nullptr;
        started = true;
    }
    *result = S_OK;
    return &functions;
}

void CountPlayerIn() {
    std::lock_guard<std::mutex> hold(runtimeLock);
    ++livePlayers;
}

void CountPlayerOut() {
    std::lock_guard<std::mutex> hold(runtimeLock);
    --livePlayers;
}

void ShutDownMediaFoundation() {
    std::lock_guard<std::mutex> hold(runtimeLock);
    // A player's thread still finishing keeps Media Foundation up: shutting it under that thread
    // would fail its calls midway.
    if (!started || livePlayers > 0) return;
    shutdown();
    started = false;
}
