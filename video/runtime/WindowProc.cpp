// The procedure of every player window ("VidPlayer"): paints, graph events and destruction.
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

}  // namespace

extern "C" LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until creation ties the window to its instance.
    auto* record = reinterpret_cast<VideoRunData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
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
