/*
 * Keeps one record for each registered window, found by a rising identifier. Registering allocates
 * the surface's pixels before it takes an identifier, so a failure returns 0 and stores nothing.
 * The map owns the records, and pointers from FindWindowRecord last until that window is
 * unregistered.
 */
#include "WindowRegistry.h"

#include <map>
#include <memory>

#include "Body.h"

namespace othersurface {

namespace {

std::map<uint32_t, std::unique_ptr<WindowRecord>>& Records() {
    static std::map<uint32_t, std::unique_ptr<WindowRecord>> records;
    return records;
}

uint32_t g_nextId = 0x0D150001;

}  // namespace

WindowRecord* FindWindowRecord(uint32_t id) {
    auto it = Records().find(id);
    return it == Records().end() ? nullptr : it->second.get();
}

uint32_t RegisterWindowRecord(HWND window, int width, int height, int depth) {
    auto record = std::make_unique<WindowRecord>();
    record->window = window;
    if (!Allocate(record->surface.body("Mmfs2RegisterWindow"), width, height, depth, Kind::Window,
                  "Mmfs2RegisterWindow"))
        return 0;
    const uint32_t id = g_nextId++;
    Records()[id] = std::move(record);
    return id;
}

bool UnregisterWindowRecord(uint32_t id) {
    auto it = Records().find(id);
    if (it == Records().end()) return false;
    Body& body = it->second->surface.body("Mmfs2UnregisterWindow");
    if (body.locks > 0) Fault("Mmfs2UnregisterWindow", "a window surface goes while it is locked");
    // Must come before the erase: the surface's destructor frees only pixels of Kind::Memory.
    FreePixels(body, "Mmfs2UnregisterWindow");
    Records().erase(it);
    return true;
}

}  // namespace othersurface
