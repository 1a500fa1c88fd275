// The frame editor's entry points for the object's record: creation with its defaults, size,
// picking, and the renumbering of its image.
#include <windows.h>

#include "HostRecords.h"
#include "records/BlurEditData.h"
#include "entry/HostVersion.h"

namespace {

constexpr int16_t DEFAULT_SIZE = 128;
constexpr int32_t DEFAULT_PASSES = 4;
constexpr int ICON_HALF = 16;  // the object is picked only on its 32 x 32 icon

// Routines the host hands to EnumElts: (address of an image handle, image kind, two host values).
typedef LRESULT(MFX_CALL* EnumImageRoutine)(uint16_t* image, int kind, LPARAM a, LPARAM b);

}  // namespace

extern "C" {

LRESULT MFX_CALL CreateObject(HostEnvironment* environment, void*, BlurEditData* editData) {
    if (!HostVersionPasses(environment) || !editData) return -1;
    editData->width = DEFAULT_SIZE;
    editData->height = DEFAULT_SIZE;
    // The host gave the declared 36 bytes; ask for 40. Refused, the object goes on with the 36.
    if (environment->callFunction) {
        auto* grown = reinterpret_cast<BlurEditData*>(environment->callFunction(
            editData, HOST_FUNCTION_REALLOC_EDIT_DATA, reinterpret_cast<LPARAM>(editData),
            static_cast<LPARAM>(BLUR_EDIT_DATA_SIZE), 0));
        if (grown) {
            editData = grown;
            editData->reserved = 4;
        }
    }
    editData->blurX = DEFAULT_PASSES;
    editData->blurY = DEFAULT_PASSES;
    editData->maskEnabled = 0;
    return 0;
}

LRESULT MFX_CALL EditObject(HostEnvironment*, void*, void*, BlurEditData*) { return 0; }

LRESULT MFX_CALL SetEditSize(HostEnvironment*, BlurEditData* editData, int width, int height) {
    if (!editData) return 0;
    editData->width = static_cast<int16_t>(width);
    editData->height = static_cast<int16_t>(height);
    return 1;
}

void MFX_CALL GetObjectRect(HostEnvironment*, RECT* rect, void*, BlurEditData* editData) {
    if (!rect || !editData) return;
    rect->right = rect->left + editData->width;
    rect->bottom = rect->top + editData->height;
}

LRESULT MFX_CALL IsTransparent(HostEnvironment*, void*, BlurEditData* editData, int x, int y) {
    if (!editData) return 1;
    int cx = editData->width / 2, cy = editData->height / 2;
    bool onIcon = x >= cx - ICON_HALF && x <= cx + ICON_HALF && y >= cy - ICON_HALF && y <= cy + ICON_HALF;
    return onIcon ? 0 : 1;
}

LRESULT MFX_CALL EnumElts(HostEnvironment*, BlurEditData* editData, EnumImageRoutine enumerate,
                          EnumImageRoutine undo, LPARAM a, LPARAM b) {
    if (!editData || !enumerate) return 0;
    LRESULT answer = enumerate(&editData->maskImage, 0, a, b);
    if (answer != 0 && undo) undo(&editData->maskImage, 0, a, b);
    return answer;
}

}  // extern "C"
