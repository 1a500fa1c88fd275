/*
 * Sizes the player window from the video's native size, or the video from the player window,
 * through the graph's pBV and pVW interfaces. On the way in, the video window is attached to the
 * player window and shown at native size; later refits start from the player window's current
 * client area. Two rectangles are kept apart: the video window, which fills the client area, and
 * the picture inside it, which may be letterboxed.
 */
#include "engine/PlayerWindowSizing.h"

#include "common/DebugTrace.h"

// Compares the two aspect ratios by cross-multiplying in 64 bits, then shrinks the side that is
// too long and centres it. An 800 by 600 area with 1920 by 1080 video keeps width 800, gets height
// 800 * 1080 / 1920 = 450 and top 75. Both video dimensions must be nonzero, since either may be
// the divisor.
RECT AspectRectangle(long width, long height, long videoWidth, long videoHeight) {
    long long fitWidth = width;
    long long fitHeight = height;
    if (static_cast<long long>(width) * videoHeight > static_cast<long long>(height) * videoWidth)
        fitWidth = static_cast<long long>(height) * videoWidth / videoHeight;
    else
        fitHeight = static_cast<long long>(width) * videoHeight / videoWidth;
    RECT rect;
    rect.left = static_cast<LONG>((width - fitWidth) / 2);
    rect.top = static_cast<LONG>((height - fitHeight) / 2);
    rect.right = static_cast<LONG>(fitWidth);  // as width and height, the form the interface takes
    rect.bottom = static_cast<LONG>(fitHeight);
    return rect;
}

namespace {

constexpr LONG VIDEO_WINDOW_STYLE = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(VIDEO_WINDOW_STYLE == 0x46000000);

// Sets the picture's place inside the video window, only when it differs, so that a refit on a
// repaint does not make the renderer repaint again.
void FitPicture(VideoRunData& record, long width, long height) {
    if (!record.pBV) return;
    long left = 0, top = 0, currentWidth = 0, currentHeight = 0;
    // If the current place cannot be read, the comparison below is skipped and the place is set
    // anyway.
    bool known = SUCCEEDED(record.pBV->GetDestinationPosition(&left, &top, &currentWidth, &currentHeight));

    if (record.rvidKeepAspect == 1) {
        long videoWidth = 0, videoHeight = 0;
        // Without positive sizes there is no ratio to keep, so the picture stays where it is.
        if (FAILED(record.pBV->GetVideoSize(&videoWidth, &videoHeight)) || videoWidth <= 0 ||
            videoHeight <= 0 || width <= 0 || height <= 0)
            return;
        RECT picture = AspectRectangle(width, height, videoWidth, videoHeight);
        if (known && left == picture.left && top == picture.top && currentWidth == picture.right &&
            currentHeight == picture.bottom)
            return;
        record.pBV->SetDestinationPosition(picture.left, picture.top, picture.right, picture.bottom);
        return;
    }
    if (record.pBV->IsUsingDefaultDestination() == S_OK) return;
    record.pBV->SetDefaultDestinationPosition();
}

}  // namespace

HRESULT InitVideoWindow(VideoRunData& record, int32_t multiplier, int32_t divisor) {
    if (!record.pBV || !record.pVW) return 1;

    long width = 0, height = 0;
    HRESULT hr = record.pBV->GetVideoSize(&width, &height);
    if (FAILED(hr)) return hr;
    if (divisor == 0) return E_INVALIDARG;

    // Multiplying before dividing keeps precision: 321 at 3/2 gives 481, where dividing first
    // would give 480.
    int32_t scaledWidth = static_cast<int32_t>(width) * multiplier / divisor;
    int32_t scaledHeight = static_cast<int32_t>(height) * multiplier / divisor;
    SetWindowPos(record.rvidHWnd, nullptr, PLAYER_PARK_X, PLAYER_PARK_Y,
                 scaledWidth + 2 * GetSystemMetrics(SM_CXEDGE),
                 scaledHeight + 2 * GetSystemMetrics(SM_CYEDGE), SWP_NOOWNERZORDER);

    // The client area is read back after the resize, so the video window follows the size the
    // player window really got. Its left and top are 0, so right and bottom serve as width and
    // height.
    RECT client{};
    GetClientRect(record.rvidHWnd, &client);
    return record.pVW->SetWindowPosition(client.left, client.top, client.right, client.bottom);
}

// Needs pVW. The first failing call ends the sequence, and the steps before it are not undone.
HRESULT AttachVideoWindow(VideoRunData& record) {
    OAHWND player = reinterpret_cast<OAHWND>(record.rvidHWnd);
    HRESULT hr = record.pVW->put_Owner(player);
    if (FAILED(hr)) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_Owner((OAHWND)rdPtr->rvidHWnd)\n", hr);
        return hr;
    }
    if (FAILED(hr = record.pVW->put_WindowStyle(VIDEO_WINDOW_STYLE))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_WindowStyle("
                   "WS_CHILD|WS_CLIPSIBLINGS|WS_CLIPCHILDREN)\n",
                   hr);
        return hr;
    }
    // Mouse and keyboard messages of the video window go to the player window from here on.
    if (FAILED(hr = record.pVW->put_MessageDrain(player))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_MessageDrain((OAHWND)rdPtr->rvidHWnd)\n", hr);
        return hr;
    }
    return hr;
}

HRESULT ShowVideoAtNativeSize(VideoRunData& record) {
    HRESULT hr = InitVideoWindow(record, 1, 1);
    if (FAILED(hr)) {
        DebugTrace("FAILED(hr=0x%x) in InitVideoWindow(rdPtr, 1, 1)\n", hr);
        return hr;
    }
    if (FAILED(hr = record.pVW->SetWindowForeground(OATRUE))) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->SetWindowForeground(-1)\n", hr);
        return hr;
    }
    return hr;
}

int InitPlayerWindow(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, PLAYER_NO_VIDEO_SIZE, PLAYER_NO_VIDEO_SIZE,
                 SWP_NOMOVE | SWP_NOOWNERZORDER);
    return 0;
}

HRESULT FitVideoToWindow(VideoRunData& record) {
    if (!record.pVW) return 1;
    RECT client{};
    GetClientRect(record.rvidHWnd, &client);
    // The result returned is this call's; how the picture fit went is not reported.
    HRESULT hr = record.pVW->SetWindowPosition(client.left, client.top, client.right, client.bottom);
    FitPicture(record, client.right - client.left, client.bottom - client.top);
    return hr;
}

void SetBorderColor(int32_t colour, VideoRunData& record) {
    if (record.pVW) record.pVW->put_BorderColor(colour);
}
