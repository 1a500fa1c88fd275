// The seven actions. Each takes the record and two parameter values and answers 16-bit 0; three take
// their parameter from the host's get-parameter callback instead.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "HostRecords.h"
#include "Surface.h"
#include "runtime/Actions.h"
#include "runtime/BlurRunData.h"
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

void RequestDisplay(BlurRunData* record) { record->header.redisplayRequest = 1; }

// The surface of the overlay instance that a fixed value names, or null when the slot is out of the
// list, empty, holds another kind of object, or holds no surface.
Surface* OverlaySurface(RunHeader* rh, int32_t fixedValue) {
    if (!rh || !rh->objectList) return nullptr;
    int index = fixedValue & 0xFFFF;
    if (index >= rh->objectListCount) return nullptr;
    auto* other = static_cast<uint8_t*>(rh->objectList[index].record);
    if (!other) return nullptr;
    if (reinterpret_cast<ObjectHeader*>(other)->identifier != OVERLAY_IDENTIFIER) return nullptr;
    Surface* surface = nullptr;
    std::memcpy(&surface, other + OVERLAY_SURFACE_OFFSET, sizeof(surface));
    return surface;
}

int16_t MFX_CALL SetBlurX(BlurRunData* record, LPARAM, LPARAM) {
    int32_t value;
    if (!record || !NextParameter(record, value)) return 0;
    record->blurX = Magnitude(value);
    RequestDisplay(record);
    return 0;
}

int16_t MFX_CALL SetBlurY(BlurRunData* record, LPARAM, LPARAM) {
    int32_t value;
    if (!record || !NextParameter(record, value)) return 0;
    record->blurY = Magnitude(value);
    RequestDisplay(record);
    return 0;
}

int16_t MFX_CALL SetWidth(BlurRunData* record, LPARAM width, LPARAM) {
    if (!record) return 0;
    record->header.width = static_cast<int32_t>(width);
    RequestDisplay(record);
    return 0;
}

int16_t MFX_CALL SetHeight(BlurRunData* record, LPARAM height, LPARAM) {
    if (!record) return 0;
    record->header.height = static_cast<int32_t>(height);
    RequestDisplay(record);
    return 0;
}

int16_t MFX_CALL EnableMask(BlurRunData* record, LPARAM, LPARAM) {
    if (!record) return 0;
    record->maskEnabled = 1;
    RequestDisplay(record);
    return 0;
}

int16_t MFX_CALL DisableMask(BlurRunData* record, LPARAM, LPARAM) {
    if (!record) return 0;
    record->maskEnabled = 0;
    RequestDisplay(record);
    return 0;
}

// A snapshot of the overlay's surface becomes the mask; later drawing into the overlay does not reach
// it until this runs again.
int16_t MFX_CALL LoadMaskFromOverlay(BlurRunData* record, LPARAM, LPARAM) {
    int32_t fixedValue;
    if (!record || !NextParameter(record, fixedValue)) return 0;
    Surface* overlay = OverlaySurface(record->header.runHeader, fixedValue);
    if (!overlay) return 0;
    record->maskSurface.Release();
    int height = overlay->Height();
    int width = overlay->Width();
    record->maskSurface.Create(width, height, overlay);
    overlay->CopyTo(record->maskSurface);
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
