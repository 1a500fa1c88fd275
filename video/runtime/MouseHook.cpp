#include "MouseHook.h"

#include "events/HostRequests.h"
#include "records/VideoRunData.h"

namespace {

constexpr int CONDITION_USER_CLICKED = 2;

}  // namespace

int32_t ClickTypeOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: return 0;
        case WM_MBUTTONDOWN: return 1;
        case WM_RBUTTONDOWN: return 2;
        case WM_LBUTTONDBLCLK: return 256;
        case WM_MBUTTONDBLCLK: return 257;
        case WM_RBUTTONDBLCLK: return 258;
        default: return -1;
    }
}

LRESULT MFX_CALL MouseHook(RunHeader* runHeader, HWND window, UINT message, WPARAM, LPARAM) {
    int32_t clickType = ClickTypeOf(message);
    if (clickType < 0 || !runHeader || !runHeader->windowPropertyName) return 0;
    // The host keeps each object's record as a property of the object's window.
    auto* record = static_cast<VideoRunData*>(GetPropA(window, runHeader->windowPropertyName));
    if (runHeader->hookBlock != 0 || !record) return 0;
    record->rvidClickCode = static_cast<int16_t>(clickType);
    record->rvidClickLoop = runHeader->eventLoopCounter;
    RaiseCondition(*record, CONDITION_USER_CLICKED);
    return 0;
}
