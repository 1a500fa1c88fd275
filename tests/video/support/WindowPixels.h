// What the screen shows of a window, for the tests that read a player's picture back: a pixel of a
// window's client area, colours compared within a tolerance (the picture is scaled and converted on
// its way), and the apartment those tests' objects need.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace videohost {

struct ComApartment {
    ComApartment() { EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

inline bool Near(COLORREF seen, COLORREF wanted, int tolerance = 60) {
    return std::abs(GetRValue(seen) - GetRValue(wanted)) <= tolerance &&
           std::abs(GetGValue(seen) - GetGValue(wanted)) <= tolerance &&
           std::abs(GetBValue(seen) - GetBValue(wanted)) <= tolerance;
}

inline std::string Hex(COLORREF c) {
    char text[16];
    wsprintfA(text, "%06x", static_cast<unsigned>(c));
    return text;
}

// A window's pixel at a client point, as the screen shows it.
inline COLORREF PixelAt(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

}  // namespace videohost
