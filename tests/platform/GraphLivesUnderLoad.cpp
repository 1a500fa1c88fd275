// The bare form of the real-clip lifecycle stress, with none of our code: graphs of the platform's
// own built on the silent clip, run, stopped and released one after another. In the stress, under
// load, a release once waited for ever in Wine's system clock (tests/platform/
// wine-clock-release-hang.tests); this program is where to look for it without the object. Each
// step has a deadline; a step past it is named, with every thread's backtrace, and the program ends
// with exit code 3. Usage: platform_GraphLivesUnderLoad.exe CLIP [LIVES]   (0 when every life ended)
#include <windows.h>
#include <dshow.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ThreadStacks.h"

namespace {

std::atomic<const char*> step{"start"};
std::atomic<int> life{0};
std::atomic<DWORD> stepStarted{0};
constexpr DWORD STEP_DEADLINE_MS = 30000;

DWORD WINAPI Watch(void* started) {
    SetEvent(static_cast<HANDLE>(started));
    for (;;) {
        Sleep(200);
        if (GetTickCount() - stepStarted < STEP_DEADLINE_MS) continue;
        std::printf("[ HUNG     ] life %d, %s: no answer within %lu ms\n", life.load(), step.load(),
                    static_cast<unsigned long>(STEP_DEADLINE_MS));
        std::fflush(stdout);
        mfxtest::PrintThreadStacks(GetCurrentProcessId(), 25000);
        TerminateProcess(GetCurrentProcess(), 3);
    }
}

void Step(const char* what) {
    step = what;
    stepStarted = GetTickCount();
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
}

// One graph: built on the file, run for a moment, stopped, released.
bool OneGraph(const std::wstring& file) {
    IGraphBuilder* graph = nullptr;
    Step("CoCreateInstance");
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph)))) return false;
    Step("RenderFile");
    const bool rendered = SUCCEEDED(graph->RenderFile(file.c_str(), nullptr));
    IMediaControl* control = nullptr;
    if (rendered && SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
        Step("Run");
        control->Run();
        OAFilterState state = 0;
        control->GetState(500, &state);
        Pump(40);
        Step("Stop");
        control->Stop();
        control->Release();
    }
    Step("Release");
    graph->Release();
    return rendered;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIP [LIVES]\n", argv[0]);
        return 2;
    }
    const int lives = argc > 2 ? std::atoi(argv[2]) : 200;
    WCHAR file[MAX_PATH] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, file, MAX_PATH)) return 2;
    CoInitialize(nullptr);
    stepStarted = GetTickCount();
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (HANDLE watch = CreateThread(nullptr, 0, Watch, started, 0, nullptr)) {
        WaitForSingleObject(started, INFINITE);
        CloseHandle(watch);
    }
    for (int i = 0; i < lives; ++i) {
        life = i;
        if (!OneGraph(file)) {
            std::fprintf(stderr, "life %d: RenderFile failed on %s\n", i, argv[1]);
            TerminateProcess(GetCurrentProcess(), 2);
        }
    }
    std::printf("%d lives, every one ended\n", lives);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
