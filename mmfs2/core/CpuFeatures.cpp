#include "CpuFeatures.h"

#include <cpuid.h>

#include <cstdint>

namespace mmfs2 {

namespace {

// XCR0: which register states the system has enabled. Read with the instruction itself, so that
// this file needs no XSAVE code generation.
uint64_t ReadXcr0() {
    uint32_t low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool Detect() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool osxsave = (c & bit_OSXSAVE) != 0;
    const bool avx = (c & bit_AVX) != 0;
    if (!osxsave || !avx) return false;
    // SSE (bit 1) and AVX (bit 2) state: without both, YMM registers would not survive a switch.
    if ((ReadXcr0() & 0x6) != 0x6) return false;
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & bit_AVX2) != 0;
}

}  // namespace

bool CpuHasAvx2() {
    static const bool has = Detect();
    return has;
}

}  // namespace mmfs2
