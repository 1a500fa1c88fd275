// The library's own block behind each surface: everything a surface is, kept out of the caller's
// storage. Pixels are R, G, B bytes (then 0xFF on 32 bits) in rows padded past their width; the
// padding and the bytes before and after the rows hold a pattern that the library checks where a
// caller's direct access ends (unlock, release, destruction).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class Surface;

namespace othersurface {

// The exit code of a process whose caller broke the library's rules.
constexpr UINT OTHER_SURFACE_FAULT = 86;

// Tells what went wrong on stderr and ends the process.
[[noreturn]] void Fault(const char* operation, const char* what);

enum class Kind { Empty, Memory, Window, Prototype };

constexpr COLORREF NEW_SURFACE_TRANSPARENT = RGB(255, 0, 255);
constexpr int MAX_SIDE = 16384;

struct Body {
    const Surface* owner = nullptr;
    Kind kind = Kind::Empty;
    int width = 0;
    int height = 0;
    int depth = 0;  // 24 or 32 once it has pixels or is a prototype
    int pitch = 0;
    uint8_t* block = nullptr;  // guard bytes, then the rows, then guard bytes
    std::size_t blockBytes = 0;
    COLORREF transparent = NEW_SURFACE_TRANSPARENT;
    int locks = 0;
    uint32_t token[4] = {};  // a lock's token is the address of this

    bool hasPixels() const { return block != nullptr && (kind == Kind::Memory || kind == Kind::Window); }
    int bytesPerPixel() const { return depth == 24 ? 3 : 4; }
};

inline int NormalDepth(int depth) { return depth == 24 ? 24 : 32; }

// New pixels of the given size and depth, black; the old ones go first. False leaves the body empty.
bool Allocate(Body& body, int width, int height, int depth, Kind kind, const char* operation);
// Frees the pixels (checking their guard bytes first); the body is empty afterwards.
void FreePixels(Body& body, const char* operation);
// Faults when any guard byte around or between the rows has changed.
void CheckGuardBytes(const Body& body, const char* operation);

// Pixels as COLORREF values (0x00BBGGRR); the caller keeps x, y inside.
COLORREF ReadPixel(const Body& body, int x, int y);
void WritePixel(Body& body, int x, int y, COLORREF colour);

inline uint32_t ColourToWord(COLORREF c) {
    return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
inline COLORREF WordToColour(uint32_t w) {
    return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
}

}  // namespace othersurface
