/*
 * Converts an NV12 picture to BGRA row by row. The chosen vector path takes the leading pixels of
 * each row and ConvertPixels finishes from where it stopped, so the width need not be a multiple
 * of the vector size.
 */
#include "mediafoundation/Nv12ToBgra.h"

#include "mediafoundation/Nv12Coefficients.h"
#include "mediafoundation/Nv12ToBgraRows.h"

namespace {

void ConvertPixels(const uint8_t* luma, const uint8_t* chroma, uint8_t* out, int from, int to,
                   const YuvCoefficients& k) {
    for (int x = from; x < to; ++x) {
        // Luma 235 with neutral chroma gives 219 * 75 + 32 = 16457, which shifted by 6 is 257 and
        // clamps to 255; luma 16 gives 32, which shifts to 0.
        const int y = (luma[x] - 16) * k.luma + ROUNDING;
        // Rounds x down to the U byte of its pair: pixels 4 and 5 both read U at byte 4 and V at
        // byte 5.
        const int u = chroma[(x / 2) * 2] - 128;
        const int v = chroma[(x / 2) * 2 + 1] - 128;
        uint8_t* pixel = out + static_cast<ptrdiff_t>(x) * 4;
        pixel[0] = ClampToByte(SaturatedSum(y, u * k.uToBlue) >> COEFFICIENT_SHIFT);
        pixel[1] = ClampToByte(SaturatedSum(y, -(u * k.uToGreen + v * k.vToGreen)) >> COEFFICIENT_SHIFT);
        pixel[2] = ClampToByte(SaturatedSum(y, v * k.vToRed) >> COEFFICIENT_SHIFT);
        pixel[3] = 255;
    }
}

}  // namespace

bool ConversionPathRuns(ConversionPath path) {
    __builtin_cpu_init();
    switch (path) {
        case ConversionPath::Reference:
            return true;
        case ConversionPath::Sse2:
            return __builtin_cpu_supports("sse2");
        case ConversionPath::Avx2:
            return __builtin_cpu_supports("avx2");
    }
    return false;
}

ConversionPath FastestConversionPath() {
    static const ConversionPath fastest = ConversionPathRuns(ConversionPath::Avx2)   ? ConversionPath::Avx2
                                          : ConversionPathRuns(ConversionPath::Sse2) ? ConversionPath::Sse2
                                                                                     : ConversionPath::Reference;
    return fastest;
}

void ConvertNv12ToBgra(const Nv12Picture& picture, YuvMatrix matrix, uint8_t* out, ptrdiff_t outStride,
                       ConversionPath path) {
    const YuvCoefficients& k = CoefficientsOf(matrix);
    // Running instructions the processor lacks would raise an illegal instruction fault.
    if (!ConversionPathRuns(path)) path = ConversionPath::Reference;
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t* luma = picture.luma + row * picture.lumaStride;
        // Rows 0 and 1 share chroma row 0, rows 2 and 3 share row 1.
        const uint8_t* chroma = picture.chroma + (row / 2) * picture.chromaStride;
        uint8_t* line = out + row * outStride;
        // Stays 0 on the reference path, so ConvertPixels then does the whole row.
        int done = 0;
        if (path == ConversionPath::Avx2) done = ConvertRowAvx2(luma, chroma, line, picture.width, k);
        else if (path == ConversionPath::Sse2) done = ConvertRowSse2(luma, chroma, line, picture.width, k);
        ConvertPixels(luma, chroma, line, done, picture.width, k);
    }
}
