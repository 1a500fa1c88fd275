// The surface class: the caller's storage holds the block's address and a pattern made from the
// object's own address; every call checks both before it touches anything.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Blend.h"
#include "Body.h"
#include "OperationCount.h"
#include "OtherSurface.h"
#include "Pictures.h"

using namespace othersurface;

namespace {

// Multiplying by an odd number modulo 2^32 maps different low address words to different results,
// so a byte copy at another such address cannot match. The index varies the mask: 0x5AFE0000 for
// word 0, 0x5BFF0101 for word 1.
uint32_t PatternWord(const void* object, int i) {
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
    return (address * 2654435761u) ^ (0x5AFE0000u + static_cast<uint32_t>(i) * 0x01010101u);
}

// Of the span [start, start + length) along one axis, the offsets i that fall inside both the source
// (start + i in [0, sourceSize)) and the destination (to + i in [0, destinationSize)).
struct Span {
    int64_t first, last;  // [first, last)
};
// With from -2, to 3, length 10, source size 5 and destination size 8, first becomes 2 and last
// becomes 5: source pixels 0 to 2 land on 5 to 7. No overlap gives first >= last, which the caller
// must test. The 64-bit values keep the negations and differences of int arguments from
// overflowing.
Span Clip(int64_t from, int64_t to, int64_t length, int64_t sourceSize, int64_t destinationSize) {
    Span s{0, length};
    if (-from > s.first) s.first = -from;
    if (-to > s.first) s.first = -to;
    if (sourceSize - from < s.last) s.last = sourceSize - from;
    if (destinationSize - to < s.last) s.last = destinationSize - to;
    return s;
}

}  // namespace

Surface::Surface() : body_(new Body) {
    CountOperation();
    body_->owner = this;
    for (int i = 0; i < PATTERN_WORDS; ++i) pattern_[i] = PatternWord(this, i);
}

Surface::~Surface() {
    CountOperation();
    Body& b = body("SurfaceDone");
    if (b.locks > 0) Fault("SurfaceDone", "a surface is destroyed while it is locked");
    // A window's pixels are not freed here; UnregisterWindowRecord frees them before it erases the
    // record.
    if (b.kind == Kind::Memory) FreePixels(b, "SurfaceDone");
    delete body_;
    body_ = nullptr;
    std::memset(pattern_, 0xDD, sizeof(pattern_));
}

// The order matters: the null test and the pattern come first, so body_ is followed to its owner
// only when the storage around it is intact. The owner test then catches a pointer that leads to
// another surface's body.
Body& Surface::body(const char* operation) const {
    bool intact = body_ != nullptr;
    for (int i = 0; i < PATTERN_WORDS && intact; ++i) intact = pattern_[i] == PatternWord(this, i);
    if (!intact || body_->owner != this) {
        Fault(operation,
              "the caller's storage of a surface does not hold what SurfaceInit left there: the "
              "object was written into, copied or moved by its caller, destroyed, or never made");
    }
    return *body_;
}

int Surface::Depth() const {
    CountOperation();
    const Body& b = body("SurfaceDepth");
    return b.kind == Kind::Empty ? 0 : b.depth;
}

BOOL Surface::Create(int width, int height, const Surface* prototype) {
    CountOperation();
    Body& b = body("SurfaceCreate");
    int depth = 32;
    if (prototype) {
        // This call checks the prototype's storage too and counts as an operation of its own. An
        // empty prototype answers 0, which leaves the depth at 32.
        const int d = prototype->Depth();
        if (d == 24 || d == 32) depth = d;
    }
    if (b.kind == Kind::Window) return FALSE;
    if (b.locks > 0) Fault("SurfaceCreate", "a locked surface is given new pixels");
    return Allocate(b, width, height, depth, Kind::Memory, "SurfaceCreate") ? TRUE : FALSE;
}

BOOL Surface::IsValid() const {
    CountOperation();
    return body("SurfaceIsValid").hasPixels() ? TRUE : FALSE;
}

void Surface::Release() {
    CountOperation();
    Body& b = body("SurfaceRelease");
    if (b.locks > 0) Fault("SurfaceRelease", "a surface is released while it is locked");
    if (b.kind == Kind::Memory) FreePixels(b, "SurfaceRelease");
}

int Surface::Width() const {
    CountOperation();
    const Body& b = body("SurfaceWidth");
    return b.hasPixels() ? b.width : 0;
}

int Surface::Height() const {
    CountOperation();
    const Body& b = body("SurfaceHeight");
    return b.hasPixels() ? b.height : 0;
}

namespace {

// Mode 1 skips source pixels of the source's transparent colour, and operation 1 blends with what
// the destination holds; other values than 0 and 1 are refused. A rectangle clipped away entirely
// is still a success, while a missing surface or an empty size is not.
BOOL BlitBodies(const Body& from, Body& to, int dx, int dy, int sx, int sy, int width, int height, int mode,
                int operation, int parameter) {
    if (!from.hasPixels() || !to.hasPixels() || width <= 0 || height <= 0) return FALSE;
    if ((mode != 0 && mode != 1) || (operation != 0 && operation != 1)) return FALSE;
    const Span cols = Clip(sx, dx, width, from.width, to.width);
    const Span rows = Clip(sy, dy, height, from.height, to.height);
    if (cols.first >= cols.last || rows.first >= rows.last) return TRUE;

    // The source read whole before anything is written, for a surface blitted onto itself.
    const int w = static_cast<int>(cols.last - cols.first), h = static_cast<int>(rows.last - rows.first);
    std::vector<COLORREF> source(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            source[static_cast<std::size_t>(j) * w + i] =
                ReadPixel(from, static_cast<int>(sx + cols.first + i), static_cast<int>(sy + rows.first + j));
    for (int j = 0; j < h; ++j) {
        const int y = static_cast<int>(dy + rows.first + j);
        for (int i = 0; i < w; ++i) {
            const int x = static_cast<int>(dx + cols.first + i);
            const COLORREF s = source[static_cast<std::size_t>(j) * w + i];
            if (mode == 1 && s == from.transparent) continue;
            WritePixel(to, x, y, operation == 1 ? Blend(s, ReadPixel(to, x, y), parameter) : s);
        }
    }
    return TRUE;
}

}  // namespace

BOOL Surface::Blit(Surface& destination, int dx, int dy, int sx, int sy, int width, int height, int mode,
                   int operation, int parameter, DWORD /*flags*/) const {
    CountOperation();
    return BlitBodies(body("SurfaceBlit"), destination.body("SurfaceBlit (destination)"), dx, dy, sx, sy, width,
                      height, mode, operation, parameter);
}

// The destination keeps its own size: a smaller one receives the top-left part, a larger one keeps
// its remaining pixels. Mode 0 copies pixels of the transparent colour as well.
BOOL Surface::CopyTo(Surface& destination) const {
    CountOperation();
    const Body& b = body("SurfaceCopyTo");
    return BlitBodies(b, destination.body("SurfaceCopyTo (destination)"), 0, 0, 0, 0, b.width, b.height, 0, 0, 0);
}

BOOL Surface::LoadResourceBitmap(HINSTANCE module, int resource, int /*flags*/) {
    CountOperation();
    Body& b = body("SurfaceLoadBitmap");
    if (b.locks > 0) Fault("SurfaceLoadBitmap", "a locked surface is given new pixels");
    // Decoding into a local picture leaves the surface's old pixels untouched when the resource
    // cannot be loaded.
    Picture picture;
    if (!LoadBitmapResource(module, resource, picture)) return FALSE;
    return TakePicture(b, picture, "SurfaceLoadBitmap") ? TRUE : FALSE;
}

// Bresenham's algorithm, with both end points drawn. From (0,0) to (3,1) the error starts at 3 - 1
// = 2 and the pixels are (0,0), (1,0), (2,1), (3,1). Points outside the surface are stepped
// through but not written, so clipping does not change the line's slope.
BOOL Surface::Line(int x1, int y1, int x2, int y2, COLORREF colour, int /*thickness*/) {
    CountOperation();
    Body& b = body("SurfaceLine");
    if (!b.hasPixels()) return FALSE;
    int64_t x = x1, y = y1;
    const int64_t ex = x2, ey = y2;
    const int64_t ax = ex > x ? ex - x : x - ex, ay = ey > y ? ey - y : y - ey;
    const int stepX = ex > x ? 1 : -1, stepY = ey > y ? 1 : -1;
    int64_t error = ax - ay;
    for (;;) {
        if (x >= 0 && y >= 0 && x < b.width && y < b.height)
            WritePixel(b, static_cast<int>(x), static_cast<int>(y), colour & 0xFFFFFF);
        if (x == ex && y == ey) break;
        // Both tests use the error from before either step, so one pass can move diagonally.
        const int64_t twice = 2 * error;
        if (twice > -ay) {
            error -= ay;
            x += stepX;
        }
        if (twice < ax) {
            error += ax;
            y += stepY;
        }
    }
    return TRUE;
}

// Locks nest by count, and each one hands out the body's token rather than a new one.
void* Surface::Lock() {
    CountOperation();
    Body& b = body("SurfaceLock");
    if (!b.hasPixels()) return nullptr;
    ++b.locks;
    return b.token;
}

void Surface::Unlock(void* token) {
    CountOperation();
    Body& b = body("SurfaceUnlock");
    // A null token is what Lock gives for a surface without pixels, so unlocking with it does
    // nothing.
    if (!token) return;
    // The count is tested as well as the token, because a matching token alone does not show that
    // a lock is still open.
    if (token != b.token || b.locks == 0)
        Fault("SurfaceUnlock", "a surface is unlocked with a token that no lock of it gave");
    // The guard bytes are checked when the last nested lock ends, not at the inner unlocks.
    if (--b.locks == 0) CheckGuardBytes(b, "SurfaceUnlock");
}

COLORREF Surface::GetPixel(int x, int y) const {
    CountOperation();
    const Body& b = body("SurfaceGetPixel");
    // A point outside gives 0, which cannot be told from a black pixel.
    if (!b.hasPixels() || x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
    return ReadPixel(b, x, y);
}

void Surface::SetPixel(int x, int y, COLORREF colour) {
    CountOperation();
    Body& b = body("SurfaceSetPixel");
    if (!b.hasPixels() || x < 0 || y < 0 || x >= b.width || y >= b.height) return;
    WritePixel(b, x, y, colour & 0xFFFFFF);
}
