// Storage for one Surface. The surface library decides how large its object is and the caller cannot
// ask, so a slot gives it far more room than an object of such a library needs, zero-filled before
// the constructor runs, as the storage of a record the host hands over is.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#include "Surface.h"

constexpr std::size_t SURFACE_SLOT_SIZE = 256;

// Plain bytes, so that it can sit in a record that the host allocates and zero-fills: Init makes the
// surface, Done destroys it, and between the two get() is the surface.
struct SurfaceSlot {
    alignas(8) unsigned char storage[SURFACE_SLOT_SIZE];

    Surface& Init() {
        std::memset(storage, 0, sizeof(storage));
        return *::new (static_cast<void*>(storage)) Surface();
    }
    void Done() { get().~Surface(); }

    Surface& get() { return *std::launder(reinterpret_cast<Surface*>(storage)); }
    const Surface& get() const { return *std::launder(reinterpret_cast<const Surface*>(storage)); }
    Surface* operator->() { return &get(); }
    const Surface* operator->() const { return &get(); }
};

static_assert(sizeof(SurfaceSlot) == SURFACE_SLOT_SIZE);

// A surface for the length of a scope.
class ScopedSurface {
public:
    ScopedSurface() { slot_.Init(); }
    ~ScopedSurface() { slot_.Done(); }
    ScopedSurface(const ScopedSurface&) = delete;
    ScopedSurface& operator=(const ScopedSurface&) = delete;

    Surface& get() { return slot_.get(); }
    const Surface& get() const { return slot_.get(); }
    Surface* operator->() { return &get(); }
    const Surface* operator->() const { return &get(); }
    operator Surface&() { return get(); }
    operator const Surface&() const { return get(); }

private:
    SurfaceSlot slot_;
};
