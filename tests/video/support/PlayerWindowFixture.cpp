/*
 * Builds and takes down the windows, COM state and zeroed record that an engine test works on, and
 * serves the thread's message queue for it. SetUp ties a new player window to the record; graph
 * messages dispatched to that window are gathered in the global `notifications`, which a test sees
 * filled once it pumps. TearDown undoes the steps in an order that keeps the window and COM alive
 * while the media closes.
 */
#include "PlayerWindowFixture.h"

#include <objbase.h>

#include <algorithm>
#include <cwchar>

#include "engine/GraphNotify.h"
#include "engine/MediaGraph.h"

namespace enginetest {

std::vector<NotifyMessage> notifications;

namespace {

constexpr wchar_t FRAME_CLASS[] = L"EngineTestFrame";
constexpr wchar_t PLAYER_CLASS[] = L"EngineTestPlayer";

LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted messages arrive here only when a message loop dispatches them, so a test has to pump
    // before it reads the list.
    if (message == WM_GRAPHNOTIFY) notifications.push_back({window, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW frame{};
    frame.lpfnWndProc = DefWindowProcW;
    frame.hInstance = GetModuleHandleW(nullptr);
    frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    frame.lpszClassName = FRAME_CLASS;
    RegisterClassW(&frame);
    WNDCLASSW player = frame;
    player.lpfnWndProc = PlayerProc;
    player.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    player.lpszClassName = PLAYER_CLASS;
    RegisterClassW(&player);
    registered = true;
}

HWND CreateFrame() {
    HWND frame = CreateWindowExW(0, FRAME_CLASS, L"engine test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 700,
                                 560, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (frame) ShowWindow(frame, SW_SHOW);
    return frame;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Checked after the queue is drained and before the deadline, so the condition is tested
        // at least once even with a timeout of 0.
        if (done()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Waits 20 ms at most, so a condition that changes without a message is still noticed;
        // with 50 ms allowed and 45 gone it waits 5.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - elapsed, 20), QS_ALLINPUT);
    }
}

void PumpPending() {
    PumpUntil([] { return true; }, 0);
}

std::wstring GraphRunningObjectName(const void* graph) {
    wchar_t name[64];
    // Only the low 32 bits of the pointer go into the name, also in a 64-bit build. Process id 300
    // gives "0000012c".
    swprintf(name, 64, L"!FilterGraph %08x pid %08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(graph)),
             static_cast<unsigned>(GetCurrentProcessId()));
    return name;
}

void PlayerWindowFixture::SetUp() {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    comReady = true;
    RegisterClasses();
    // The list is global, so what an earlier test left must go first.
    notifications.clear();

    if (SharesFrameWindow()) {
        // One frame for the whole program: destroying a shown top-level window costs Wine two
        // seconds (it waits for a window manager that Xvfb does not have).
        static struct SharedFrame {
            HWND window = nullptr;
            ~SharedFrame() {
                if (window) DestroyWindow(window);
            }
        } shared;
        // Made anew if a test destroyed the shared frame. `ownsFrame` stays false here, which
        // keeps TearDown from destroying it.
        if (!shared.window || !IsWindow(shared.window)) shared.window = CreateFrame();
        frameWindow = shared.window;
    } else {
        frameWindow = CreateFrame();
        ownsFrame = true;
    }
    ASSERT_NE(frameWindow, nullptr);
    playerWindow = CreateWindowExW(0, PLAYER_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 10, 20, 200, 150, frameWindow,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(playerWindow, nullptr);

    runData.reset(new VideoRunData());  // value-initialised: zero, as the host hands it over
    runHeader.frameWindow = frameWindow;
    runData->header.runHeader = &runHeader;
    runData->rvidWindowMark = 1;
    runData->rvidHWnd = playerWindow;
    runData->rvidHWndCopy = playerWindow;
    runData->rvidVisible = 1;
    PumpPending();
}

void PlayerWindowFixture::SetObjectRect(int x, int y, int width, int height) {
    runData->header.x = x;
    runData->header.y = y;
    runData->header.width = width;
    runData->header.height = height;
}

void PlayerWindowFixture::TearDown() {
    // Google Test runs TearDown even after a failed assertion in SetUp, so each step checks what
    // was really made. The media closes first, while its window and COM still exist.
    if (runData && runData->pGB) CloseMedia(*runData);
    if (playerWindow) DestroyWindow(playerWindow);
    if (ownsFrame && frameWindow) DestroyWindow(frameWindow);
    PumpPending();
    // Balances a successful CoInitialize only; S_FALSE, for COM already initialised on the thread,
    // counts as success and needs this call as well.
    if (comReady) CoUninitialize();
}

}  // namespace enginetest
