#include "BlendRounding.h"

#include <gtest/gtest.h>

#include "SurfaceHost.h"

namespace blurtest {

namespace {

int Measure() {
    Surface* source = Mmfs2NewSurface(1, 1, 32);
    Surface* destination = Mmfs2NewSurface(1, 1, 32);
    int roundsUp = -1;
    if (source && destination) {
        const uint32_t one = 0x010101, two = 0x020202;
        Mmfs2WriteSurfacePixels(source, 0, 0, 1, 1, &one);
        Mmfs2WriteSurfacePixels(destination, 0, 0, 1, 1, &two);
        source->Blit(*destination, 0, 0, 0, 0, 1, 1, BLIT_MODE_OPAQUE, BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
        const COLORREF mean = destination->GetPixel(0, 0);
        if (mean == RGB(1, 1, 1)) roundsUp = 0;
        if (mean == RGB(2, 2, 2)) roundsUp = 1;
        if (roundsUp < 0) ADD_FAILURE() << "the blend of 1 and 2 gave " << std::hex << mean;
    } else {
        ADD_FAILURE() << "no 1 x 1 surfaces to measure the blend on";
    }
    Mmfs2DeleteSurface(source);
    Mmfs2DeleteSurface(destination);
    return roundsUp < 0 ? 0 : roundsUp;
}

}  // namespace

int BlendRoundsUp() {
    static const int roundsUp = Measure();
    return roundsUp;
}

}  // namespace blurtest
