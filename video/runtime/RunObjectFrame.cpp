// Each turn of the host's loop: the state conditions, and the display step that keeps the player
// window on the object's rectangle.
#include "RunObjectFrame.h"

#include "engine/MediaEngine.h"
#include "events/HostRequests.h"
#include "RunObjectEntries.h"
#include "catalog/VideoRoutines.h"

namespace {

using namespace catalog::video;

// Truncation toward zero, as the conversion of a double to int does.
int32_t ScaleCoordinate(int32_t value, double factor) {
    return static_cast<int32_t>(static_cast<double>(value) * factor);
}

// Whether the window already covers the rectangle, in its parent's client coordinates (the ones
// SetWindowPos takes). Under Wine a move costs a round trip to the server and the display even when
// the window stays where it is; made at every turn, it was 25 times the rest of a loop turn.
bool AlreadyAt(HWND window, const PlayerRect& rect) {
    RECT now{};
    if (!GetWindowRect(window, &now)) return false;
    MapWindowPoints(HWND_DESKTOP, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&now), 2);
    return now.left == rect.x && now.top == rect.y && now.right - now.left == rect.width &&
           now.bottom - now.top == rect.height;
}

}  // namespace

PlayerRect ScalePlayerRect(PlayerRect rect, int32_t clientWidth, int32_t clientHeight,
                           int32_t creationWidth, int32_t creationHeight) {
    if (clientWidth == creationWidth && clientHeight == creationHeight) return rect;
    // A frame that had no width or height at creation gives no scale for that direction: the
    // values stay as they are there rather than dividing by zero.
    if (creationWidth != 0) {
        double sx = static_cast<double>(clientWidth) / static_cast<double>(creationWidth);
        rect.x = ScaleCoordinate(rect.x, sx);
        rect.width = ScaleCoordinate(rect.width, sx);
    }
    if (creationHeight != 0) {
        double sy = static_cast<double>(clientHeight) / static_cast<double>(creationHeight);
        rect.y = ScaleCoordinate(rect.y, sy);
        rect.height = ScaleCoordinate(rect.height, sy);
    }
    return rect;
}

extern "C" LRESULT MFX_CALL HandleRunObject(VideoRunData* record) {
    if (!record) return 0;
    VideoRunData& r = *record;
    // Each test reads the fields anew: the events run by an earlier raise may have changed them.
    if (r.rvidPlayState == PLAY_STATE_PAUSED) RaiseCondition(r, CND_VIDEO_PAUSED);
    if (r.rvidPlayState == PLAY_STATE_CUED) RaiseCondition(r, CND_FILE_OPENED);
    if (r.rvidPosMark == POS_MARK_AT_END) RaiseCondition(r, CND_END_OF_VIDEO);
    if (r.rvidPosMark == POS_MARK_AT_START && r.rvidPlayState == PLAY_STATE_CUED) {
        RaiseCondition(r, CND_START_OF_VIDEO);
    }
    return r.header.redisplayRequest != 0 ? HANDLE_ASK_DISPLAY : 0;
}

extern "C" LRESULT MFX_CALL DisplayRunObject(VideoRunData* record) {
    if (!record) return 0;
    VideoRunData& r = *record;
    RECT client{};
    GetClientRect(FrameWindowOf(r), &client);
    POINT place = ObjectPlace(r);
    PlayerRect rect = ScalePlayerRect({place.x, place.y, r.header.width, r.header.height},
                                      client.right, client.bottom, r.rvidFrameWidth,
                                      r.rvidFrameHeight);
    if (r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_NONE;
        if (!AlreadyAt(r.rvidHWnd, rect)) {
            SetWindowPos(r.rvidHWnd, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER);
        }
        EngineOf(r).DisplayPicture(r);
    } else {
        r.rvidLastError = LAST_ERROR_FAILED;
    }
    return 0;
}
