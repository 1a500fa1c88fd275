// The property list's entry points: values out and in, the mask's check box, the mask picture.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "HostRecords.h"
#include "Surface.h"
#include "records/BlurEditData.h"
#include "editor/PropertyTable.h"
#include "editor/PropertyValue.h"

namespace {

// The mask's value: the count of images (always 1) and the image handle, two 16-bit words.
struct MaskValueWords {
    // SetPropValue ignores a value whose count is not 1.
    uint16_t count;
    uint16_t image;
};
static_assert(sizeof(MaskValueWords) == 4);

// The most negative count has no positive twin in 32 bits: it stands for the largest count.
uint32_t Magnitude(uint32_t value) {
    int32_t v = static_cast<int32_t>(value);
    // Tested first because negating INT32_MIN overflows. Other negatives lose their sign:
    // 0xFFFFFFFD reads as -3 and gives 3.
    if (v == INT32_MIN) return INT32_MAX;
    return static_cast<uint32_t>(v < 0 ? -v : v);
}

LPARAM CallHost(HostEnvironment* environment, void* editData, int function, LPARAM a, LPARAM b, LPARAM c) {
    // A host without the callback gets the answer 0; the callers here do not look at the result.
    if (!environment || !environment->callFunction) return 0;
    return environment->callFunction(editData, function, a, b, c);
}

}  // namespace

extern "C" {

LRESULT MFX_CALL GetProperties(HostEnvironment* environment, BlurEditData* editData, BOOL) {
    CallHost(environment, editData, HOST_FUNCTION_INSERT_PROPERTIES,
             reinterpret_cast<LPARAM>(BlurPropertyTable), 1, 1);
    return 1;
}

// Each successful call makes a new object that nothing here keeps, so the receiver must end it
// with Release.
PropertyValue* MFX_CALL GetPropValue(HostEnvironment*, BlurEditData* editData, uint32_t property) {
    if (!editData) return nullptr;
    switch (property) {
        case PropBlurX: return DwordPropertyValue::Make(static_cast<uint32_t>(editData->blurX));
        case PropBlurY: return DwordPropertyValue::Make(static_cast<uint32_t>(editData->blurY));
        case PropMask: {
            MaskValueWords words{1, editData->maskImage};
            DataPropertyValue* value = DataPropertyValue::Make(sizeof(words), &words);
            // Make can succeed for the object and still fail for its byte block. Such a half-built
            // value is released, so the caller sees either null or all four bytes.
            if (value && !value->bytes) {
                value->Release();
                return nullptr;
            }
            return value;
        }
        default: return nullptr;
    }
}

void MFX_CALL SetPropValue(HostEnvironment*, BlurEditData* editData, uint32_t property,
                           PropertyValue* value) {
    if (!editData || !value) return;
    switch (property) {
        case PropBlurX:
        case PropBlurY: {
            // The tag must be tested before the cast: static_cast checks nothing, and a value of
            // another class would be read with the wrong layout.
            if (value->ClassTag() != PROPERTY_TAG_DWORD) return;
            uint32_t count = Magnitude(static_cast<DwordPropertyValue*>(value)->value);
            (property == PropBlurX ? editData->blurX : editData->blurY) = static_cast<int32_t>(count);
            return;
        }
        case PropMask: {
            if (value->ClassTag() != PROPERTY_TAG_DATA) return;
            auto* data = static_cast<DataPropertyValue*>(value);
            // A longer block is accepted, but only its first four bytes are read.
            if (!data->bytes || data->size < sizeof(MaskValueWords)) return;
            MaskValueWords words;
            std::memcpy(&words, data->bytes, sizeof(words));
            // With any other count the old mask stays in place.
            if (words.count == 1) editData->maskImage = words.image;
            return;
        }
        default: return;
    }
}

LRESULT MFX_CALL GetPropCheck(HostEnvironment*, BlurEditData* editData, uint32_t property) {
    return editData && property == PropMask ? editData->maskEnabled : 0;
}

void MFX_CALL SetPropCheck(HostEnvironment*, BlurEditData* editData, uint32_t property, LPARAM check) {
    // Any non-zero check is stored as 1, so GetPropCheck answers 1 for it.
    if (editData && property == PropMask) editData->maskEnabled = check != 0 ? 1 : 0;
}

LRESULT MFX_CALL EditProp(HostEnvironment* environment, BlurEditData* editData, uint32_t property) {
    if (!environment || !editData || property != PropMask || !environment->editImage) return 0;
    ImageInfoRecord info{};
    // 32 by 32 is the default size offered while no mask is chosen; for an existing image its own
    // record is asked for.
    info.width = 32;
    info.height = 32;
    if (editData->maskImage != 0) BankImageInfo(environment->applicationId, editData->maskImage, &info);

    EditImageRecord image{};
    image.size = sizeof(EditImageRecord);
    image.title = nullptr;
    image.image = editData->maskImage;
    image.options = 0;
    image.defaultWidth = info.width;
    image.defaultHeight = info.height;
    // A zero answer leaves the edit data untouched and asks for no redraw.
    if (!environment->editImage(editData, &image, nullptr)) return 0;

    // The handle is read back from the record passed to the host. The field holds 16 bits, so only
    // the low word is kept: 0x00010005 becomes 5.
    editData->maskImage = static_cast<uint16_t>(image.image & 0xFFFF);
    // Both requests follow the store, so a host that reads the edit data in response finds the new
    // handle.
    CallHost(environment, editData, HOST_FUNCTION_REFRESH_PROPERTY, PropMask, 0, 0);
    CallHost(environment, editData, HOST_FUNCTION_REDRAW_OBJECT, 0, 0, 0);
    return 1;
}

}  // extern "C"
