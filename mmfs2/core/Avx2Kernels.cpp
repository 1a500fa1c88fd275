// AVX2 row loops, for processors that have them (KernelDispatch asks the CPU first). Only the
// functions marked for AVX2 may use it: everything else in the library must run on SSE2 alone, so
// the target is given per function rather than for the file. (The compiler clears the upper halves
// of the registers on the way out, so the SSE code that runs next pays no transition penalty.)
#include <immintrin.h>

#include "PixelKernels.h"

#define MMFS2_AVX2 __attribute__((target("avx2")))

namespace mmfs2 {

namespace {

// The truncating mean: the rounding-up average minus the bit that rounding added.
MMFS2_AVX2 inline __m256i MeanDown(__m256i a, __m256i b) {
    const __m256i one = _mm256_set1_epi8(1);
    return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), one));
}

MMFS2_AVX2 inline __m128i MeanDown(__m128i a, __m128i b) {
    const __m128i one = _mm_set1_epi8(1);
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
}

// All-ones in every 32-bit lane whose colour bytes equal the key.
MMFS2_AVX2 inline __m256i KeyMask(__m256i s, __m256i key) {
    const __m256i colourBytes = _mm256_set1_epi32(0x00FFFFFF);
    return _mm256_cmpeq_epi32(_mm256_and_si256(s, colourBytes), key);
}

MMFS2_AVX2 inline __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

MMFS2_AVX2 inline void Store(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

MMFS2_AVX2 void BlendHalfBytes(uint8_t* dst, const uint8_t* src, std::size_t n) {
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m256i d0 = Load(dst + i), s0 = Load(src + i);
        __m256i d1 = Load(dst + i + 32), s1 = Load(src + i + 32);
        Store(dst + i, MeanDown(d0, s0));
        Store(dst + i + 32, MeanDown(d1, s1));
    }
    if (i + 32 <= n) {
        Store(dst + i, MeanDown(Load(dst + i), Load(src + i)));
        i += 32;
    }
    if (i + 16 <= n) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), MeanDown(d, s));
        i += 16;
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>((dst[i] + src[i]) >> 1);
}

MMFS2_AVX2 void CopyKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        __m256i s = Load(src + 4 * i);
        __m256i d = Load(dst + 4 * i);
        Store(dst + 4 * i, _mm256_blendv_epi8(s, d, KeyMask(s, k)));
    }
    if (i < pixels) Sse2Kernels().copyKeyed32(dst + 4 * i, src + 4 * i, pixels - i, key);
}

MMFS2_AVX2 void BlendHalfKeyed32(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        __m256i s = Load(src + 4 * i);
        __m256i d = Load(dst + 4 * i);
        Store(dst + 4 * i, _mm256_blendv_epi8(MeanDown(d, s), d, KeyMask(s, k)));
    }
    if (i < pixels) Sse2Kernels().blendHalfKeyed32(dst + 4 * i, src + 4 * i, pixels - i, key);
}

}  // namespace

const PixelKernels& Avx2Kernels() {
    static const PixelKernels kernels{"avx2", &BlendHalfBytes, &CopyKeyed32, &BlendHalfKeyed32};
    return kernels;
}

}  // namespace mmfs2
