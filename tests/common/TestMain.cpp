#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "HangWatch.h"

namespace {

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    mfxtest::StartHangWatch();
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    // Once the results are out, a test program under Wine ends without the process-detach round:
    // Wine's media bridge now and then crashes in its own teardown of the streaming threads after
    // every test has passed, which would turn a green run red for nothing the tests examine.
    if (RunningUnderWine()) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
