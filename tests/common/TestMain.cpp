#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "HangWatch.h"

namespace {

HMODULE ModuleAt(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}

// A fault outside every module is a call through a stale pointer: the return address on top of the
// stack names the module that made the call.
void DescribeCaller(const EXCEPTION_RECORD* record, const CONTEXT* context) {
    if (!record || !context || ModuleAt(record->ExceptionAddress)) return;
    const DWORD* top = reinterpret_cast<const DWORD*>(context->Esp);
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(top, &region, sizeof(region)) || region.State != MEM_COMMIT) return;
    const void* caller = reinterpret_cast<const void*>(*top);
    HMODULE module = ModuleAt(caller);
    char path[MAX_PATH] = {};
    if (!module || !GetModuleFileNameA(module, path, MAX_PATH)) return;
    const char* name = std::strrchr(path, '\\');
    std::fprintf(stderr, "called from %s+0x%lx\n", name ? name + 1 : path,
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(caller) - reinterpret_cast<uintptr_t>(module)));
}

// A crash ends the program at once with what and where: left to the system, Wine starts its debugger,
// which here waits for ever, and the test would only end at its time limit.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    std::fprintf(stderr, "\ncrashed: exception 0x%08lx at %p\n",
                 record ? static_cast<unsigned long>(record->ExceptionCode) : 0ul,
                 record ? record->ExceptionAddress : nullptr);
    DescribeCaller(record, pointers ? pointers->ContextRecord : nullptr);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(ReportCrash);
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest leaves the flags it does not know in place.
    mfxtest::StartHangWatch(mfxtest::TestDeadlineSeconds(argc, argv));
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    // Once the results are out, a test program under Wine ends without the process-detach round:
    // Wine's media bridge now and then crashes in its own teardown of the streaming threads after
    // every test has passed, which would turn a green run red for nothing the tests examine.
    if (RunningUnderWine()) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
