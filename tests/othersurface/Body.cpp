#include "Body.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace othersurface {

namespace {

constexpr std::size_t GUARD_BYTES = 64;
constexpr uint8_t GUARD_BYTE = 0xA7;

// Rows end on 16 bytes and then 16 more: never width x bytes per pixel.
int RowPitch(int width, int bytesPerPixel) { return ((width * bytesPerPixel + 15) & ~15) + 16; }

uint8_t* RowAt(const Body& body, int y) {
    return body.block + GUARD_BYTES + static_cast<std::size_t>(y) * body.pitch;
}

}  // namespace

void Fault(const char* operation, const char* what) {
    std::fprintf(stderr, "\nother surface library: %s: %s\n", operation, what);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), OTHER_SURFACE_FAULT);
    std::abort();
}

bool Allocate(Body& body, int width, int height, int depth, Kind kind, const char* operation) {
    FreePixels(body, operation);
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
    const int bytesPerPixel = NormalDepth(depth) / 8;
    const int pitch = RowPitch(width, bytesPerPixel);
    const std::size_t bytes = static_cast<std::size_t>(pitch) * height + 2 * GUARD_BYTES;
    auto* block = static_cast<uint8_t*>(std::malloc(bytes));
    if (!block) return false;
    std::memset(block, GUARD_BYTE, bytes);
    body.block = block;
    body.blockBytes = bytes;
    body.kind = kind;
    body.width = width;
    body.height = height;
    body.depth = NormalDepth(depth);
    body.pitch = pitch;
    body.transparent = NEW_SURFACE_TRANSPARENT;
    body.locks = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) WritePixel(body, x, y, RGB(0, 0, 0));
    return true;
}

void FreePixels(Body& body, const char* operation) {
    if (body.block) {
        CheckGuardBytes(body, operation);
        std::free(body.block);
    }
    body.block = nullptr;
    body.blockBytes = 0;
    body.kind = Kind::Empty;
    body.width = body.height = body.depth = body.pitch = 0;
    body.transparent = NEW_SURFACE_TRANSPARENT;
    body.locks = 0;
}

void CheckGuardBytes(const Body& body, const char* operation) {
    if (!body.block) return;
    const auto changed = [](const uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != GUARD_BYTE) return true;
        return false;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(body.width) * body.bytesPerPixel();
    bool bad = changed(body.block, GUARD_BYTES) ||
               changed(body.block + body.blockBytes - GUARD_BYTES, GUARD_BYTES);
    for (int y = 0; y < body.height && !bad; ++y)
        bad = changed(RowAt(body, y) + rowBytes, body.pitch - rowBytes);
    if (bad) Fault(operation, "bytes outside the pixels of a surface were written");
}

COLORREF ReadPixel(const Body& body, int x, int y) {
    const uint8_t* p = RowAt(body, y) + static_cast<std::size_t>(x) * body.bytesPerPixel();
    return RGB(p[0], p[1], p[2]);
}

void WritePixel(Body& body, int x, int y, COLORREF colour) {
    uint8_t* p = RowAt(body, y) + static_cast<std::size_t>(x) * body.bytesPerPixel();
    p[0] = GetRValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetBValue(colour);
    if (body.depth == 32) p[3] = 0xFF;
}

}  // namespace othersurface
