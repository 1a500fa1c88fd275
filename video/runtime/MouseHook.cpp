/*
 * Turns button presses on an object's window into a click code and loop count in its record, then
 * raises the click condition.
 */
#include "MouseHook.h"

#include "catalog/VideoRoutines.h"
#include "events/HostRequests.h"
#include "records/VideoRunData.h"

int32_t ClickTypeOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: return CLICK_LEFT;
        case WM_MBUTTONDOWN: return CLICK_MIDDLE;
        case WM_RBUTTONDOWN: return CLICK_RIGHT;
        case WM_LBUTTONDBLCLK: return CLICK_LEFT_DOUBLE;
        case WM_MBUTTONDBLCLK: return CLICK_MIDDLE_DOUBLE;
        case WM_RBUTTONDBLCLK: return CLICK_RIGHT_DOUBLE;
        default: return -1;
    }
}

LRESULT MFX_CALL MouseHook(RunHeader* runHeader, HWND window, UINT message, WPARAM, LPARAM) {
    int32_t clickType = ClickTypeOf(message);
    // Messages such as mouse moves leave here, before the property lookup.
    if (clickType < 0 || !runHeader || !runHeader->windowPropertyName) return 0;
    // The host keeps each object's record as a property of the object's window.
    auto* record = static_cast<VideoRunData*>(GetPropA(window, runHeader->windowPropertyName));
    if (runHeader->hookBlock != 0 || !record) return 0;
    // Both fields are written before the raise, so events run inside it see this click. A left
    // double click passes through twice, as CLICK_LEFT and then CLICK_LEFT_DOUBLE.
    record->rvidClickCode = static_cast<int16_t>(clickType);
    record->rvidClickLoop = runHeader->eventLoopCounter;
    RaiseCondition(*record, catalog::video::CND_USER_CLICK);
    return 0;
}
