// Blit clipping and the blit itself on any rectangle: the clipped rectangle lies inside both pictures
// (whatever the coordinates, up to the extremes of int), the blit touches no byte outside them, and
// the fast path gives the reference's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "core/BlitGeometry.h"
#include "core/PixelBlit.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct Picture {
    std::vector<uint8_t> bytes;  // exactly height * pitch: nothing to spare for a stray write
    mmfs2::PixelView view;
    Picture(int width, int height, int bytesPerPixel, uint8_t seed) {
        int pitch = mmfs2::RowPitch(width, bytesPerPixel);
        bytes.resize(static_cast<std::size_t>(pitch) * height);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 37);
        view = mmfs2::PixelView{bytes.data(), width, height, pitch, bytesPerPixel};
    }
};

// The fourth byte of a 32-bit pixel is nobody's: only the colours have to agree.
bool SameColours(const mmfs2::PixelView& a, const mmfs2::PixelView& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (mmfs2::ReadColour(a, x, y) != mmfs2::ReadColour(b, x, y)) return false;
    return true;
}

bool Small(int value) { return value > -1024 && value < 1024; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzinput::Reader in(data, size);
    mmfs2::BlitRect rect{in.Take<int32_t>(), in.Take<int32_t>(), in.Take<int32_t>(),
                         in.Take<int32_t>(), in.Take<int32_t>(), in.Take<int32_t>()};
    const uint8_t sizes = in.Take<uint8_t>();
    const uint8_t shape = in.Take<uint8_t>();
    mmfs2::BlitParams params;
    params.mode = shape & 1;
    params.operation = (shape >> 1) & 1;
    params.parameter = static_cast<int8_t>(in.Take<uint8_t>()) * 2;
    params.transparent = in.Take<uint32_t>() & 0xFFFFFF;

    const int sourceWidth = 1 + (sizes & 0x0F) * 3, sourceHeight = 1 + (sizes >> 4) * 2;
    const int destinationWidth = 1 + (shape >> 2) % 23, destinationHeight = 1 + (shape >> 4) * 2;

    mmfs2::BlitRect clipped = rect;
    if (mmfs2::ClipBlit(sourceWidth, sourceHeight, destinationWidth, destinationHeight, clipped)) {
        Check(clipped.width > 0 && clipped.height > 0);
        Check(clipped.sx >= 0 && clipped.sy >= 0 && clipped.dx >= 0 && clipped.dy >= 0);
        Check(clipped.sx + clipped.width <= sourceWidth && clipped.sy + clipped.height <= sourceHeight);
        Check(clipped.dx + clipped.width <= destinationWidth &&
              clipped.dy + clipped.height <= destinationHeight);
    }

    Picture source(sourceWidth, sourceHeight, (shape & 0x40) ? 3 : 4, 11);
    Picture fast(destinationWidth, destinationHeight, (shape & 0x80) ? 3 : 4, 97);
    Picture reference(destinationWidth, destinationHeight, (shape & 0x80) ? 3 : 4, 97);
    Check(mmfs2::Blit(source.view, fast.view, rect, params));
    // The reference walks the whole unclipped rectangle: only on rectangles of a sensible size.
    if (Small(rect.dx) && Small(rect.dy) && Small(rect.sx) && Small(rect.sy) && Small(rect.width) &&
        Small(rect.height)) {
        Check(mmfs2::BlitReference(source.view, reference.view, rect, params));
        Check(SameColours(fast.view, reference.view));
    }
    // A picture onto itself: the source is read before anything is written.
    Check(mmfs2::Blit(source.view, source.view, rect, params));
    // Filling and drawing take the same coordinates from the host.
    mmfs2::FillRect(fast.view, rect.dx, rect.dy, rect.width, rect.height, params.transparent);
    if (Small(rect.dx) && Small(rect.dy) && Small(rect.sx) && Small(rect.sy))
        mmfs2::DrawLine(fast.view, rect.dx, rect.dy, rect.sx, rect.sy, params.transparent);
    return 0;
}
