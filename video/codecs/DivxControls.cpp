#include "codecs/DivxControls.h"

namespace {
constexpr int32_t USER_SCALE_OFFSET = 128;
}

void ReadDivxSettings(VideoRunData& record) {
    if (!record.pMC || !record.pDivx || !record.rvidIsDivx) return;
    int32_t v[DIVX_SETTING_COUNT] = {};
    HRESULT hr = record.pDivx->ReadSettings(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                            &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16]);
    if (FAILED(hr)) return;
    record.rvidDivxBrightness = v[2] + USER_SCALE_OFFSET;
    record.rvidDivxContrast = v[3] + USER_SCALE_OFFSET;
    record.rvidDivxSaturation = v[4] + USER_SCALE_OFFSET;
}

void ApplyDivxSettings(VideoRunData&) {}
