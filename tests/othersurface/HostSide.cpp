// The host's side of the library: what the stand-in host and the tests do with it (windows, standalone
// surfaces, pixel words, the image bank), under the same names as in the library they replace.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Blend.h"
#include "Body.h"
#include "OperationCount.h"
#include "OtherSurface.h"
#include "Pictures.h"
#include "WindowRegistry.h"

using namespace othersurface;

namespace {

// The zone's rows as 32-bit BGR words, the layout the device takes.
void DrawZone(HDC dc, const Body& b, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> words(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words[static_cast<std::size_t>(y) * w + x] = ColourToWord(ReadPixel(b, r.left + x, r.top + y));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, static_cast<UINT>(h), words.data(), &info,
                      DIB_RGB_COLORS);
}

}  // namespace

extern "C" {

uint32_t Mmfs2RegisterWindow(HWND window, int width, int height, int depth) {
    return RegisterWindowRecord(window, width, height, depth);
}

BOOL Mmfs2UnregisterWindow(uint32_t windowId) { return UnregisterWindowRecord(windowId) ? TRUE : FALSE; }

Surface* Mmfs2WindowSurface(uint32_t windowId) { return WindowSurface(windowId, 0); }

int Mmfs2PresentWindow(uint32_t windowId, HDC hdc, BOOL all) {
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record) return -1;
    const Body& b = record->surface.body("Mmfs2PresentWindow");
    std::vector<RECT> zones;
    zones.swap(record->zones);
    if (all) zones.assign(1, RECT{0, 0, b.width, b.height});
    if (zones.empty()) return 0;
    HDC dc = hdc ? hdc : (record->window ? GetDC(record->window) : nullptr);
    if (!dc) return 0;
    for (const RECT& r : zones) DrawZone(dc, b, r);
    if (!hdc) ReleaseDC(record->window, dc);
    return static_cast<int>(zones.size());
}

int Mmfs2TakeWindowZones(uint32_t windowId, RECT* zones, int capacity) {
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record) return 0;
    const int n = static_cast<int>(record->zones.size());
    for (int i = 0; i < n && i < capacity && zones; ++i) zones[i] = record->zones[i];
    record->zones.clear();
    return n;
}

Surface* Mmfs2NewSurface(int width, int height, int depth) {
    auto* surface = new (std::nothrow) Surface();
    Surface* prototype = nullptr;
    if (surface && DepthPrototype(&prototype, NormalDepth(depth), 0, 0) &&
        surface->Create(width, height, prototype))
        return surface;
    delete surface;
    return nullptr;
}

void Mmfs2DeleteSurface(Surface* surface) { delete surface; }

BOOL Mmfs2FillSurface(Surface* surface, const RECT* rect, COLORREF colour) {
    if (!surface) return FALSE;
    Body& b = surface->body("Mmfs2FillSurface");
    if (!b.hasPixels()) return FALSE;
    RECT r = rect ? *rect : RECT{0, 0, b.width, b.height};
    for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, b.height); ++y)
        for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, b.width); ++x)
            WritePixel(b, x, y, colour & 0xFFFFFF);
    return TRUE;
}

BOOL Mmfs2WriteSurfacePixels(Surface* surface, int x, int y, int width, int height,
                             const uint32_t* words) {
    if (!surface || !words || width < 0 || height < 0) return FALSE;
    Body& b = surface->body("Mmfs2WriteSurfacePixels");
    if (!b.hasPixels()) return FALSE;
    for (int64_t row = 0; row < height; ++row) {
        const int64_t ty = y + row;
        if (ty < 0 || ty >= b.height) continue;
        for (int64_t col = 0; col < width; ++col) {
            const int64_t tx = x + col;
            if (tx < 0 || tx >= b.width) continue;
            WritePixel(b, static_cast<int>(tx), static_cast<int>(ty),
                       WordToColour(words[static_cast<std::size_t>(row) * width + col]));
        }
    }
    return TRUE;
}

BOOL Mmfs2ReadSurfacePixels(const Surface* surface, uint32_t* words, int capacity) {
    if (!surface || !words) return FALSE;
    const Body& b = surface->body("Mmfs2ReadSurfacePixels");
    if (!b.hasPixels() || capacity < b.width * b.height) return FALSE;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            words[static_cast<std::size_t>(y) * b.width + x] = ColourToWord(ReadPixel(b, x, y));
    return TRUE;
}

void Mmfs2SetTransparentColour(Surface* surface, COLORREF colour) {
    if (surface) surface->body("Mmfs2SetTransparentColour").transparent = colour & 0xFFFFFF;
}

BOOL Mmfs2BankAddPixels(uint32_t applicationId, uint32_t image, int width, int height,
                        const uint32_t* words, COLORREF transparent) {
    if (!words || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return FALSE;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.words.assign(words, words + static_cast<std::size_t>(width) * height);
    for (uint32_t& w : picture.words) w &= 0x00FFFFFF;
    picture.transparent = transparent & 0xFFFFFF;
    return AddBankPicture(applicationId, image, std::move(picture)) ? TRUE : FALSE;
}

BOOL Mmfs2BankAddBitmapFile(uint32_t applicationId, uint32_t image, const char* path) {
    Picture picture;
    if (!LoadBitmapFile(path, picture)) return FALSE;
    return AddBankPicture(applicationId, image, std::move(picture)) ? TRUE : FALSE;
}

BOOL Mmfs2BankRemove(uint32_t applicationId, uint32_t image) {
    return RemoveBankPicture(applicationId, image) ? TRUE : FALSE;
}

void Mmfs2BankClear(uint32_t applicationId) { ClearBank(applicationId); }

int Mmfs2BankCount(uint32_t applicationId) { return BankCount(applicationId); }

// One plain set of loops, in two roundings of the blend: "reference" rounds a half up, "half-even" to
// the even neighbour.
const char* Mmfs2KernelName(void) { return SelectedHalves() == Halves::Up ? "reference" : "half-even"; }

BOOL Mmfs2SelectKernels(const char* name) {
    if (!name) return FALSE;
    if (std::strcmp(name, "reference") == 0) {
        SelectHalves(Halves::Up);
    } else if (std::strcmp(name, "half-even") == 0) {
        SelectHalves(Halves::ToEven);
    } else {
        return FALSE;
    }
    return TRUE;
}

uint32_t OtherSurfaceOperationCount(void) { return g_operationsAsked; }

}  // extern "C"
