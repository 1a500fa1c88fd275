/*
 * Moves, sizes, shows and hides the player window. The size and position setters write the
 * rectangle in the object header, then a shared step clears the last error, has the media engine
 * fit the picture and asks the host to show the object again. Without a player window those
 * setters record a failure, centring, hiding and showing do nothing, and the full-screen pair
 * tells the user. Every action answers 0, so the answer says nothing of success.
 */
#include "events/DisplayActions.h"

#include "engine/MediaEngine.h"
#include "events/EventSteps.h"

using events::LowSigned16;
using events::RecordOf;

namespace {

// OATRUE is -1, the automation interfaces' true, so a plain 1 is not the same value.
constexpr int32_t SCREEN_MODE_FULL = OATRUE;
constexpr int32_t SCREEN_MODE_WINDOW = 0;

// Sizes take effect on the window when the host next displays the object.
void AfterSizeChange(VideoRunData& r) {
    r.rvidLastError = LAST_ERROR_NONE;
    EngineOf(r).FitToWindow(r);
    RequestRedisplay(r.header);
}

void AfterPositionChange(VideoRunData& r) {
    r.rvidLastError = LAST_ERROR_NONE;
    RequestRedraw(r);
    EngineOf(r).FitToWindow(r);
}

// The box has no owner window and is modal: the calling action does not go on until the user
// closes it.
void ReportNoWindow() { MessageBoxA(nullptr, NO_WINDOW_TEXT, NO_WINDOW_CAPTION, MB_OK); }

}  // namespace

LRESULT MFX_CALL ActionHide(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    MediaEngine& engine = EngineOf(r);
    // Leaving here keeps rvidVisible as it was, so ConditionVisible does not report a hide that
    // never happened.
    if (!r.rvidHWnd || !engine.HasVideoWindow(r)) return 0;
    engine.SetVideoVisible(r, false);
    ShowWindow(r.rvidHWnd, SW_HIDE);
    UpdateWindow(r.rvidHWnd);
    r.rvidVisible = 0;
    return 0;
}

LRESULT MFX_CALL ActionShow(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    MediaEngine& engine = EngineOf(r);
    if (!r.rvidHWnd || !engine.HasVideoWindow(r)) return 0;
    engine.SetVideoVisible(r, true);
    ShowWindow(r.rvidHWnd, SW_SHOW);
    engine.ReattachVideo(r);
    r.rvidVisible = 1;
    UpdateWindow(r.rvidHWnd);
    RequestRedisplay(r.header);
    return 0;
}

// A negative value keeps that dimension.
LRESULT MFX_CALL ActionSetSize(void* record, LPARAM param1, LPARAM param2) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    // The sign is tested on 32 bits but only the low 16 are stored: -1 keeps the width, 320 sets
    // it, and 65856 (65536 + 320) also stores 320.
    if (static_cast<int32_t>(param1) >= 0) r.header.width = LowSigned16(param1);
    if (static_cast<int32_t>(param2) >= 0) r.header.height = LowSigned16(param2);
    AfterSizeChange(r);
    return 0;
}

LRESULT MFX_CALL ActionSetWidth(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    // No value means "keep" here, unlike in ActionSetSize: -1 is stored as it is.
    r.header.width = LowSigned16(param1);
    AfterSizeChange(r);
    return 0;
}

LRESULT MFX_CALL ActionSetHeight(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    r.header.height = LowSigned16(param1);
    AfterSizeChange(r);
    return 0;
}

LRESULT MFX_CALL ActionFullScreen(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd || !EngineOf(r).HasVideoSize(r)) {
        ReportNoWindow();
        return 0;
    }
    EngineOf(r).SetScreenMode(r, SCREEN_MODE_FULL);
    return 0;
}

LRESULT MFX_CALL ActionNormalScreen(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd || !EngineOf(r).HasVideoSize(r)) {
        ReportNoWindow();
    } else {
        EngineOf(r).SetScreenMode(r, SCREEN_MODE_WINDOW);
    }
    // Asked for even after the message, when no mode was switched.
    RequestRedisplay(r.header);
    return 0;
}

// The window is hidden while the object moves, so that it is not seen in two places.
LRESULT MFX_CALL ActionCenter(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) return 0;
    // The style bit tells the window's own state even while a parent is hidden, which
    // IsWindowVisible would not. It is read before hiding, so that a window hidden beforehand is
    // not shown below.
    bool shown = (GetWindowLongA(r.rvidHWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) ShowWindow(r.rvidHWnd, SW_HIDE);
    // A 320 wide object in a 640 wide frame gets x = 160; an 800 wide one gets -80 and overhangs
    // both sides equally.
    r.header.x = (r.rvidFrameWidth - r.header.width) / 2;
    r.header.y = (r.rvidFrameHeight - r.header.height) / 2;
    r.rvidLastError = LAST_ERROR_NONE;
    if (shown) ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
    EngineOf(r).SetVideoVisible(r, true);
    EngineOf(r).RearmNotification(r);
    RequestRedisplay(r.header);
    return 0;
}

// The video window lays the picture out by this flag, so it is fitted again at once.
LRESULT MFX_CALL ActionToggleKeepAspect(void* record, LPARAM, LPARAM) {
    VideoRunData& r = RecordOf(record);
    // Switched before the window test, so the choice is kept in the record even when there is no
    // window to fit yet.
    r.rvidKeepAspect = r.rvidKeepAspect == 0 ? 1 : 0;
    if (!r.rvidHWnd) return 0;
    r.rvidLastError = LAST_ERROR_NONE;
    RequestRedraw(r);
    EngineOf(r).FitToWindow(r);
    return 0;
}

LRESULT MFX_CALL ActionSetBackColor(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    // Stored first for the same reason: without a window the colour is still remembered, and only
    // the border and the redraw are left out.
    r.rvidBackColor = static_cast<int32_t>(param1);
    if (!r.rvidHWnd) return 0;
    EngineOf(r).SetBorderColor(r, static_cast<int32_t>(param1));
    r.rvidLastError = LAST_ERROR_NONE;
    RequestRedraw(r);
    EngineOf(r).FitToWindow(r);
    return 0;
}

LRESULT MFX_CALL ActionSetX(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    // Positions may be negative: -10 and 65526 (0xFFF6) both store -10.
    r.header.x = LowSigned16(param1);
    AfterPositionChange(r);
    return 0;
}

LRESULT MFX_CALL ActionSetY(void* record, LPARAM param1, LPARAM) {
    VideoRunData& r = RecordOf(record);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_FAILED;
        return 0;
    }
    r.header.y = LowSigned16(param1);
    AfterPositionChange(r);
    return 0;
}
