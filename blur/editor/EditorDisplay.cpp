// The frame editor's picture of the object: a live blur of what lies under it, the icon blended in
// at half strength in the middle, and a one-pixel frame.
#include <windows.h>

#include "HostRecords.h"
#include "Surface.h"
#include "SurfaceSlot.h"
#include "records/BlurEditData.h"
#include "entry/ModuleState.h"
#include "runtime/BlurPasses.h"

namespace {

constexpr int ICON_BITMAP = 401;
constexpr int ICON_INNER = 30;  // the icon less its one-pixel outer border
constexpr COLORREF FRAME_COLOUR = 1;

void DrawFrame(Surface& s, int x, int y, int w, int h) {
    // The far edges sit at w - 1 and h - 1, keeping the frame inside the rectangle: with x = 10
    // and w = 128 the right edge is drawn at 137.
    s.Line(x, y, x + w - 1, y, FRAME_COLOUR, 1);
    s.Line(x, y + h - 1, x + w - 1, y + h - 1, FRAME_COLOUR, 1);
    s.Line(x, y, x, y + h - 1, FRAME_COLOUR, 1);
    s.Line(x + w - 1, y, x + w - 1, y + h - 1, FRAME_COLOUR, 1);
}

}  // namespace

// Works on off-screen surfaces and first writes to the screen when the blurred result is copied
// back, so each early return leaves the editor's picture as it was.
extern "C" void MFX_CALL EditorDisplay(HostEnvironment* environment, void*, void*,
                                       BlurEditData* editData, RECT* rect) {
    if (!environment || !editData || !rect) return;
    Surface* screen = WindowSurface(environment->editorWindowId, 0);
    if (!screen) return;
    const int x = rect->left, y = rect->top;
    const int w = RectangleExtent(rect->left, rect->right), h = RectangleExtent(rect->top, rect->bottom);

    ScopedSurface iconSlot, resultSlot, copySlot;
    Surface& icon = iconSlot;
    Surface& result = resultSlot;
    Surface& copy = copySlot;
    icon.Create(4, 4, screen);
    icon.LoadResourceBitmap(BlurModule, ICON_BITMAP, 1);

    Surface* prototype = nullptr;
    if (!DepthPrototype(&prototype, screen->Depth(), 0, 0)) return;
    result.Create(w, h, prototype);
    if (!result.IsValid()) return;
    copy.Create(w, h, prototype);
    if (!copy.IsValid()) return;

    // Both surfaces start from the same screen pixels, taken before the icon or frame of this call
    // is drawn, so neither gets blurred.
    screen->Blit(result, 0, 0, x, y, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    screen->Blit(copy, 0, 0, x, y, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    RunBlurPasses(result, copy, w, h, editData->blurX, editData->blurY);
    result.Blit(*screen, x, y, 0, 0, w, h, BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
    result.Release();
    copy.Release();

    // Must follow the copy back, which would otherwise cover it. Source offset 1, 1 skips the
    // icon's border; with w = 128 the 30 pixels start at x + 64 - 15 = x + 49.
    icon.Blit(*screen, x + w / 2 - ICON_INNER / 2, y + h / 2 - ICON_INNER / 2, 1, 1, ICON_INNER,
              ICON_INNER, BLIT_MODE_TRANSPARENT, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
    DrawFrame(*screen, x, y, w, h);
}
