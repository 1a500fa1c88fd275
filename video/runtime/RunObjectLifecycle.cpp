// Creation and destruction of a video instance: the player window, the media graph of the file the
// setup names, its placement and the start of playback.
#include <cstddef>

#include "HostRequests.h"
#include "MouseHook.h"
#include "RunObjectEntries.h"
#include "TimeFormat.h"
#include "codecs/IndeoControls.h"
#include "engine/GraphNotify.h"
#include "engine/MediaGraph.h"
#include "engine/Placement.h"
#include "engine/Playback.h"
#include "engine/PlayerWindowSizing.h"
#include "entry/ModuleState.h"
#include "records/EditDataReader.h"
#include "records/VideoEditData.h"

namespace {

// rvidLastError values of a failed creation.
constexpr int16_t CREATE_ERROR_NO_WINDOW = 8;
constexpr int16_t CREATE_ERROR_OPEN = 4;
constexpr int16_t CREATE_ERROR_PLACEMENT = 16;

LRESULT PlacementFailure(VideoRunData& r) {
    r.rvidLastError = CREATE_ERROR_PLACEMENT;
    ContinueHost(r);
    UpdateWindow(r.rvidHWnd);
    RequestRedisplay(r);
    return -1;
}

void ShowOrHide(VideoRunData& r) {
    ShowWindow(r.rvidHWnd, r.rvidVisible == 1 ? SW_SHOWNORMAL : SW_HIDE);
}

void ApplyVisibility(VideoRunData& r) {
    FitVideoToWindow(r);
    if (r.rvidVisible == 1) {
        if (r.pVW) r.pVW->put_Visible(OATRUE);
        ShowWindow(r.rvidHWnd, SW_SHOWNORMAL);
        // From now on each graph event refreshes the video window.
        if (r.pME) r.pME->SetNotifyWindow(reinterpret_cast<OAHWND>(r.rvidHWnd), WM_GRAPHNOTIFY,
                                          GRAPHNOTIFY_AFTER_SEEK);
    } else {
        if (r.pVW) r.pVW->put_Visible(OAFALSE);
        ShowWindow(r.rvidHWnd, SW_HIDE);
    }
}

LRESULT SuccessEnd(VideoRunData& r) {
    PlayerReady = 1;
    ContinueHost(r);
    UpdateWindow(r.rvidHWnd);
    RequestRedisplay(r);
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
        r.rvidLastError = CREATE_ERROR_NO_WINDOW;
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

    r.rvidVolume = 0;
    r.rvidPosMark = POS_MARK_AT_START;
    if (r.rvidFileName[0] == '\0') {
        r.rvidPlayState = PLAY_STATE_STOPPED;
        ShowOrHide(r);
        return SuccessEnd(r);
    }

    r.rvidPlayState = PLAY_STATE_CUED;
    HRESULT opened = OpenGraph(r);
    if (opened < 0) {
        CloseMedia(r);
        r.rvidLastError = CREATE_ERROR_OPEN;
        ContinueHost(r);
        return -1;
    }
    // With "Default size" the window must keep the size the open gave it until the placement
    // below reads it: displaying now would first force the edit-time size onto it.
    if (!(r.rvidOptions & VOPT_DEFAULT_SIZE)) DisplayRunObject(record);
    SetBorderColor(r.rvidBackColor, r);
    DetectCodecs(r);
    // A file no filter renders is no failure: the object lives on with its window and no lengths.
    if (opened > 0) return SuccessEnd(r);

    UseTimeFormat(r, OptionTimeFormat(r));
    r.rvidTotalFrames = GetMediaLength(r, TIME_FORMAT_FRAME);
    r.rvidTotalTime = GetMediaLength(r, TIME_FORMAT_MEDIA_TIME);
    StopMedia(r);  // stopped, rewound and cued on the first frame

    if (!PlaceAfterOpen(r)) return PlacementFailure(r);
    ApplyVisibility(r);
    r.rvidLastError = static_cast<int16_t>((r.rvidOptions & VOPT_PLAY_AT_START) ? PlayMedia(r)
                                                                               : StopMedia(r));
    return SuccessEnd(r);
}

extern "C" LRESULT MFX_CALL DestroyRunObject(VideoRunData* record, LPARAM) {
    if (!record) return 0;
    VideoRunData& r = *record;
    CloseMedia(r);
    if (r.rvidHWnd) {
        DestroyWindow(r.rvidHWnd);
        r.rvidHWnd = nullptr;
        r.rvidHWndCopy = nullptr;
    }
    return 0;
}
