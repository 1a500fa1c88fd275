#include "BlurPasses.h"

#include <cstdint>
#include <cstring>

namespace {

// A pass keeps a channel at the column's (or row's) highest value only where the neighbour it takes
// holds that value too, so every run of the highest value that does not fill the whole line loses a
// pixel at each end within two passes, and the highest value itself falls within 2 * length passes.
// After at most 255 such falls the line is one colour, which no further pass changes (the same holds
// for the lowest value when the mean rounds up). Passes beyond this bound change nothing.
constexpr int64_t PASSES_PER_LENGTH = 2 * 255;

// Counts the editor offers end far below this; only larger counts look for a still picture.
constexpr int WATCH_FROM_PASS = 64;

bool SamePixels(const Surface& a, const Surface& b, int width, int height) {
    if (!a.pixels || !b.pixels || a.depth != b.depth || width <= 0 || height <= 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (a.depth / 8);
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(a.pixels + static_cast<intptr_t>(y) * a.pitch,
                        b.pixels + static_cast<intptr_t>(y) * b.pitch, rowBytes) != 0)
            return false;
    }
    return true;
}

int BoundedCount(int count, int length) {
    const int64_t bound = PASSES_PER_LENGTH * (length > 1 ? length : 1);
    return count < bound ? count : static_cast<int>(bound);
}

void Passes(Surface& result, Surface& copy, int width, int height, int count, bool vertical) {
    count = BoundedCount(count, vertical ? height : width);
    int stillPasses = 0;
    for (int i = 0; i < count; ++i) {
        int d = (i % 2 == 0) ? -1 : 1;
        copy.Blit(result, 0, 0, vertical ? 0 : d, vertical ? d : 0, width, height, BLIT_MODE_OPAQUE,
                  BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
        // A picture that neither direction changes stays as it is for every later pass: large counts
        // end there, with the picture they would have ended with.
        if (i >= WATCH_FROM_PASS && SamePixels(result, copy, width, height)) {
            if (++stillPasses == 2) return;
            continue;
        }
        stillPasses = 0;
        result.CopyTo(copy);
    }
}

}  // namespace

void RunBlurPasses(Surface& result, Surface& copy, int width, int height, int blurX, int blurY) {
    Passes(result, copy, width, height, blurY, true);
    Passes(result, copy, width, height, blurX, false);
}
