// The procedure of every player window ("VidPlayer"): paints, graph events and destruction; and of
// the full-screen window of the Media Foundation engine, which has the same class but no record.
#include "GraphEvents.h"
#include "events/HostRequests.h"
#include "RunObjectEntries.h"
#include "engine/GraphNotify.h"
#include "engine/MediaEngine.h"
#include "common/ModuleState.h"

namespace {

// While any instance is being created the paint handling of every player window is off.
void RefreshOnPaint(VideoRunData* record) {
    if (PlayerReady != 1 || !record) return;
    MediaEngine& engine = EngineOf(*record);
    if (!engine.HasVideoWindow(*record) || record->rvidVisible != 1) return;
    engine.RefreshOnPaint(*record);
    RequestRedisplay(record->header);
}

bool IsInputMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

// The record is looked up through the player window at every message, never kept: once the player
// window is destroyed (which destruction does before the host frees the record) nothing leads to
// it any more.
VideoRunData* RecordOfPlayer(HWND player) {
    if (!IsWindow(player)) return nullptr;
    return reinterpret_cast<VideoRunData*>(GetWindowLongPtrA(player, GWLP_USERDATA));
}

// The full-screen window stands in for the player window. Its input is posted on to the player
// window, as a video window posts to its message drain: the host routes that window's messages to
// the object's mouse hook, so a click here raises exactly what a click there does. Posting rather
// than calling also means that an event run by the click may end full screen (and destroy this
// window) without this procedure still being on the stack.
LRESULT FullScreenProc(HWND window, HWND player, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        PostMessageA(player, message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_PAINT:
            if (VideoRunData* record = RecordOfPlayer(player); record && record->pMF) {
                record->pMF->DrawPicture(*record);
            }
            break;  // the default validates what was painted
        case WM_ERASEBKGND:
            if (VideoRunData* record = RecordOfPlayer(player); record && record->pMF) return 1;
            break;
        case WM_CLOSE:
            // Only "Normal video", a new file or the object's end take full screen away: the engine
            // owns this window.
            return 0;
        case WM_NCDESTROY:
            RemovePropA(window, PLAYER_DRAIN_PROPERTY);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

extern "C" LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until creation ties the window to its instance, and always for a full-screen window.
    auto* record = reinterpret_cast<VideoRunData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!record) {
        if (auto* player = static_cast<HWND>(GetPropA(window, PLAYER_DRAIN_PROPERTY))) {
            return FullScreenProc(window, player, message, wParam, lParam);
        }
    }
    switch (message) {
        case WM_PAINT:
        case WM_NCPAINT:
            RefreshOnPaint(record);
            break;
        case WM_ERASEBKGND:
            // The picture that the object draws itself covers the window: erasing it first flickers.
            if (record && record->pMF && record->rvidAudioOnly == 0) return 1;
            break;
        case WM_GRAPHNOTIFY:
            if (record) GraphEngine().TakeEvents(*record, lParam);
            break;
        case WM_PLAYERNOTIFY:
            if (record && record->pMF) record->pMF->TakeEvents(*record, lParam);
            break;
        // WM_DESTROY posts no quit message: the player window is a child of the host's frame,
        // and a quit message would end the host's own message loop with one object.
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
