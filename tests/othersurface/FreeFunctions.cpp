// The library's free functions that extension objects import: window surfaces, prototypes, zones
// and the image bank.
#include "Body.h"
#include "OperationCount.h"
#include "OtherSurface.h"
#include "Pictures.h"
#include "WindowRegistry.h"

using namespace othersurface;

namespace {

Surface& Prototype(int depth) {
    static Surface prototypes[2];  // depth 32, depth 24
    return prototypes[depth == 32 ? 0 : 1];
}

}  // namespace

Surface* WindowSurface(uint32_t windowId, int /*reserved*/) {
    CountOperation();
    WindowRecord* record = FindWindowRecord(windowId);
    return record ? &record->surface : nullptr;
}

BOOL DepthPrototype(Surface** prototype, int depth, int, int) {
    CountOperation();
    if (!prototype || (depth != 32 && depth != 24)) return FALSE;
    Surface& p = Prototype(depth);
    Body& b = p.body("DepthPrototype");
    // A caller may have given the shared prototype pixels of its own: it starts again.
    if (b.locks > 0) Fault("DepthPrototype", "the shared prototype was left locked");
    FreePixels(b, "DepthPrototype");
    b.kind = Kind::Prototype;
    b.depth = depth;
    *prototype = &p;
    return TRUE;
}

void MarkWindowZone(uint32_t windowId, const RECT* zone) {
    CountOperation();
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record || !zone) return;
    const Body& b = record->surface.body("MarkWindowZone");
    RECT r = *zone;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > b.width) r.right = b.width;
    if (r.bottom > b.height) r.bottom = b.height;
    if (r.right <= r.left || r.bottom <= r.top) return;
    record->zones.push_back(r);
}

BOOL AttachBankImage(uint32_t applicationId, uint32_t image, Surface& surface, int /*flags*/) {
    CountOperation();
    Body& b = surface.body("AttachBankImage");
    const Picture* picture = FindBankPicture(applicationId, image);
    if (!picture) return FALSE;
    if (b.locks > 0) Fault("AttachBankImage", "a locked surface is given new pixels");
    return TakePicture(b, *picture, "AttachBankImage") ? TRUE : FALSE;
}

BOOL BankImageInfo(uint32_t applicationId, uint32_t image, ImageInfoRecord* info) {
    CountOperation();
    const Picture* picture = FindBankPicture(applicationId, image);
    if (!picture || !info) return FALSE;
    info->width = static_cast<int16_t>(picture->width);
    info->height = static_cast<int16_t>(picture->height);
    return TRUE;
}
