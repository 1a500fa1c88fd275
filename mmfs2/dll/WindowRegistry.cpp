/*
 * Keeps a record for each registered window, found by identifier, that holds a surface and the
 * memory its pixels lie in. Registering fills in the surface's state by hand over that memory, and
 * unregistering cuts the link before the record goes. Records are held by pointer, so their
 * surfaces keep their addresses while other windows come and go.
 */
#include "WindowRegistry.h"

#include <map>
#include <memory>

#include "SurfaceView.h"

namespace mmfs2 {

namespace {

std::map<uint32_t, std::unique_ptr<WindowRecord>>& Windows() {
    static std::map<uint32_t, std::unique_ptr<WindowRecord>> windows;
    return windows;
}

uint32_t g_nextId = 0x57000001;

}  // namespace

WindowRecord* FindWindowRecord(uint32_t id) {
    auto it = Windows().find(id);
    return it == Windows().end() ? nullptr : it->second.get();
}

uint32_t RegisterWindowRecord(HWND window, int width, int height, int depth) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return 0;
    auto record = std::make_unique<WindowRecord>();
    record->id = g_nextId++;
    record->window = window;
    SurfaceState& s = StateOf(record->surface.get());
    s.depth = NormalDepth(depth);
    s.width = width;
    s.height = height;
    s.pitch = RowPitch(width, s.depth / 8);
    record->storage.assign(static_cast<std::size_t>(s.pitch) * height, 0);
    // The surface points straight into storage, so storage must not be resized from here on.
    s.pixels = record->storage.data();
    s.kind = SURFACE_KIND_WINDOW;
    s.owner = record.get();
    uint32_t id = record->id;
    Windows()[id] = std::move(record);
    return id;
}

bool UnregisterWindowRecord(uint32_t id) {
    auto it = Windows().find(id);
    if (it == Windows().end()) return false;
    // The window's pixels go with the record; the surface must not free them itself.
    SurfaceState& s = StateOf(it->second->surface.get());
    s.pixels = nullptr;
    s.kind = SURFACE_KIND_EMPTY;
    Windows().erase(it);
    return true;
}

}  // namespace mmfs2
