// Decoded NV12 pictures (a full-size luma plane, then one half-size plane of interleaved U and V)
// made into the top-down 32-bit BGRA rows GDI draws. Every path gives the same bytes as the
// reference: integer arithmetic with 6-bit coefficients, each chroma sample shared by its 2 x 2
// pixels, the result clamped to 0-255; alpha is 255.
#pragma once

#include <cstddef>
#include <cstdint>

enum class YuvMatrix { Bt601, Bt709 };
enum class ConversionPath { Reference, Sse2, Avx2 };

struct Nv12Picture {
    const uint8_t* luma;
    ptrdiff_t lumaStride;
    const uint8_t* chroma;
    ptrdiff_t chromaStride;
    int width;
    int height;
};

// The fastest path this processor runs, chosen once.
ConversionPath FastestConversionPath();
bool ConversionPathRuns(ConversionPath path);

// out holds height rows of width * 4 bytes, outStride apart.
void ConvertNv12ToBgra(const Nv12Picture& picture, YuvMatrix matrix, uint8_t* out, ptrdiff_t outStride,
                       ConversionPath path);
inline void ConvertNv12ToBgra(const Nv12Picture& picture, YuvMatrix matrix, uint8_t* out, ptrdiff_t outStride) {
    ConvertNv12ToBgra(picture, matrix, out, outStride, FastestConversionPath());
}
