/*
 * Installs a last-resort handler that describes a fault on standard error and then lets the
 * process end. ReportAndEnd runs on the faulting thread, has DescribeAddress turn the address into
 * a module and offset, and formats into fixed buffers on the stack.
 */
#include "FaultReport.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace mfx {

namespace {

// Where an address lies: "NAME+0xOFFSET", or the bare address outside every module.
void DescribeAddress(const void* address, char* text, std::size_t size) {
    // The flags look the module up by an address inside it and leave its reference count alone, so
    // there is nothing to free afterwards.
    HMODULE module = nullptr;
    char path[MAX_PATH] = {};
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module) &&
        GetModuleFileNameA(module, path, sizeof(path)) > 0) {
        const char* name = std::strrchr(path, '\\');
        name = name ? name + 1 : path;
        // A module handle is its load address, so the difference is the offset: 0x10001a2c in a
        // module loaded at 0x10000000 gives "+0x1a2c", which stays the same wherever the module is
        // loaded.
        std::snprintf(text, size, "%s+0x%lx", name,
                      static_cast<unsigned long>(reinterpret_cast<const char*>(address) -
                                                 reinterpret_cast<const char*>(module)));
        return;
    }
    std::snprintf(text, size, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(address)));
}

LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record) return EXCEPTION_CONTINUE_SEARCH;
    char where[MAX_PATH + 32];
    DescribeAddress(record->ExceptionAddress, where, sizeof(where));
    char access[96] = "";
    // For an access violation the first parameter is the kind of access (0 read, 1 write, 8
    // execute) and the second the address touched.
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        const ULONG_PTR kind = record->ExceptionInformation[0];
        std::snprintf(access, sizeof(access), ", %s 0x%08lx",
                      kind == 0 ? "reading" : kind == 8 ? "executing" : "writing",
                      static_cast<unsigned long>(record->ExceptionInformation[1]));
    }
    std::fprintf(stderr, "mfxrun: the process faulted: exception 0x%08lx at %s%s (thread %lu)\n",
                 static_cast<unsigned long>(record->ExceptionCode), where, access,
                 static_cast<unsigned long>(GetCurrentThreadId()));
    std::fflush(stderr);
    // Lines still buffered on standard output would otherwise be lost with the process.
    std::fflush(stdout);
    // Ends the process without passing the fault on to the system's own error handling.
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ReportUnhandledFaults() { SetUnhandledExceptionFilter(ReportAndEnd); }

}  // namespace mfx
