// What this library keeps in a Surface object. Callers see only the class of host/Surface.h, which
// shows no data, and hold the object in a SurfaceSlot; this library alone reads and writes these
// fields, in the slot's storage (StateOf).
#pragma once

#include <windows.h>

#include <cstdint>

#include "Surface.h"
#include "SurfaceSlot.h"

namespace mmfs2 {

enum SurfaceKind : uint32_t {
    SURFACE_KIND_EMPTY = 0,
    SURFACE_KIND_MEMORY = 1,     // pixels owned by the surface
    SURFACE_KIND_WINDOW = 2,     // pixels owned by a registered window (see WindowSurface)
    SURFACE_KIND_PROTOTYPE = 3,  // no pixels: only a depth to create others from
};

struct SurfaceState {
    uint8_t* pixels;        // top row first; 32-bit surfaces hold BGRA words
    int32_t width;
    int32_t height;
    int32_t pitch;          // bytes from one row to the next
    int32_t depth;          // bits per pixel: 32 or 24
    COLORREF transparent;   // colour skipped by mode 1, as a COLORREF
    uint32_t kind;          // SurfaceKind
    int32_t lockCount;
    void* owner;            // the window record of a window surface
};

// Zero-filled storage is an empty surface, and the object must fit the slot every caller holds it in.
static_assert(sizeof(SurfaceState) <= SURFACE_SLOT_SIZE);
static_assert(alignof(SurfaceState) <= alignof(SurfaceSlot));

inline SurfaceState& StateOf(Surface& s) { return *reinterpret_cast<SurfaceState*>(&s); }
inline const SurfaceState& StateOf(const Surface& s) { return *reinterpret_cast<const SurfaceState*>(&s); }

}  // namespace mmfs2
