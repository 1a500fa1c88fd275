#include "BlurPasses.h"

#include <cstdint>

namespace {

// A pass keeps a channel at the column's (or row's) highest value only where the neighbour it takes
// holds that value too, so every run of the highest value that does not fill the whole line loses a
// pixel at each end within two passes, and the highest value itself falls within 2 * length passes.
// After at most 255 such falls the line is one colour, which no further pass changes (the same holds
// for the lowest value when the mean rounds up). Passes beyond this bound change nothing.
constexpr int64_t PASSES_PER_LENGTH = 2 * 255;

// Counts the editor offers end far below this; only larger counts look for a still picture.
constexpr int WATCH_FROM_PASS = 64;

// Comparing two pictures pixel by pixel through the library costs several passes, so a pass is
// compared with the picture before it only every so many passes (and the pass after one that changed
// nothing, to complete the pair). A count that settles ends at most this many passes late.
constexpr int WATCH_EVERY = 32;

// Tells whether a pass changed anything, asking the library for each pixel. Passes that change
// something usually still change the place where the last one did, so each look starts there.
class StillWatch {
public:
    StillWatch(int width, int height) : width_(width), height_(height) {}

    bool Same(const Surface& a, const Surface& b) {
        if (width_ <= 0 || height_ <= 0) return false;
        // Row by row from the remembered pixel to the end, then from the top back to it.
        for (int pass = 0; pass < 2; ++pass) {
            const int fromY = pass == 0 ? startY_ : 0, toY = pass == 0 ? height_ : startY_ + 1;
            for (int y = fromY; y < toY; ++y) {
                const int fromX = pass == 0 && y == startY_ ? startX_ : 0;
                const int toX = pass == 1 && y == startY_ ? startX_ : width_;
                for (int x = fromX; x < toX; ++x) {
                    if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                        startX_ = x;
                        startY_ = y;
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    int width_, height_;
    int startX_ = 0, startY_ = 0;
};

int BoundedCount(int count, int length) {
    const int64_t bound = PASSES_PER_LENGTH * (length > 1 ? length : 1);
    return count < bound ? count : static_cast<int>(bound);
}

void Passes(Surface& result, Surface& copy, int width, int height, int count, bool vertical) {
    count = BoundedCount(count, vertical ? height : width);
    StillWatch watch(width, height);
    int stillPasses = 0;
    for (int i = 0; i < count; ++i) {
        int d = (i % 2 == 0) ? -1 : 1;
        copy.Blit(result, 0, 0, vertical ? 0 : d, vertical ? d : 0, width, height, BLIT_MODE_OPAQUE,
                  BLIT_OP_BLEND, BLEND_PARAMETER_HALF, 0);
        // A picture that neither direction changes stays as it is for every later pass: large counts
        // end there, with the picture they would have ended with.
        const bool look = i >= WATCH_FROM_PASS && (stillPasses == 1 || (i - WATCH_FROM_PASS) % WATCH_EVERY == 0);
        stillPasses = look && watch.Same(result, copy) ? stillPasses + 1 : 0;
        // The copy is taken even after a pass that changed nothing one can see: a library may keep
        // more of a pixel than GetPixel answers, and the next pass must start from all of it.
        result.CopyTo(copy);
        if (stillPasses == 2) return;
    }
}

}  // namespace

void RunBlurPasses(Surface& result, Surface& copy, int width, int height, int blurX, int blurY) {
    Passes(result, copy, width, height, blurY, true);
    Passes(result, copy, width, height, blurX, false);
}
