// The run-time object: creation from the edit data, the per-turn answer, and the display that blurs
// what the host drew under the object's rectangle.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "HostRecords.h"
#include "Surface.h"
#include "editor/BlurEditData.h"
#include "runtime/BlurPasses.h"
#include "runtime/BlurRunData.h"

namespace {

constexpr int16_t REDISPLAY = 2;

// The mask pixel that rectangle column x (or row y) samples: truncated toward zero.
int Sample(int i, double factor) { return static_cast<int>(i * factor); }

// One row's answer of the mask: non-zero where the blurred pixel goes through. The mask is asked once
// per distinct mask pixel, not once per rectangle pixel: neighbouring columns share mask pixels.
void MaskRow(const Surface& mask, const int* columns, int my, int w, uint8_t* through) {
    for (int x = 0; x < w; ++x) {
        through[x] = (x > 0 && columns[x] == columns[x - 1]) ? through[x - 1]
                                                            : (mask.GetPixel(columns[x], my) != 0);
    }
}

// Per pixel through the surface calls: where the row buffers could not be had, or the two surfaces
// differ in layout (they never do: result is made in the screen's depth).
void DrawMaskedPerPixel(Surface& screen, Surface& result, const Surface& mask, int left, int top, int w,
                        int h, double fx, double fy) {
    for (int y = 0; y < h; ++y) {
        int my = Sample(y, fy);
        for (int x = 0; x < w; ++x) {
            if (mask.GetPixel(Sample(x, fx), my) != 0) screen.SetPixel(left + x, top + y, result.GetPixel(x, y));
        }
    }
}

// Writes the blurred pixels of result onto the screen where the mask, scaled to the rectangle, is not
// black. Both surfaces stay locked for the loop, which walks their rows in memory order and moves the
// pixels directly, as SetPixel(GetPixel) would: the colour bytes, and 0 in a 32-bit pixel's fourth.
// Pixels of the rectangle outside the screen are skipped, as SetPixel skips them.
void DrawMasked(Surface& screen, Surface& result, const Surface& mask, int left, int top, int w, int h,
                double fx, double fy) {
    void* screenToken = screen.Lock();
    void* resultToken = result.Lock();
    const int bytesPerPixel = result.depth / 8;
    std::unique_ptr<int[]> columns(new (std::nothrow) int[w]);
    std::unique_ptr<uint8_t[]> through(new (std::nothrow) uint8_t[w]);
    if (!screenToken || !resultToken || !columns || !through || screen.depth != result.depth ||
        (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        DrawMaskedPerPixel(screen, result, mask, left, top, w, h, fx, fy);
    } else {
        for (int x = 0; x < w; ++x) columns[x] = Sample(x, fx);
        // The columns of the rectangle that land on the screen, in 64 bits: left may be anything.
        const int x0 = static_cast<int>(std::max<int64_t>(0, -static_cast<int64_t>(left)));
        const int x1 = static_cast<int>(std::min<int64_t>(w, static_cast<int64_t>(screen.width) - left));
        int maskRow = -1;
        for (int y = 0; y < h; ++y) {
            const int64_t sy = static_cast<int64_t>(top) + y;
            if (sy < 0 || sy >= screen.height || x0 >= x1) continue;
            const int my = Sample(y, fy);
            if (my != maskRow) {
                MaskRow(mask, columns.get(), my, w, through.get());
                maskRow = my;
            }
            const uint8_t* from = result.pixels + static_cast<intptr_t>(y) * result.pitch;
            uint8_t* to = screen.pixels + static_cast<intptr_t>(sy) * screen.pitch +
                          static_cast<intptr_t>(left) * bytesPerPixel;
            for (int x = x0; x < x1; ++x) {
                if (!through[x]) continue;
                const uint8_t* p = from + x * bytesPerPixel;
                uint8_t* q = to + static_cast<intptr_t>(x) * bytesPerPixel;
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
                if (bytesPerPixel == 4) q[3] = 0;
            }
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
    const int w = RectangleExtent(zone.left, zone.right), h = RectangleExtent(zone.top, zone.bottom);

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
