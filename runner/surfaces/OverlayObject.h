// The host's overlay object, built in: an instance in the object list (kind OVERLAY_IDENTIFIER)
// whose record holds at byte 360 the surface it draws into. Other objects read that surface.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRuntime.h"
#include "SurfaceHost.h"

namespace mfx {

class WindowCanvas;

class OverlayObject {
public:
    // A width x height surface (depth 32 or 24), cleared to black, at frame position (x, y).
    OverlayObject(HostRuntime& host, int x, int y, int width, int height, int depth = 32);
    ~OverlayObject();
    OverlayObject(const OverlayObject&) = delete;
    OverlayObject& operator=(const OverlayObject&) = delete;

    bool ok() const { return instance_ && surface_; }
    Instance* instance() const { return instance_; }
    int32_t fixedValue() const { return instance_ ? instance_->fixedValue : 0; }
    Surface* surface() const { return surface_; }

    // Draws the surface onto the canvas at the object's position less the display origin, skipping
    // the surface's transparent colour (black unless set with Mmfs2SetTransparentColour).
    void DrawOnto(WindowCanvas& canvas) const;

    // The record's surface pointer (byte 360), for tests that take the surface away.
    void SetRecordSurface(Surface* surface);

    static constexpr std::size_t RECORD_SIZE = HOST_OBJECT_PART_SIZE + 64;

private:
    HostRuntime& host_;
    Instance* instance_ = nullptr;
    Surface* surface_ = nullptr;
};

}  // namespace mfx
