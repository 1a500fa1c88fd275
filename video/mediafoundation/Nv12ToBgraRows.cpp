/*
 * Converts the leading part of a row, 16 pixels at a time with SSE2 or 32 with AVX2. Each step
 * splits U from V, multiplies in 16-bit lanes, lets Channel combine luma and chroma into one byte
 * per pixel and colour, and interleaves the four channels into BGRA. Both functions return the
 * number of pixels written, which is where the caller has to go on.
 */
#include "mediafoundation/Nv12ToBgraRows.h"

#include <immintrin.h>

// Both paths follow the reference step by step: chroma terms per sample, duplicated for the two
// pixels that share it, added to the rounded luma term with 16-bit saturation, shifted, and packed
// with unsigned saturation (the clamp to 0-255).

namespace {

// One channel of 16 pixels: the chroma term of each sample for both its pixels, added to (or taken
// from) the rounded luma terms, shifted and clamped into bytes.
__attribute__((target("sse2"), always_inline)) inline __m128i Channel(__m128i yLo, __m128i yHi, __m128i term,
                                                                       bool subtract) {
    // Terms t0 to t7 become t0 t0 t1 t1 t2 t2 t3 t3 here and t4 to t7 likewise in hi, matching
    // pixels 0-7 in yLo and 8-15 in yHi.
    const __m128i lo = _mm_unpacklo_epi16(term, term);
    const __m128i hi = _mm_unpackhi_epi16(term, term);
    const __m128i sumLo = subtract ? _mm_subs_epi16(yLo, lo) : _mm_adds_epi16(yLo, lo);
    const __m128i sumHi = subtract ? _mm_subs_epi16(yHi, hi) : _mm_adds_epi16(yHi, hi);
    // The shift is arithmetic, so a negative sum stays negative and the unsigned pack turns it
    // into 0; values above 255 become 255.
    return _mm_packus_epi16(_mm_srai_epi16(sumLo, COEFFICIENT_SHIFT), _mm_srai_epi16(sumHi, COEFFICIENT_SHIFT));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Channel(__m256i yLo, __m256i yHi, __m256i term,
                                                                       bool subtract) {
    // Within each half: lo gets the terms for pixels 0-7 and 16-23, hi those for 8-15 and 24-31.
    // The luma is unpacked in the same pattern, so the lanes line up without a permute.
    const __m256i lo = _mm256_unpacklo_epi16(term, term);
    const __m256i hi = _mm256_unpackhi_epi16(term, term);
    const __m256i sumLo = subtract ? _mm256_subs_epi16(yLo, lo) : _mm256_adds_epi16(yLo, lo);
    const __m256i sumHi = subtract ? _mm256_subs_epi16(yHi, hi) : _mm256_adds_epi16(yHi, hi);
    return _mm256_packus_epi16(_mm256_srai_epi16(sumLo, COEFFICIENT_SHIFT), _mm256_srai_epi16(sumHi, COEFFICIENT_SHIFT));
}

}  // namespace

__attribute__((target("sse2"))) int ConvertRowSse2(const uint8_t* luma, const uint8_t* chroma, uint8_t* out,
                                                   int width, const YuvCoefficients& k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i chromaMid = _mm_set1_epi16(128);
    const __m128i lumaFloor = _mm_set1_epi16(16);
    const __m128i rounding = _mm_set1_epi16(ROUNDING);
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i kLuma = _mm_set1_epi16(k.luma), kVR = _mm_set1_epi16(k.vToRed);
    const __m128i kUG = _mm_set1_epi16(k.uToGreen), kVG = _mm_set1_epi16(k.vToGreen);
    const __m128i kUB = _mm_set1_epi16(k.uToBlue);
    int x = 0;
    // Only whole blocks are taken, so no load or store passes the row's width: a width of 40 stops
    // at x = 32 and leaves 8 pixels to the caller.
    for (; x + 16 <= width; x += 16) {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
        // Sixteen pixels share 8 UV pairs, which are also 16 bytes, so the luma offset x serves
        // for the chroma as well.
        const __m128i uv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chroma + x));
        // In a little-endian 16-bit lane U is the low byte and V the high one; the mask keeps U
        // and the shift below keeps V.
        const __m128i u = _mm_sub_epi16(_mm_and_si128(uv, lowBytes), chromaMid);
        const __m128i v = _mm_sub_epi16(_mm_srli_epi16(uv, 8), chromaMid);
        // Keeping the low 16 bits of the product is enough: the largest factor gives -128 * 135 =
        // -17280, well inside the range.
        const __m128i red = _mm_mullo_epi16(v, kVR);
        const __m128i green = _mm_add_epi16(_mm_mullo_epi16(u, kUG), _mm_mullo_epi16(v, kVG));
        const __m128i blue = _mm_mullo_epi16(u, kUB);
        __m128i yLo = _mm_sub_epi16(_mm_unpacklo_epi8(y, zero), lumaFloor);
        __m128i yHi = _mm_sub_epi16(_mm_unpackhi_epi8(y, zero), lumaFloor);
        // Runs from -16 * 75 + 32 = -1168 to 239 * 75 + 32 = 17957, so plain addition cannot wrap
        // here; only adding chroma needs saturation.
        yLo = _mm_add_epi16(_mm_mullo_epi16(yLo, kLuma), rounding);
        yHi = _mm_add_epi16(_mm_mullo_epi16(yHi, kLuma), rounding);
        const __m128i r = Channel(yLo, yHi, red, false), g = Channel(yLo, yHi, green, true);
        const __m128i b = Channel(yLo, yHi, blue, false);
        // Pairs the bytes as b0 g0 b1 g1 and, below, r0 FF r1 FF. Unpacking those pairs as 16-bit
        // units then gives b0 g0 r0 FF, one whole pixel in memory order.
        const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
        const __m128i raLo = _mm_unpacklo_epi8(r, opaque), raHi = _mm_unpackhi_epi8(r, opaque);
        __m128i* target = reinterpret_cast<__m128i*>(out + static_cast<ptrdiff_t>(x) * 4);
        // The four stores hold pixels 0-3, 4-7, 8-11 and 12-15; they are unaligned stores, so out
        // needs no alignment.
        _mm_storeu_si128(target, _mm_unpacklo_epi16(bgLo, raLo));
        _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(bgLo, raLo));
        _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(bgHi, raHi));
        _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(bgHi, raHi));
    }
    return x;
}

// The 256-bit unpacks and packs work within each 128-bit half, so the halves hold pixels 0-15 and
// 16-31 throughout and are put in order only as they are stored.
__attribute__((target("avx2"))) int ConvertRowAvx2(const uint8_t* luma, const uint8_t* chroma, uint8_t* out,
                                                   int width, const YuvCoefficients& k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i chromaMid = _mm256_set1_epi16(128);
    const __m256i lumaFloor = _mm256_set1_epi16(16);
    const __m256i rounding = _mm256_set1_epi16(ROUNDING);
    const __m256i opaque = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i kLuma = _mm256_set1_epi16(k.luma), kVR = _mm256_set1_epi16(k.vToRed);
    const __m256i kUG = _mm256_set1_epi16(k.uToGreen), kVG = _mm256_set1_epi16(k.vToGreen);
    const __m256i kUB = _mm256_set1_epi16(k.uToBlue);
    int x = 0;
    // A width of 70 stops at x = 64 and leaves 6 pixels; below 32 the loop does not run and 0 is
    // returned.
    for (; x + 32 <= width; x += 32) {
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x));
        const __m256i uv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chroma + x));
        const __m256i u = _mm256_sub_epi16(_mm256_and_si256(uv, lowBytes), chromaMid);
        const __m256i v = _mm256_sub_epi16(_mm256_srli_epi16(uv, 8), chromaMid);
        const __m256i red = _mm256_mullo_epi16(v, kVR);
        const __m256i green = _mm256_add_epi16(_mm256_mullo_epi16(u, kUG), _mm256_mullo_epi16(v, kVG));
        const __m256i blue = _mm256_mullo_epi16(u, kUB);
        __m256i yLo = _mm256_sub_epi16(_mm256_unpacklo_epi8(y, zero), lumaFloor);
        __m256i yHi = _mm256_sub_epi16(_mm256_unpackhi_epi8(y, zero), lumaFloor);
        yLo = _mm256_add_epi16(_mm256_mullo_epi16(yLo, kLuma), rounding);
        yHi = _mm256_add_epi16(_mm256_mullo_epi16(yHi, kLuma), rounding);
        const __m256i r = Channel(yLo, yHi, red, false), g = Channel(yLo, yHi, green, true);
        const __m256i b = Channel(yLo, yHi, blue, false);
        const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
        const __m256i raLo = _mm256_unpacklo_epi8(r, opaque), raHi = _mm256_unpackhi_epi8(r, opaque);
        // p0 holds pixels 0-3 and 16-19, p1 4-7 and 20-23, p2 8-11 and 24-27, p3 12-15 and 28-31.
        const __m256i p0 = _mm256_unpacklo_epi16(bgLo, raLo), p1 = _mm256_unpackhi_epi16(bgLo, raLo);
        const __m256i p2 = _mm256_unpacklo_epi16(bgHi, raHi), p3 = _mm256_unpackhi_epi16(bgHi, raHi);
        __m256i* target = reinterpret_cast<__m256i*>(out + static_cast<ptrdiff_t>(x) * 4);
        // Selector 0x20 joins the low halves of both operands, giving pixels 0-7 and then 8-15.
        _mm256_storeu_si256(target, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        // Selector 0x31 joins the high halves, giving pixels 16-23 and then 24-31.
        _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return x;
}
