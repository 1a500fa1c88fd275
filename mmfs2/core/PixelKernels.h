// The row loops of the hot path, as a table of functions so that the fastest set the processor runs
// (AVX2 or SSE2) is chosen at run time without touching the callers. Every set gives the same bytes
// as the reference set.
//
// The blend is the truncating mean of each byte: (a + b) >> 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mmfs2 {

struct PixelKernels {
    const char* name;
    // dst[i] = (dst[i] + src[i]) >> 1 for n bytes (any pixel layout: it works byte by byte).
    void (*blendHalfBytes)(uint8_t* dst, const uint8_t* src, std::size_t n);
    // 32-bit pixels: dst = src where src's colour bytes differ from key (a ColourToWord value).
    void (*copyKeyed32)(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key);
    // 32-bit pixels: dst = (dst + src) >> 1 per byte where src's colour bytes differ from key.
    void (*blendHalfKeyed32)(uint8_t* dst, const uint8_t* src, std::size_t pixels, uint32_t key);
};

const PixelKernels& ReferenceKernels();
const PixelKernels& Sse2Kernels();
// Only to be called where CpuHasAvx2() (core/CpuFeatures.h) answers true.
const PixelKernels& Avx2Kernels();

// The fast sets this processor can run, fastest first (AVX2 where it has it, then SSE2): fills
// sets (room for 2) and answers how many.
int FastKernelSets(const PixelKernels* sets[]);

// The set the library uses: the fastest by default, another when asked for by name (tests, benchmarks).
const PixelKernels& ActiveKernels();
// Selects a set by name ("avx2", "sse2", "reference"); false for an unknown name or one this
// processor cannot run.
bool SelectKernels(const char* name);

}  // namespace mmfs2
