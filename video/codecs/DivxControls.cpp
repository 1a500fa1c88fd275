/*
 * Reads the DivX decoder's picture values into the record on the user scale; the apply side does
 * nothing.
 */
#include "codecs/DivxControls.h"

#include "codecs/UserScale.h"

void ReadDivxSettings(VideoRunData& record) {
    if (!record.pMC || !record.pDivx || !record.rvidIsDivx) return;
    int32_t v[DIVX_SETTING_COUNT] = {};
    // ReadSettings fills all 17 outputs, of which three are kept: -28 is stored as 100.
    HRESULT hr = record.pDivx->ReadSettings(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                            &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16]);
    if (FAILED(hr)) return;
    record.rvidDivxBrightness = CodecToUserScale(v[2]);
    record.rvidDivxContrast = CodecToUserScale(v[3]);
    record.rvidDivxSaturation = CodecToUserScale(v[4]);
}

void ApplyDivxSettings(VideoRunData&) {}
