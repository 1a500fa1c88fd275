/*
 * Plays the frame editor for an object's editor side: the constructor swaps two static callbacks
 * into the environment, and the destructor puts the earlier ones back. The callbacks find their
 * host through g_current, so the host built last receives the calls. Requests are logged before
 * they are answered, refused ones included. The edit data block is owned here and moves when it is
 * reallocated, so a pointer from editData() or as() must be fetched again afterwards.
 */
#include "EditorHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mfx {

namespace {
// The callbacks carry no context of their own: the editor being served is the one alive.
EditorHost* g_current = nullptr;
}

EditorHost::EditorHost(HostEnvironment& environment)
    : environment_(environment),
      previousCallFunction_(environment.callFunction),
      previousEditImage_(environment.editImage) {
    environment.callFunction = &CallFunction;
    environment.editImage = &EditImage;
    g_current = this;
}

EditorHost::~EditorHost() {
    environment_.callFunction = previousCallFunction_;
    environment_.editImage = previousEditImage_;
    // If a later host has registered itself meanwhile, its registration stays.
    if (g_current == this) g_current = nullptr;
    std::free(editData_);
}

EditorHost* EditorHost::Current() { return g_current; }

void* EditorHost::NewEditData(std::size_t size) {
    std::free(editData_);
    // calloc may answer null for zero bytes, so at least one is requested; editDataSize_ still
    // records the size asked for.
    editData_ = std::calloc(1, std::max<std::size_t>(size, 1));
    editDataSize_ = editData_ ? size : 0;
    return editData_;
}

int EditorHost::CountCalls(int function) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const EditorCall& c) { return c.function == function; }));
}

LPARAM MFX_CALL EditorHost::CallFunction(void* editData, int function, LPARAM a, LPARAM b, LPARAM c) {
    EditorHost* host = Current();
    if (!host) return 0;
    host->calls.push_back(EditorCall{function, a, b, c});
    switch (function) {
        case HOST_FUNCTION_INSERT_PROPERTIES:
            host->insertedProperties = reinterpret_cast<const void*>(a);
            return 0;
        case HOST_FUNCTION_REALLOC_EDIT_DATA: {
            // a: the record, b: its new size. The old content is kept, the rest zero-filled.
            if (host->refuseGrow || b <= 0 || reinterpret_cast<void*>(a) != host->editData_ ||
                editData != host->editData_) {
                return 0;
            }
            std::size_t size = static_cast<std::size_t>(b);
            void* grown = std::calloc(1, size);
            if (!grown) return 0;
            // Copies the smaller size: growing 40 to 100 bytes copies 40 and leaves 60 zeroed,
            // shrinking 100 to 40 copies 40.
            std::memcpy(grown, host->editData_, std::min(size, host->editDataSize_));
            // Freed only after the copy; a failed allocation has already returned with the old
            // block intact.
            std::free(host->editData_);
            host->editData_ = grown;
            host->editDataSize_ = size;
            return reinterpret_cast<LPARAM>(grown);
        }
        default:
            return 0;  // refresh a property (4), redraw the object (18): recorded only
    }
}

BOOL MFX_CALL EditorHost::EditImage(void* /*editData*/, EditImageRecord* image, HWND /*parent*/) {
    EditorHost* host = Current();
    if (!host || !image) return FALSE;
    // Logged before the answer overwrites the image field.
    host->editImageRequests.push_back(*image);
    if (!host->editImageAnswer) return FALSE;
    image->image = *host->editImageAnswer;
    return TRUE;
}

}  // namespace mfx
