/*
 * Moves the video between its player window and full screen through the graph's video window
 * interface. SetScreenMode pauses a playing graph, lets one of two helpers do the switch and then
 * runs the graph again. CurrentScreenMode changes only once the helper has succeeded, so a switch
 * that failed can be asked for again.
 */
#include "engine/ScreenMode.h"

#include "engine/GraphNotify.h"
#include "common/DebugTrace.h"

int32_t CurrentScreenMode = 0;

namespace {

constexpr DWORD FULL_SCREEN_SETTLE_MS = 15;

// Lets go of the capture ToFullScreen may have taken, then gives the video window its owner and
// message drain again. The first checked step that fails ends the sequence.
HRESULT BackToPlayerWindow(VideoRunData& record) {
    IVideoWindow* window = record.pVW;
    OAHWND player = reinterpret_cast<OAHWND>(record.rvidHWnd);
    ReleaseCapture();
    window->put_FullScreenMode(OAFALSE);

    HRESULT hr = window->put_Owner(player);
    if (FAILED(hr)) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_Owner((OAHWND)rdPtr->rvidHWnd)\n", hr);
        return hr;
    }
    if (FAILED(hr = window->put_MessageDrain(player))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_MessageDrain((OAHWND)rdPtr->rvidHWnd)\n", hr);
        return hr;
    }
    if (FAILED(hr = window->SetWindowForeground(OATRUE))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->SetWindowForeground(-1)\n", hr);
        return hr;
    }
    if (FAILED(hr = window->HideCursor(OAFALSE))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->HideCursor(OAFALSE)\n", hr);
        return hr;
    }
    UpdateWindow(record.rvidHWnd);
    return hr;
}

HRESULT ToFullScreen(int32_t mode, VideoRunData& record) {
    record.pVW->put_FullScreenMode(mode);
    record.pVW->SetWindowForeground(OATRUE);
    // Arming with 0 also drops the after-seek tag: full screen needs no refresh per event.
    HRESULT hr = NotifyPlayerWindow(record, 0);
    if (FAILED(hr)) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pME->SetNotifyWindow((OAHWND)rdPtr->rvidHWnd, "
                   "WM_GRAPHNOTIFY, 0)\n",
                   hr);
        return hr;
    }
    // SetCursor answers null when no cursor was showing; then no capture is taken and the arrow
    // stays.
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (previous) {
        SetCapture(GetActiveWindow());
        SetCursor(previous);
    }
    Sleep(FULL_SCREEN_SETTLE_MS);
    return hr;
}

}  // namespace

HRESULT SetScreenMode(int32_t mode, VideoRunData& record) {
    // This test comes before the pointer checks, so asking for the mode in force succeeds even
    // without a graph.
    if (mode == CurrentScreenMode) return 0;
    if (!record.pMC || !record.pVW || !record.pME || record.rvidAudioOnly == 1) return -1;

    bool playing = record.rvidPlayState == PLAY_STATE_PLAYING;
    if (playing) record.pMC->Pause();

    HRESULT last = mode == 0 ? BackToPlayerWindow(record) : ToFullScreen(mode, record);
    if (FAILED(last)) return last;

    CurrentScreenMode = mode;
    if (playing) last = record.pMC->Run();
    // With a playing video this judges Run's answer, and the new mode is already recorded by then.
    return last == S_OK ? 0 : -1;
}
