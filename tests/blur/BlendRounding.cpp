/*
 * Learns how the surface library rounds its 50 % blend by blending one-pixel surfaces and reading
 * the result back. BlendRounding keeps the answer in function statics beside the name of the pixel
 * loops it was measured with, and runs Measure again when that name changes. Measure compares two
 * blends, each made by BlendOfOne on a fresh pair of surfaces.
 */
#include "BlendRounding.h"

#include <gtest/gtest.h>

#include <string>

#include "SurfaceHost.h"

namespace blurtest {

namespace {

// The blend of source value s onto destination value d in every channel, or -1 without surfaces.
int BlendOfOne(int s, int d) {
    Surface* source = Mmfs2NewSurface(1, 1, 32);
    Surface* destination = Mmfs2NewSurface(1, 1, 32);
    int mean = -1;
    if (source && destination) {
        // The factor repeats the value in the three low bytes, so 2 becomes 0x020202; this holds
        // for values from 0 to 255.
        const uint32_t sw = 0x010101u * s, dw = 0x010101u * d;
        Mmfs2WriteSurfacePixels(source, 0, 0, 1, 1, &sw);
        Mmfs2WriteSurfacePixels(destination, 0, 0, 1, 1, &dw);
        source->Blit(*destination, 0, 0, 0, 0, 1, 1, BLIT_MODE_OPAQUE, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
        const COLORREF c = destination->GetPixel(0, 0);
        // Channels that disagree leave the mean at -1, which matches none of the patterns in
        // Measure and so is reported as a failure.
        if (c == RGB(GetRValue(c), GetRValue(c), GetRValue(c))) mean = GetRValue(c);
    }
    Mmfs2DeleteSurface(source);
    Mmfs2DeleteSurface(destination);
    return mean;
}

// 1.5 and 2.5 tell the three apart.
Rounding Measure() {
    const int a = BlendOfOne(1, 2), b = BlendOfOne(2, 3);
    if (a == 1 && b == 2) return Rounding::Truncates;
    if (a == 2 && b == 3) return Rounding::RoundsUp;
    if (a == 2 && b == 2) return Rounding::HalvesToEven;
    ADD_FAILURE() << "the blend of 1 and 2 gave " << a << ", of 2 and 3 " << b;
    return Rounding::Truncates;
}

}  // namespace

Rounding BlendRounding() {
    static std::string measuredWith;
    static Rounding rounding = Rounding::Truncates;
    const char* loops = Mmfs2KernelName();
    if (measuredWith.empty() || measuredWith != loops) {
        rounding = Measure();
        measuredWith = loops;
    }
    return rounding;
}

const char* RoundingName(Rounding rounding) {
    switch (rounding) {
        case Rounding::RoundsUp: return "rounds up";
        case Rounding::HalvesToEven: return "halves to even";
        default: return "truncates";
    }
}

}  // namespace blurtest
