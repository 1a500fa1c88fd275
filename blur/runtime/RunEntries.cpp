// The run-time object: creation from the edit data, the per-turn answer, and the display that blurs
// what the host drew under the object's rectangle.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "HostRecords.h"
#include "Surface.h"
#include "SurfaceSlot.h"
#include "records/BlurEditData.h"
#include "runtime/BlurPasses.h"
#include "records/BlurRunData.h"

namespace {

// The mask pixel that rectangle column x (or row y) samples: truncated toward zero.
int Sample(int i, double factor) { return static_cast<int>(i * factor); }

// One row's answer of the mask: non-zero where the blurred picture goes through. The mask is asked once
// per distinct mask pixel, not once per rectangle pixel: neighbouring columns often sample the same.
void MaskRow(const Surface& mask, const int* columns, int my, int x0, int x1, uint8_t* through) {
    for (int x = x0; x < x1; ++x) {
        through[x] = (x > x0 && columns[x] == columns[x - 1]) ? through[x - 1]
                                                             : (mask.GetPixel(columns[x], my) != 0);
    }
}

// A stretch of the rectangle that the mask lets through, of at least this many pixel places, goes as
// one opaque blit of result onto the screen, which gives the screen what GetPixel and SetPixel would
// one place at a time; smaller stretches cost less one by one than the blit's own work.
constexpr int64_t BLIT_FROM_PIXELS = 16;

// Puts columns [from, to) of rows [rowFrom, rowTo) of result onto the screen.
void PutThrough(Surface& screen, Surface& result, int left, int top, int from, int to, int rowFrom, int rowTo) {
    if (static_cast<int64_t>(to - from) * (rowTo - rowFrom) >= BLIT_FROM_PIXELS) {
        result.Blit(screen, left + from, top + rowFrom, from, rowFrom, to - from, rowTo - rowFrom, BLIT_MODE_OPAQUE,
                    BLIT_OP_COPY, 0, 0);
        return;
    }
    for (int y = rowFrom; y < rowTo; ++y)
        for (int x = from; x < to; ++x) screen.SetPixel(left + x, top + y, result.GetPixel(x, y));
}

// Writes the blurred picture of result onto the screen where the mask, scaled to the rectangle, is
// not black, with both surfaces locked for the length of it. Rows that sample the same mask row let
// the same columns through, so they go together, each stretch of columns as one rectangle. Only the
// part of the rectangle that lies on the screen is visited (the rest could not be drawn), in 64 bits:
// left and top may be anything.
void DrawMasked(Surface& screen, Surface& result, const Surface& mask, int left, int top, int w, int h,
                double fx, double fy) {
    void* screenToken = screen.Lock();
    void* resultToken = result.Lock();
    const int x0 = static_cast<int>(std::max<int64_t>(0, -static_cast<int64_t>(left)));
    const int x1 = static_cast<int>(std::min<int64_t>(w, static_cast<int64_t>(screen.Width()) - left));
    const int y0 = static_cast<int>(std::max<int64_t>(0, -static_cast<int64_t>(top)));
    const int y1 = static_cast<int>(std::min<int64_t>(h, static_cast<int64_t>(screen.Height()) - top));
    std::unique_ptr<int[]> columns(x0 < x1 ? new (std::nothrow) int[w] : nullptr);
    std::unique_ptr<uint8_t[]> through(x0 < x1 ? new (std::nothrow) uint8_t[w] : nullptr);
    if (columns && through) {
        for (int x = x0; x < x1; ++x) columns[x] = Sample(x, fx);
        for (int y = y0; y < y1;) {
            const int my = Sample(y, fy);
            int rowTo = y + 1;
            while (rowTo < y1 && Sample(rowTo, fy) == my) ++rowTo;
            MaskRow(mask, columns.get(), my, x0, x1, through.get());
            for (int x = x0; x < x1;) {
                if (!through[x]) {
                    ++x;
                    continue;
                }
                int to = x + 1;
                while (to < x1 && through[to]) ++to;
                PutThrough(screen, result, left, top, x, to, y, rowTo);
                x = to;
            }
            y = rowTo;
        }
    } else {
        // No memory for the mask's columns: the mask is asked for every pixel.
        for (int y = y0; y < y1; ++y) {
            const int my = Sample(y, fy);
            for (int x = x0; x < x1; ++x) {
                if (mask.GetPixel(Sample(x, fx), my) != 0) screen.SetPixel(left + x, top + y, result.GetPixel(x, y));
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
    // A second creation of the same record keeps the surface it made the first time.
    if (!record->maskMade) record->maskSurface.Init();
    record->maskMade = 1;
    record->header.width = editData->width;
    record->header.height = editData->height;
    record->blurX = editData->blurX;
    record->blurY = editData->blurY;
    record->maskImage = editData->maskImage;
    record->maskEnabled = editData->maskEnabled;
    RunHeader* rh = record->header.runHeader;
    AttachBankImage(rh ? rh->applicationId : 0, record->maskImage, *MaskSurface(*record), 1);
    return 0;
}

int16_t MFX_CALL DestroyRunObject(BlurRunData* record, LPARAM) {
    // The record goes back to the host: the mask surface and what it holds must go with it. A second
    // call, or an action that still reaches the record, finds no surface.
    if (record && record->maskMade) {
        record->maskMade = 0;
        record->maskSurface.Done();
    }
    return 0;
}

int16_t MFX_CALL HandleRunObject(BlurRunData* record) {
    return record && record->header.redisplayRequest != 0 ? HANDLE_ASK_DISPLAY : 0;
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
    const Surface* mask = MaskSurface(*record);
    double fx = 0, fy = 0;
    if (masked && mask && w > 0 && h > 0) {
        fx = static_cast<double>(mask->Width()) / w;
        fy = static_cast<double>(mask->Height()) / h;
    }

    ScopedSurface resultSlot, copySlot;
    Surface& result = resultSlot;
    Surface& copy = copySlot;
    Surface* prototype = nullptr;
    if (!DepthPrototype(&prototype, screen->Depth(), 0, 0)) return 0;
    result.Create(w, h, prototype);
    copy.Create(w, h, prototype);
    if (!result.IsValid() || !copy.IsValid()) return 0;

    screen->Blit(result, 0, 0, left, top, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    screen->Blit(copy, 0, 0, left, top, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    RunBlurPasses(result, copy, w, h, record->blurX, record->blurY);

    if (masked) {
        // Without a mask surface (an instance that has ended) nothing goes through.
        if (mask) DrawMasked(*screen, result, *mask, left, top, w, h, fx, fy);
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
