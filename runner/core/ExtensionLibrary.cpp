/*
 * Loads an extension DLL, checks that it offers the entry points and interface version the host
 * needs, and then hands out its routines by code. Load either returns a library that passed every
 * check or null with a reason. Initialize and Free are looked up by name only when called, so a
 * library without them still loads. The destructor makes an outstanding Free call before it
 * unloads the module, as the function's code lives in that module.
 */
#include "ExtensionLibrary.h"

namespace mfx {

namespace {

// System messages end in a line break, which is trimmed so that the text can close a one-line
// error. A code without a message gives, for example, "error 1234".
std::string LastErrorText(DWORD code) {
    char buffer[256] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                             0, buffer, sizeof(buffer) - 1, nullptr);
    while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r' || buffer[n - 1] == ' ')) {
        buffer[--n] = 0;
    }
    return n ? std::string(buffer) : "error " + std::to_string(code);
}

// Reads the table as an array of F. Codes run from 0 to count - 1, so with a count of 5, code 5
// answers null, as does a missing table.
template <class F>
F Routine(void* table, int count, int code) {
    if (!table || code < 0 || code >= count) return nullptr;
    return static_cast<F*>(table)[code];
}

}  // namespace

std::unique_ptr<ExtensionLibrary> ExtensionLibrary::Load(const std::string& path,
                                                         HostEnvironment* environment,
                                                         std::string* error) {
    // Owned from the start, so each early return below also unloads the module if it was loaded.
    std::unique_ptr<ExtensionLibrary> library(new ExtensionLibrary());
    library->path_ = path;
    library->module_ = LoadLibraryA(path.c_str());
    if (!library->module_) {
        if (error) *error = path + ": cannot load the library: " + LastErrorText(GetLastError());
        return nullptr;
    }
    auto getInfos = library->Get<GetInfosFn>("GetInfos");
    auto getRunObjectInfos = library->Get<GetRunObjectInfosFn>("GetRunObjectInfos");
    library->getRunObjectDataSize = library->Get<GetRunObjectDataSizeFn>("GetRunObjectDataSize");
    library->createRunObject = library->Get<CreateRunObjectFn>("CreateRunObject");
    library->destroyRunObject = library->Get<DestroyRunObjectFn>("DestroyRunObject");
    library->handleRunObject = library->Get<HandleRunObjectFn>("HandleRunObject");
    library->displayRunObject = library->Get<DisplayRunObjectFn>("DisplayRunObject");
    if (!getInfos || !getRunObjectInfos || !library->getRunObjectDataSize ||
        !library->createRunObject || !library->destroyRunObject || !library->handleRunObject ||
        !library->displayRunObject) {
        if (error) *error = path + ": not an extension library (an entry point is missing)";
        return nullptr;
    }
    // The host asks GetInfos first; version 0x300 or later is what this host speaks.
    if (getInfos(0) < 0x300) {
        if (error) *error = path + ": the library answers an unknown interface version";
        return nullptr;
    }
    // A zero answer is a refusal. The record filled here supplies the tables and counts for the
    // routine lookups.
    if (!getRunObjectInfos(environment, &library->info_)) {
        if (error) *error = path + ": GetRunObjectInfos refused";
        return nullptr;
    }
    return library;
}

ExtensionLibrary::~ExtensionLibrary() {
    if (initialized_) Free(environment_);
    if (module_) FreeLibrary(module_);
}

FARPROC ExtensionLibrary::Export(const char* name) const {
    return module_ ? GetProcAddress(module_, name) : nullptr;
}

ConditionRoutine ExtensionLibrary::Condition(int code) const {
    return Routine<ConditionRoutine>(info_.conditions, info_.conditionCount, code);
}

ActionRoutine ExtensionLibrary::Action(int code) const {
    return Routine<ActionRoutine>(info_.actions, info_.actionCount, code);
}

ExpressionRoutine ExtensionLibrary::Expression(int code) const {
    return Routine<ExpressionRoutine>(info_.expressions, info_.expressionCount, code);
}

int ExtensionLibrary::Initialize(HostEnvironment* environment, int quiet) {
    auto initialize = Get<InitializeFn>("Initialize");
    if (!initialize) return -1;
    // Kept for the destructor's Free call, so the environment must outlive this object unless Free
    // is called first.
    environment_ = environment;
    // Set before the call and whatever it answers, so Free is still due after an Initialize that
    // reports failure.
    initialized_ = true;
    return initialize(environment, quiet);
}

int ExtensionLibrary::Free(HostEnvironment* environment) {
    auto free = Get<FreeFn>("Free");
    // Cleared first, so the destructor will not call Free again. The -1 below means there is no
    // such entry point, though a library may answer -1 itself.
    initialized_ = false;
    return free ? free(environment) : -1;
}

}  // namespace mfx
