// The seven actions. Each takes the record and two parameter values and answers 16-bit 0; three take
// their parameter from the host's get-parameter callback instead.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "HostRecords.h"
#include "Surface.h"
#include "SurfaceSlot.h"
#include "runtime/Actions.h"
#include "records/BlurRunData.h"
#include "catalog/BlurActions.h"

namespace {

bool NextParameter(BlurRunData* record, int32_t& value) {
    RunHeader* rh = record->header.runHeader;
    if (!rh || !rh->getParameterCallback) return false;
    value = static_cast<int32_t>(rh->getParameterCallback(record, 0, 0));
    return true;
}

// The most negative count has no positive twin in 32 bits: it stands for the largest count.
int32_t Magnitude(int32_t v) {
    if (v == INT32_MIN) return INT32_MAX;
    return v < 0 ? -v : v;
}

// Whether every byte of [address, address + size) lies in committed memory that the process may read,
// across as many regions as the range spans.
bool Readable(const void* address, std::size_t size) {
    const auto first = reinterpret_cast<uintptr_t>(address);
    if (!address || size == 0 || first + size < first) return false;
    const uintptr_t end = first + size;
    constexpr DWORD READABLE = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                               PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    for (uintptr_t at = first; at < end;) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof(region)) != sizeof(region))
            return false;
        if (region.State != MEM_COMMIT || !(region.Protect & READABLE) || (region.Protect & PAGE_GUARD))
            return false;
        const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (regionEnd <= at) return false;
        at = regionEnd;
    }
    return true;
}

// The surface that the instance a fixed value names keeps at byte 360 of its record, or null when
// the list slot is empty, the pointer is null, or the list entry, the record's bytes or the object
// the pointer names do not lie in readable memory. The host says nothing about an instance's kind,
// so an instance of another kind, or a pointer to readable memory that holds no surface, cannot be
// told from an overlay by its bytes: naming one is the author's mistake.
Surface* OverlaySurface(RunHeader* rh, int32_t fixedValue) {
    if (!rh) return nullptr;
    const std::size_t index = static_cast<uint32_t>(fixedValue) & 0xFFFF;
    ObjectListEntry* list = rh->objectList;
    if (!list || !Readable(list + index, sizeof(ObjectListEntry))) return nullptr;
    auto* other = static_cast<const uint8_t*>(list[index].record);
    if (!other || !Readable(other, OVERLAY_SURFACE_OFFSET + sizeof(Surface*))) return nullptr;
    Surface* surface = nullptr;
    std::memcpy(&surface, other + OVERLAY_SURFACE_OFFSET, sizeof(surface));
    // The library's object is no larger than the slots its callers are told to keep it in.
    if (!surface || !Readable(surface, SURFACE_SLOT_SIZE)) return nullptr;
    return surface;
}

int16_t MFX_CALL SetBlurX(BlurRunData* record, LPARAM, LPARAM) {
    int32_t value;
    if (!record || !NextParameter(record, value)) return 0;
    record->blurX = Magnitude(value);
    RequestRedisplay(record->header);
    return 0;
}

int16_t MFX_CALL SetBlurY(BlurRunData* record, LPARAM, LPARAM) {
    int32_t value;
    if (!record || !NextParameter(record, value)) return 0;
    record->blurY = Magnitude(value);
    RequestRedisplay(record->header);
    return 0;
}

int16_t MFX_CALL SetWidth(BlurRunData* record, LPARAM width, LPARAM) {
    if (!record) return 0;
    record->header.width = static_cast<int32_t>(width);
    RequestRedisplay(record->header);
    return 0;
}

int16_t MFX_CALL SetHeight(BlurRunData* record, LPARAM height, LPARAM) {
    if (!record) return 0;
    record->header.height = static_cast<int32_t>(height);
    RequestRedisplay(record->header);
    return 0;
}

int16_t MFX_CALL EnableMask(BlurRunData* record, LPARAM, LPARAM) {
    if (!record) return 0;
    record->maskEnabled = 1;
    RequestRedisplay(record->header);
    return 0;
}

int16_t MFX_CALL DisableMask(BlurRunData* record, LPARAM, LPARAM) {
    if (!record) return 0;
    record->maskEnabled = 0;
    RequestRedisplay(record->header);
    return 0;
}

// A snapshot of the overlay's surface becomes the mask; later drawing into the overlay does not reach
// it until this runs again.
int16_t MFX_CALL LoadMaskFromOverlay(BlurRunData* record, LPARAM, LPARAM) {
    int32_t fixedValue;
    if (!record || !NextParameter(record, fixedValue)) return 0;
    Surface* mask = MaskSurface(*record);
    Surface* overlay = mask ? OverlaySurface(record->header.runHeader, fixedValue) : nullptr;
    if (!overlay) return 0;
    // Readable memory that holds no surface passes every test of its address; asked first, it shows
    // itself by having no pixels, where releasing the old mask first would lose it.
    if (!overlay->IsValid()) return 0;
    const int height = overlay->Height();
    const int width = overlay->Width();
    if (width <= 0 || height <= 0) return 0;
    mask->Release();
    mask->Create(width, height, overlay);
    overlay->CopyTo(*mask);
    return 0;
}

template <class F>
ActionRoutine Routine(F f) {
    return reinterpret_cast<ActionRoutine>(f);
}

struct ActionSlots {
    ActionRoutine at[catalog::blur::ACT_COUNT + 1] = {};
};

ActionSlots BuildActions() {
    using namespace catalog::blur;
    ActionSlots t;
    t.at[ACT_SET_BLUR_X] = Routine(&SetBlurX);
    t.at[ACT_SET_BLUR_Y] = Routine(&SetBlurY);
    t.at[ACT_SET_WIDTH] = Routine(&SetWidth);
    t.at[ACT_SET_HEIGHT] = Routine(&SetHeight);
    t.at[ACT_ENABLE_MASK] = Routine(&EnableMask);
    t.at[ACT_DISABLE_MASK] = Routine(&DisableMask);
    t.at[ACT_LOAD_MASK_FROM_OVERLAY] = Routine(&LoadMaskFromOverlay);
    return t;
}

// Built when the library is attached, before the host can ask for it.
ActionSlots g_actions = BuildActions();

}  // namespace

ActionRoutine* BlurActionRoutines() { return g_actions.at; }
