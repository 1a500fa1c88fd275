/*
 * Pairs a surface with an instance in the host's object list and stores the surface's address in
 * the instance's record. The surface is owned here whatever the record says: SetRecordSurface
 * changes only what other objects find, while DrawOnto and the destructor keep using surface_.
 */
#include "OverlayObject.h"

#include <cstring>

#include "WindowCanvas.h"

namespace mfx {

OverlayObject::OverlayObject(HostRuntime& host, int x, int y, int width, int height, int depth)
    : host_(host) {
    surface_ = Mmfs2NewSurface(width, height, depth);
    instance_ = host.AddBuiltinObject(RECORD_SIZE, OVERLAY_IDENTIFIER, x, y, width, height);
    SetRecordSurface(surface_);
}

OverlayObject::~OverlayObject() {
    // The instance goes first, since its record may still point to the surface.
    if (instance_) host_.DestroyObject(instance_);
    Mmfs2DeleteSurface(surface_);
}

void OverlayObject::SetRecordSurface(Surface* surface) {
    if (instance_) std::memcpy(instance_->record + OVERLAY_SURFACE_OFFSET, &surface, sizeof(surface));
}

void OverlayObject::DrawOnto(WindowCanvas& canvas) const {
    Surface* target = canvas.surface();
    if (!ok() || !target) return;
    const ObjectHeader& header = instance_->header();
    const RunHeader& rh = host_.runHeader();
    // An object at x 100 with display origin 30 lands at canvas x 70.
    surface_->Blit(*target, header.x - rh.displayOriginX, header.y - rh.displayOriginY, 0, 0,
                   surface_->Width(), surface_->Height(), BLIT_MODE_TRANSPARENT, BLIT_OP_COPY, 0, 0);
}

}  // namespace mfx
