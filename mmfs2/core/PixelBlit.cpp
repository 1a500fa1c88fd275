/*
 * Copies, blends, fills and draws lines on pixel views of 3 or 4 bytes a pixel. Blit checks its
 * parameters, clips the rectangle, sets the source aside if the two views may share memory, and
 * then sends the rows either to a kernel or to the per-pixel loop. BlitReference reaches its
 * result without clipping or kernels, by testing the bounds of each pixel. FillRect and DrawLine
 * do their own clipping and write through WriteColour.
 */
#include "PixelBlit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mmfs2 {

namespace {

// Keeping p in 0..128 keeps both weights from going negative, so the weighted sum is at most 255 *
// 128 and fits a byte after the shift.
int ClampParameter(int p) { return p < 0 ? 0 : (p > 128 ? 128 : p); }

// With source 200, destination 101 and p = 64 the sum is 12800 + 6464 = 19264, and >> 7 gives 150,
// the same as (200 + 101) >> 1. p = 128 gives the source alone, p = 0 the destination.
uint8_t WeightedByte(uint8_t source, uint8_t destination, int p) {
    return static_cast<uint8_t>((source * p + destination * (128 - p)) >> 7);
}

// Each channel is weighted on its own, so nothing carries into its neighbour, and the top byte
// stays 0.
Colour WeightedColour(Colour source, Colour destination, int p) {
    Colour out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= static_cast<Colour>(WeightedByte(static_cast<uint8_t>(source >> shift),
                                                static_cast<uint8_t>(destination >> shift), p))
               << shift;
    }
    return out;
}

// Compares the whole memory extents of the views, not the rectangles, so two separate areas of one
// surface also count as overlapping; that costs a copy but no wrong pixels. It relies on a
// positive pitch.
bool Overlaps(const PixelView& a, const PixelView& b) {
    const uint8_t* aEnd = a.pixels + static_cast<intptr_t>(a.height) * a.pitch;
    const uint8_t* bEnd = b.pixels + static_cast<intptr_t>(b.height) * b.pitch;
    return a.pixels < bEnd && b.pixels < aEnd;
}

// The source rectangle, copied out when it shares memory with the destination.
struct SourceRows {
    PixelView view;
    // Owns the bytes view points into, so it must outlive every read through view and must not be
    // resized after Detach.
    std::vector<uint8_t> storage;
};

// r must already be clipped to the source, because the rows are read without bounds checks. The
// copy starts at the rectangle's corner, so the caller must set sx and sy to 0 afterwards.
void Detach(const PixelView& source, const BlitRect& r, SourceRows& rows) {
    int pitch = r.width * source.bytesPerPixel;
    rows.storage.resize(static_cast<std::size_t>(pitch) * r.height);
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(rows.storage.data() + static_cast<std::size_t>(y) * pitch,
                    source.at(r.sx, r.sy + y), pitch);
    }
    rows.view = PixelView{rows.storage.data(), r.width, r.height, pitch, source.bytesPerPixel};
}

// Handles the rows no kernel covers: differing layouts, weights other than 64, and keyed 3-byte
// pixels. r must be clipped already.
void BlitRowPerPixel(const PixelView& source, const PixelView& destination, const BlitRect& r, int y,
                     const BlitParams& params) {
    Colour key = params.transparent & 0xFFFFFF;
    int p = ClampParameter(params.parameter);
    for (int x = 0; x < r.width; ++x) {
        Colour s = ReadColour(source, r.sx + x, r.sy + y);
        if (params.mode == MODE_TRANSPARENT && s == key) continue;
        if (params.operation == OPERATION_BLEND) {
            s = WeightedColour(s, ReadColour(destination, r.dx + x, r.dy + y), p);
        }
        WriteColour(destination, r.dx + x, r.dy + y, s);
    }
}

}  // namespace

bool KnownBlit(const BlitParams& params) {
    return (params.mode == MODE_OPAQUE || params.mode == MODE_TRANSPARENT) &&
           (params.operation == OPERATION_COPY || params.operation == OPERATION_BLEND);
}

bool Blit(const PixelView& source, const PixelView& destination, BlitRect r,
          const BlitParams& params, const PixelKernels& kernels) {
    if (!source.valid() || !destination.valid() || !KnownBlit(params)) return false;
    // A blit clipped away entirely still counts as done; false is kept for invalid views and
    // unknown modes or operations.
    if (!ClipBlit(source.width, source.height, destination.width, destination.height, r)) return true;

    PixelView src = source;
    SourceRows detached;
    if (Overlaps(source, destination)) {
        Detach(source, r, detached);
        src = detached.view;
        r.sx = 0;
        r.sy = 0;
    }

    const int bpp = destination.bytesPerPixel;
    const bool sameLayout = src.bytesPerPixel == bpp;
    const bool keyed = params.mode == MODE_TRANSPARENT;
    // True when the weighting needs nothing beyond a plain copy or the truncating mean, the only
    // two forms the kernels offer.
    const bool half = params.operation == OPERATION_COPY || ClampParameter(params.parameter) == 64;
    const std::size_t rowBytes = static_cast<std::size_t>(r.width) * bpp;
    // The kernels compare stored words, so the key changes byte order: red 0x0000FF becomes
    // 0x00FF0000.
    const uint32_t key = ColourToWord(params.transparent & 0xFFFFFF);

    for (int y = 0; y < r.height; ++y) {
        uint8_t* d = destination.at(r.dx, r.dy + y);
        const uint8_t* s = src.at(r.sx, r.sy + y);
        // Must come first, since the branches below assume equal layouts, and the keyed kernels
        // step 4 bytes a pixel.
        if (!sameLayout || !half || (keyed && bpp != 4)) {
            BlitRowPerPixel(src, destination, r, y, params);
        } else if (!keyed && params.operation == OPERATION_COPY) {
            // memcpy needs separate memory, which the Detach step above ensures.
            std::memcpy(d, s, rowBytes);
        } else if (!keyed) {
            kernels.blendHalfBytes(d, s, rowBytes);
        } else if (params.operation == OPERATION_COPY) {
            kernels.copyKeyed32(d, s, r.width, key);
        } else {
            kernels.blendHalfKeyed32(d, s, r.width, key);
        }
    }
    return true;
}

bool BlitReference(const PixelView& source, const PixelView& destination, BlitRect r,
                   const BlitParams& params) {
    if (!source.valid() || !destination.valid() || !KnownBlit(params)) return false;
    // Read everything first, so that a blit within one surface sees the source as it was.
    std::vector<Colour> before(static_cast<std::size_t>(source.width) * source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) before[y * source.width + x] = ReadColour(source, x, y);
    Colour key = params.transparent & 0xFFFFFF;
    int p = ClampParameter(params.parameter);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            int sx = r.sx + x, sy = r.sy + y, dx = r.dx + x, dy = r.dy + y;
            // A pixel with no source is skipped, so its destination keeps its value, as with the
            // clipping in Blit.
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            if (dx < 0 || dy < 0 || dx >= destination.width || dy >= destination.height) continue;
            Colour s = before[sy * source.width + sx];
            if (params.mode == MODE_TRANSPARENT && s == key) continue;
            if (params.operation == OPERATION_BLEND) s = WeightedColour(s, ReadColour(destination, dx, dy), p);
            WriteColour(destination, dx, dy, s);
        }
    }
    return true;
}

void FillRect(const PixelView& view, int x, int y, int width, int height, Colour colour) {
    if (!view.valid()) return;
    // The right and bottom edges in 64 bits: x + width need not fit an int.
    const long long right = static_cast<long long>(x) + width, bottom = static_cast<long long>(y) + height;
    // Also protects the casts below: a negative width could put an edge below the int range. Other
    // empty sizes simply leave x1 <= x0 or y1 <= y0, and the loops do not run.
    if (right <= 0 || bottom <= 0) return;
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = right > view.width ? view.width : static_cast<int>(right);
    int y1 = bottom > view.height ? view.height : static_cast<int>(bottom);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) WriteColour(view, col, row, colour);
}

namespace {

// Cuts the segment to the box one pixel around the surface (Liang-Barsky), so that a line between
// far-away points costs steps only where it can be seen. A segment inside the box is left exactly as
// it is. Answers false when nothing of it reaches the box.
bool ClipSegment(double box[4], double& x1, double& y1, double& x2, double& y2) {
    double dx = x2 - x1, dy = y2 - y1;
    // Each p, q pair is one side of the box, and q / p is the fraction of the segment at which it
    // crosses that side. For x from -11 to 9 and a left side at -1, t = -10 / -20 = 0.5, so the
    // new start is -11 + 0.5 * 20 = -1.
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {x1 - box[0], box[2] - x1, y1 - box[1], box[3] - y1};
    double enter = 0.0, leave = 1.0;
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside or not limited by
        // it, and dividing would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        double t = q[i] / p[i];
        // A negative p means the segment is coming in across this side, so the latest entry
        // counts; otherwise it is leaving, and the earliest exit counts.
        if (p[i] < 0.0) {
            if (t > enter) enter = t;
        } else if (t < leave) {
            leave = t;
        }
    }
    if (enter > leave) return false;
    double ox = x1, oy = y1;
    x1 = ox + enter * dx;
    y1 = oy + enter * dy;
    x2 = ox + leave * dx;
    y2 = oy + leave * dy;
    return true;
}

}  // namespace

void DrawLine(const PixelView& view, int x1, int y1, int x2, int y2, Colour colour) {
    if (!view.valid()) return;
    auto inBox = [&](int x, int y) {
        return x >= -1 && y >= -1 && x <= view.width && y <= view.height;
    };
    // Lines with both ends in the box skip the floating-point step and keep their exact integer
    // path. After clipping, the ends are close to the view, so the integer differences below
    // cannot overflow.
    if (!inBox(x1, y1) || !inBox(x2, y2)) {
        double box[4] = {-1.0, -1.0, static_cast<double>(view.width),
                         static_cast<double>(view.height)};
        double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
        if (!ClipSegment(box, fx1, fy1, fx2, fy2)) return;
        x1 = static_cast<int>(std::lround(fx1));
        y1 = static_cast<int>(std::lround(fy1));
        x2 = static_cast<int>(std::lround(fx2));
        y2 = static_cast<int>(std::lround(fy2));
    }
    // dy is held negative so that one error term serves both axes. From (0, 0) to (3, 1), dx = 3,
    // dy = -1 and error starts at 2; the pixels drawn are (0, 0), (1, 0), (2, 1) and (3, 1).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Still needed after clipping, because the box reaches one pixel beyond the view on each
        // side.
        if (x1 >= 0 && y1 >= 0 && x1 < view.width && y1 < view.height) WriteColour(view, x1, y1, colour);
        // Tested after drawing, so a line whose ends coincide still gives one pixel.
        if (x1 == x2 && y1 == y2) break;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

}  // namespace mmfs2
