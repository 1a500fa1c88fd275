// The run-time object: creation from the edit data, the per-turn answer, and the display that blurs
// what the host drew under the object's rectangle.
#include <windows.h>

#include <new>

#include "HostRecords.h"
#include "Surface.h"
#include "editor/BlurEditData.h"
#include "runtime/BlurPasses.h"
#include "runtime/BlurRunData.h"

namespace {

constexpr int16_t REDISPLAY = 2;

// Writes the blurred pixels of result onto the screen where the mask, scaled to the rectangle, is not
// black. Both surfaces stay locked for the loop.
void DrawMasked(Surface& screen, Surface& result, const Surface& mask, int left, int top, int w, int h,
                double fx, double fy) {
    void* screenToken = screen.Lock();
    void* resultToken = result.Lock();
    for (int x = 0; x < w; ++x) {
        int mx = static_cast<int>(x * fx);
        for (int y = 0; y < h; ++y) {
            int my = static_cast<int>(y * fy);
            if (mask.GetPixel(mx, my) != 0) screen.SetPixel(left + x, top + y, result.GetPixel(x, y));
        }
    }
    screen.Unlock(screenToken);
    result.Unlock(resultToken);
}

}  // namespace

extern "C" {

uint16_t MFX_CALL GetRunObjectDataSize(RunHeader*, void*) { return sizeof(BlurRunData); }

int16_t MFX_CALL CreateRunObject(BlurRunData* record, const BlurEditData* editData, void*) {
    if (!record || !editData) return 0;
    new (&record->maskSurface) Surface();
    record->header.width = editData->width;
    record->header.height = editData->height;
    record->blurX = editData->blurX;
    record->blurY = editData->blurY;
    record->maskImage = editData->maskImage;
    record->maskEnabled = editData->maskEnabled;
    RunHeader* rh = record->header.runHeader;
    AttachBankImage(rh ? rh->applicationId : 0, record->maskImage, record->maskSurface, 1);
    return 0;
}

int16_t MFX_CALL DestroyRunObject(BlurRunData* record, LPARAM) {
    // The record goes back to the host: the mask picture it holds must go with it. Release leaves
    // an empty surface behind, so a second call finds nothing to free.
    if (record) record->maskSurface.Release();
    return 0;
}

int16_t MFX_CALL HandleRunObject(BlurRunData* record) {
    return record && record->header.redisplayRequest != 0 ? REDISPLAY : 0;
}

int16_t MFX_CALL DisplayRunObject(BlurRunData* record) {
    if (!record || !record->header.runHeader) return 0;
    RunHeader* rh = record->header.runHeader;
    Surface* screen = WindowSurface(rh->displayWindowId, 0);
    if (!screen) return 0;
    const RECT& zone = record->header.displayRect;
    const int left = zone.left, top = zone.top;
    const int w = zone.right - zone.left, h = zone.bottom - zone.top;

    const bool masked = record->maskEnabled != 0;
    double fx = 0, fy = 0;
    if (masked && w > 0 && h > 0) {
        fx = static_cast<double>(record->maskSurface.Width()) / w;
        fy = static_cast<double>(record->maskSurface.Height()) / h;
    }

    Surface result, copy;
    Surface* prototype = nullptr;
    if (!DepthPrototype(&prototype, screen->Depth(), 0, 0)) return 0;
    result.Create(w, h, prototype);
    copy.Create(w, h, prototype);
    if (!result.IsValid() || !copy.IsValid()) return 0;

    screen->Blit(result, 0, 0, left, top, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    screen->Blit(copy, 0, 0, left, top, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    RunBlurPasses(result, copy, w, h, record->blurX, record->blurY);

    if (masked) {
        DrawMasked(*screen, result, record->maskSurface, left, top, w, h, fx, fy);
    } else {
        result.Blit(*screen, left, top, 0, 0, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    }
    result.Release();
    copy.Release();
    MarkWindowZone(rh->displayWindowId, &record->header.displayRect);
    return 0;
}

int16_t MFX_CALL PauseRunObject(BlurRunData*) { return 0; }
int16_t MFX_CALL ContinueRunObject(BlurRunData*) { return 0; }
int16_t MFX_CALL SaveBackground(BlurRunData*) { return 0; }
int16_t MFX_CALL RestoreBackground(BlurRunData*) { return 0; }
int16_t MFX_CALL KillBackground(BlurRunData*) { return 0; }

// The object offers the debugger no items: the list holds only its end marker.
const uint16_t* MFX_CALL GetDebugTree(BlurRunData*) {
    static const uint16_t kDebugTree[] = {0xFFFF};
    return kDebugTree;
}

}  // extern "C"
