#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "HangWatch.h"

namespace {

// A crash ends the program at once with what and where: left to the system, Wine starts its debugger,
// which here waits for ever, and the test would only end at its time limit.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    std::fprintf(stderr, "\ncrashed: exception 0x%08lx at %p\n",
                 record ? static_cast<unsigned long>(record->ExceptionCode) : 0ul,
                 record ? record->ExceptionAddress : nullptr);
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
