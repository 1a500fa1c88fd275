// Creation and destruction of a video instance: the player window, the media graph of the file the
// setup names, its placement and the start of playback.
#include <cstddef>

#include "common/ModuleState.h"
#include "engine/MediaEngine.h"
#include "events/HostRequests.h"
#include "records/EditDataReader.h"
#include "records/VideoEditData.h"
#include "runtime/MediaOpening.h"
#include "runtime/MouseHook.h"
#include "runtime/RunObjectEntries.h"

namespace {

LRESULT PlacementFailure(VideoRunData& r) {
    r.rvidLastError = LAST_ERROR_PLACEMENT;
    ContinueHost(r);
    UpdateWindow(r.rvidHWnd);
    RequestRedisplay(r.header);
    return -1;
}

LRESULT SuccessEnd(VideoRunData& r) {
    PlayerReady = 1;
    ContinueHost(r);
    UpdateWindow(r.rvidHWnd);
    RequestRedisplay(r.header);
    if (RunHeader* rh = RunHeaderOf(r)) CallHost(rh->redrawCallback, r);
    return 0;
}

}  // namespace

extern "C" LRESULT MFX_CALL CreateRunObject(VideoRunData* record, VideoEditData* editData, void*) {
    if (!record) return -1;
    VideoRunData& r = *record;
    // A record that already has its window is never set up twice.
    if (r.rvidHWnd) return PlacementFailure(r);

    r.rvidWindowMark = 1;
    r.rvidClickCode = CLICK_NONE;
    PlayerReady = 0;
    PauseHost(r);

    HWND frame = FrameWindowOf(r);
    RECT client{};
    GetClientRect(frame, &client);
    r.rvidFrameWidth = client.right;
    r.rvidFrameHeight = client.bottom;

    if (editData) ReadEditData(r, *editData);
    POINT place = ObjectPlace(r);
    r.rvidHWnd = CreateWindowExA(PlayerWindowExStyle(r.rvidOptions), PLAYER_WINDOW_CLASS, nullptr,
                                 WS_CHILD | WS_VISIBLE, place.x, place.y, r.header.width,
                                 r.header.height, frame, nullptr, ModuleInstance, nullptr);
    if (!r.rvidHWnd) {
        r.rvidLastError = LAST_ERROR_NO_WINDOW;
        ContinueHost(r);
        return -1;
    }
    r.rvidHWndCopy = r.rvidHWnd;
    r.rvidClickCode = CLICK_NONE;
    r.header.windowBlockOffset = static_cast<int32_t>(offsetof(VideoRunData, rvidWindowMark));
    ContinueHost(r);

    SetWindowLongPtrA(r.rvidHWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    if (RunHeader* rh = RunHeaderOf(r)) {
        CallHost(rh->subclassCallback, r, 0, reinterpret_cast<LPARAM>(&MouseHook));
    }

    if (r.rvidFileName[0] == '\0') {
        r.rvidPlayState = PLAY_STATE_STOPPED;
        r.rvidPosMark = POS_MARK_AT_START;
        r.rvidVolume = 0;
        ShowWindow(r.rvidHWnd, r.rvidVisible == 1 ? SW_SHOWNORMAL : SW_HIDE);
        return SuccessEnd(r);
    }

    switch (OpenMedia(r, OPEN_AT_CREATION)) {
        case OpenOutcome::BuildFailed:
            r.rvidLastError = LAST_ERROR_OPEN_FAILED;
            ContinueHost(r);
            return -1;
        case OpenOutcome::NoRoom:
            r.rvidLastError = LAST_ERROR_NO_ROOM;
            ContinueHost(r);
            return -1;
        case OpenOutcome::PlacementFailed:
            return PlacementFailure(r);
        default:
            // Also a file no filter renders: the object lives on with its window and no lengths.
            // Neither a refused time format nor the start's result fails a creation.
            return SuccessEnd(r);
    }
}

extern "C" LRESULT MFX_CALL DestroyRunObject(VideoRunData* record, LPARAM) {
    if (!record) return 0;
    VideoRunData& r = *record;
    EngineOf(r).Close(r);
    if (r.rvidHWnd) {
        DestroyWindow(r.rvidHWnd);
        r.rvidHWnd = nullptr;
        r.rvidHWndCopy = nullptr;
    }
    return 0;
}
