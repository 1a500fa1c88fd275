// An extension library loaded the way the host loads it: by file name, its entry points looked up by
// name, its identification record asked once.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "HostRecords.h"

namespace mfx {

// Entry points the host calls, in the host's calling convention (the callee removes the arguments).
using GetInfosFn = DWORD(MFX_CALL*)(int which);
using InitializeFn = int(MFX_CALL*)(HostEnvironment* environment, int quiet);
using FreeFn = int(MFX_CALL*)(HostEnvironment* environment);
using GetRunObjectInfosFn = LRESULT(MFX_CALL*)(HostEnvironment* environment, RunObjectInfo* info);
using GetRunObjectDataSizeFn = DWORD(MFX_CALL*)(RunHeader* runHeader, void* editData);
using CreateRunObjectFn = LRESULT(MFX_CALL*)(void* record, void* editData, void* creation);
using DestroyRunObjectFn = LRESULT(MFX_CALL*)(void* record, LPARAM fast);
using HandleRunObjectFn = LRESULT(MFX_CALL*)(void* record);
using DisplayRunObjectFn = LRESULT(MFX_CALL*)(void* record);

class ExtensionLibrary {
public:
    // Loads the library and asks GetInfos/GetRunObjectInfos. On failure returns null and says why.
    static std::unique_ptr<ExtensionLibrary> Load(const std::string& path, HostEnvironment* environment,
                                                  std::string* error);
    ~ExtensionLibrary();
    ExtensionLibrary(const ExtensionLibrary&) = delete;
    ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

    HMODULE module() const { return module_; }
    const std::string& path() const { return path_; }
    const RunObjectInfo& info() const { return info_; }

    FARPROC Export(const char* name) const;
    template <class F>
    F Get(const char* name) const { return reinterpret_cast<F>(reinterpret_cast<void*>(Export(name))); }

    // Routines of the three tables by code; null past the count.
    ConditionRoutine Condition(int code) const;
    ActionRoutine Action(int code) const;
    ExpressionRoutine Expression(int code) const;

    // Initialize/Free bracket the library's use; Free runs at destruction if still due.
    int Initialize(HostEnvironment* environment, int quiet);
    int Free(HostEnvironment* environment);

    GetRunObjectDataSizeFn getRunObjectDataSize = nullptr;
    CreateRunObjectFn createRunObject = nullptr;
    DestroyRunObjectFn destroyRunObject = nullptr;
    HandleRunObjectFn handleRunObject = nullptr;
    DisplayRunObjectFn displayRunObject = nullptr;

private:
    ExtensionLibrary() = default;

    HMODULE module_ = nullptr;
    std::string path_;
    RunObjectInfo info_{};
    HostEnvironment* environment_ = nullptr;
    bool initialized_ = false;
};

}  // namespace mfx
