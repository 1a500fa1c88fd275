// SSE2 row loops (every machine that runs the host has SSE2). Unaligned loads and stores: rows of
// clipped rectangles start anywhere.
#include <emmintrin.h>

#include "PixelKernels.h"

namespace mmfs2 {

namespace {

// The truncating mean: the rounding-up average minus the bit that rounding added.
inline __m128i MeanDown(__m128i a, __m128i b) {
    const __m128i one = _mm_set1_epi8(1);
    // For 3 and 4 the average rounds up to 4, the lowest bits differ, and 4 - 1 = 3. For 2 and 4
    // the average is exactly 3 and nothing is subtracted.
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
}

// All-ones in every 32-bit lane whose colour bytes equal the key.
inline __m128i KeyMask(__m128i s, __m128i key) {
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    // key needs a zero fourth byte in each lane, because that byte of s is cleared before the
    // comparison.
    return _mm_cmpeq_epi32(_mm_and_si128(s, colourBytes), key);
}

void BlendHalfBytes(uint8_t* dst, const uint8_t* src, std::size_t n) {
    std::size_t i = 0;
    // For 100 bytes this loop takes 64, the next one two steps of 16, and the last one the
    // remaining 4 singly.
    for (; i + 64 <= n; i += 64) {
        for (int k = 0; k < 64; k += 16) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i + k));
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + k), MeanDown(d, s));
        }
    }
    for (; i + 16 <= n; i += 16) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), MeanDown(d, s));
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>((dst[i] + src[i]) >> 1);
}

void CopyKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    std::size_t i = 0;
    // Whole vectors only, so no byte beyond the row is read or written.
    for (; i + 4 <= pixels; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i keep = KeyMask(s, k);
        // SSE2 has no byte blend instruction, so the choice is made with masks; andnot inverts its
        // first operand. Keyed pixels are written back with their own old value.
        __m128i out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
    }
    // The 1 to 3 pixels left over go to the reference loop, with both pointers moved on and the
    // same key.
    if (i < pixels) ReferenceKernels().copyKeyed32(dst + 4 * i, src + 4 * i, pixels - i, key);
}

void BlendHalfKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    std::size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
        __m128i keep = KeyMask(s, k);
        // The mean is computed for all four pixels and then dropped where the key matched, which
        // avoids a branch per pixel.
        __m128i out = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, MeanDown(d, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), out);
    }
    if (i < pixels) ReferenceKernels().blendHalfKeyed32(dst + 4 * i, src + 4 * i, pixels - i, key);
}

}  // namespace

const PixelKernels& Sse2Kernels() {
    // The functions must stand in the order of the PixelKernels fields: the two keyed ones have
    // the same signature, so swapping them would still compile.
    static const PixelKernels kernels{"sse2", &BlendHalfBytes, &CopyKeyed32, &BlendHalfKeyed32};
    return kernels;
}

}  // namespace mmfs2
