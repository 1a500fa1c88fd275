#include "BlurPasses.h"

namespace {

void Passes(Surface& result, Surface& copy, int width, int height, int count, bool vertical) {
    for (int i = 0; i < count; ++i) {
        int d = (i % 2 == 0) ? -1 : 1;
        copy.Blit(result, 0, 0, vertical ? 0 : d, vertical ? d : 0, width, height, BLIT_MODE_OPAQUE,
                  BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
        result.CopyTo(copy);
    }
}

}  // namespace

void RunBlurPasses(Surface& result, Surface& copy, int width, int height, int blurX, int blurY) {
    Passes(result, copy, width, height, blurY, true);
    Passes(result, copy, width, height, blurX, false);
}
