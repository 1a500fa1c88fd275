#include "BlurPasses.h"

#include <cstdint>

#include "SurfaceSlot.h"

namespace {

// The passes along one axis treat every line (column or row) and channel on its own. The library's
// mean lies between its two values, so the line's highest value never rises and its lowest never falls.
// Where the mean truncates, a pass keeps a pixel at the highest value only where the neighbour it takes
// holds that value too: a run of it that does not fill the whole line loses a pixel within two passes
// at each of its ends that is not an end of the line, so it is gone within 2 * length passes, and so
// is the highest value. After at most 255 such falls the line is one colour (the same holds for the
// lowest value where the mean rounds up). Past this many passes, then, such a library's picture is one
// that no pass changes. Any library's is the one the literal count gives once its run has settled into
// one or two pictures, since the cap keeps the count's parity (see Passes); and the cap bounds the
// time of a display whatever the library does.
constexpr int64_t PASSES_PER_LENGTH = 2 * 255;

// Counts the editor offers end far below this; only larger counts look for a settled picture.
constexpr int WATCH_FROM_PASS = 64;

// Looking costs a copy of the picture and, two passes later, a comparison through the library, pixel
// by pixel; so a look starts only every so many passes. A count that settles ends at most this many
// passes (and the two of the look) late.
constexpr int WATCH_EVERY = 32;

// Tells whether two pictures are the same, asking the library for each pixel. Pictures that still
// change usually differ where they differed last time, so each look starts there.
class PictureCompare {
public:
    PictureCompare(int width, int height) : width_(width), height_(height) {}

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

// The passes to make of count along a line of this length: all of them, or the cap with the count's
// parity.
int CappedCount(int count, int length) {
    const int64_t cap = PASSES_PER_LENGTH * (length > 1 ? length : 1);
    if (count <= cap) return count;
    return static_cast<int>(cap + ((count - cap) & 1));
}

void Pass(Surface& result, Surface& copy, int width, int height, int i, bool vertical) {
    const int d = (i % 2 == 0) ? -1 : 1;
    copy.Blit(result, 0, 0, vertical ? 0 : d, vertical ? d : 0, width, height, BLIT_MODE_OPAQUE, BLIT_OP_BLEND,
              BLEND_PARAMETER_HALF, 0);
    // Taken even after a pass that changed nothing one can see: a library may keep more of a pixel
    // than GetPixel answers, and the next pass must start from all of it.
    result.CopyTo(copy);
}

// Two passes make one of each direction, so a picture that comes back two passes later comes back
// every two passes from then on: the run has settled into that picture and the one between (the same
// picture when it settled into one). Whatever the count asks past that point, only its parity matters.
// A blend that rounds half to even can settle into two pictures for ever: a column 252, 253, 254
// becomes 252, 252, 254 and back.
void Passes(Surface& result, Surface& copy, Surface& earlier, int width, int height, int count, bool vertical) {
    count = CappedCount(count, vertical ? height : width);
    bool watching = count > WATCH_FROM_PASS + 2;
    PictureCompare compare(width, height);
    int lookAt = -1;  // the passes made when the picture in earlier was taken
    for (int done = 0; done < count;) {
        Pass(result, copy, width, height, done, vertical);
        ++done;
        if (!watching || done < WATCH_FROM_PASS) continue;
        if (done == lookAt + 2 && compare.Same(result, earlier)) {
            if ((count - done) % 2 != 0) Pass(result, copy, width, height, done, vertical);
            return;
        }
        if ((done - WATCH_FROM_PASS) % WATCH_EVERY == 0 && count - done > 2) {
            // Made at the first look, in the result's own format. Without it the passes run in full.
            if (!earlier.IsValid() && (!earlier.Create(width, height, &result) || !earlier.IsValid())) {
                watching = false;
                continue;
            }
            result.CopyTo(earlier);
            lookAt = done;
        }
    }
}

}  // namespace

void RunBlurPasses(Surface& result, Surface& copy, int width, int height, int blurX, int blurY) {
    ScopedSurface earlier;
    Passes(result, copy, earlier, width, height, blurY, true);
    Passes(result, copy, earlier, width, height, blurX, false);
    earlier->Release();
}
