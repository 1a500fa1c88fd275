// The host's side of the library (SurfaceHost.h).
#include "SurfaceHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BankPictures.h"
#include "SurfaceState.h"
#include "SurfaceView.h"
#include "WindowRegistry.h"
#include "core/BmpDecode.h"
#include "core/PixelBlit.h"

using namespace mmfs2;

namespace {

void DrawRect(HDC hdc, const Surface& surface, const RECT& r) {
    const SurfaceState& s = StateOf(surface);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = s.width;
    info.bmiHeader.biHeight = -s.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(s.depth);
    info.bmiHeader.biCompression = BI_RGB;
    // With a top-down bitmap the scan lines are counted from the top.
    SetDIBitsToDevice(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top,
                      static_cast<UINT>(r.top), static_cast<UINT>(r.bottom - r.top),
                      s.pixels + static_cast<std::size_t>(r.top) * s.pitch, &info, DIB_RGB_COLORS);
}

}  // namespace

extern "C" {

uint32_t Mmfs2RegisterWindow(HWND window, int width, int height, int depth) {
    return RegisterWindowRecord(window, width, height, depth);
}

BOOL Mmfs2UnregisterWindow(uint32_t windowId) { return UnregisterWindowRecord(windowId) ? TRUE : FALSE; }

// The surface lives inside the window's record, so the pointer ends with Mmfs2UnregisterWindow and
// must not go to Mmfs2DeleteSurface.
Surface* Mmfs2WindowSurface(uint32_t windowId) {
    WindowRecord* record = FindWindowRecord(windowId);
    return record ? &record->surface.get() : nullptr;
}

// Answers -1 for an unknown window, 0 when nothing was drawn, and otherwise the number of
// rectangles drawn.
int Mmfs2PresentWindow(uint32_t windowId, HDC hdc, BOOL all) {
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record) return -1;
    std::vector<RECT> zones;
    // The zones leave the record before anything is drawn, so the next call finds just those
    // marked after this one.
    zones.swap(record->zones);
    const Surface& surface = record->surface.get();
    // The whole surface replaces the marked zones instead of joining them, so the answer is then
    // 1.
    if (all) zones.assign(1, RECT{0, 0, surface.Width(), surface.Height()});
    if (zones.empty()) return 0;
    HDC dc = hdc;
    if (!dc && record->window) dc = GetDC(record->window);
    if (!dc) return 0;
    for (const RECT& r : zones) DrawRect(dc, surface, r);
    // Only a device context fetched here is released; one passed in stays the caller's.
    if (!hdc) ReleaseDC(record->window, dc);
    return static_cast<int>(zones.size());
}

// Answers how many zones were marked, not how many were copied, and empties the list either way.
// With 5 zones and a capacity of 3, three are copied, 5 is answered and none remain.
int Mmfs2TakeWindowZones(uint32_t windowId, RECT* zones, int capacity) {
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record) return 0;
    int n = static_cast<int>(record->zones.size());
    for (int i = 0; i < n && i < capacity && zones; ++i) zones[i] = record->zones[i];
    record->zones.clear();
    return n;
}

// A standalone surface lives in a slot of its own on the heap; the surface is the slot's first byte,
// so the pointer callers hold is the slot's.
Surface* Mmfs2NewSurface(int width, int height, int depth) {
    // With nothrow a failed allocation comes back as null instead of throwing through the C
    // interface.
    auto* slot = new (std::nothrow) SurfaceSlot;
    if (!slot) return nullptr;
    Surface& surface = slot->Init();
    Surface* prototype = nullptr;
    // NormalDepth turns every depth but 24 into 32, so DepthPrototype gets one of the two depths
    // it accepts. The prototype lends its depth to Create and nothing else.
    if (!DepthPrototype(&prototype, NormalDepth(depth), 0, 0) || !surface.Create(width, height, prototype)) {
        slot->Done();
        delete slot;
        return nullptr;
    }
    return &surface;
}

void Mmfs2DeleteSurface(Surface* surface) {
    if (!surface) return;
    // The cast holds just for pointers made by Mmfs2NewSurface. A surface inside a window record
    // or in a caller's own slot was not allocated here.
    auto* slot = reinterpret_cast<SurfaceSlot*>(surface);
    slot->Done();
    delete slot;
}

BOOL Mmfs2FillSurface(Surface* surface, const RECT* rect, COLORREF colour) {
    if (!surface || !surface->IsValid()) return FALSE;
    RECT r = rect ? *rect : RECT{0, 0, surface->Width(), surface->Height()};
    // FillRect takes a corner and a size, not two corners: the rectangle 10, 20, 30, 50 becomes 20
    // by 30 at 10, 20. The mask drops the top byte of the COLORREF.
    FillRect(ViewOf(*surface), r.left, r.top, r.right - r.left, r.bottom - r.top, colour & 0xFFFFFF);
    return TRUE;
}

BOOL Mmfs2WriteSurfacePixels(Surface* surface, int x, int y, int width, int height,
                             const uint32_t* words) {
    if (!surface || !surface->IsValid() || !words || width < 0 || height < 0) return FALSE;
    PixelView view = ViewOf(*surface);
    // The part of the rectangle on the surface, in 64 bits: x + width may pass the int range. The
    // host writes a whole frame this way every turn, so rows go without a test per pixel, and a
    // 32-bit row is the words themselves, their top byte cleared.
    const int64_t col0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    // With x = -5, a width of 20 and a surface 10 wide, col0 is 5 and col1 is min(20, 15) = 15, so
    // source columns 5 to 14 land on 0 to 9. With no overlap col1 is not above col0 and the loops
    // do nothing.
    const int64_t col1 = std::min<int64_t>(width, static_cast<int64_t>(view.width) - x);
    const int64_t row0 = std::max<int64_t>(0, -static_cast<int64_t>(y));
    const int64_t row1 = std::min<int64_t>(height, static_cast<int64_t>(view.height) - y);
    for (int64_t row = row0; row < row1; ++row) {
        // The source steps by its full width, even when only part of each row is written.
        const uint32_t* from = words + static_cast<std::size_t>(row) * width;
        uint8_t* to = view.row(static_cast<int>(y + row));
        if (view.bytesPerPixel == 4) {
            for (int64_t col = col0; col < col1; ++col) {
                const uint32_t pixel = from[col] & 0x00FFFFFF;
                std::memcpy(to + (x + col) * 4, &pixel, 4);
            }
        } else {
            for (int64_t col = col0; col < col1; ++col) {
                uint8_t* p = to + (x + col) * 3;
                // A 24-bit pixel is stored low byte first: the word 0x00112233 becomes the bytes
                // 33, 22, 11.
                p[0] = static_cast<uint8_t>(from[col]);
                p[1] = static_cast<uint8_t>(from[col] >> 8);
                p[2] = static_cast<uint8_t>(from[col] >> 16);
            }
        }
    }
    return TRUE;
}

BOOL Mmfs2ReadSurfacePixels(const Surface* surface, uint32_t* words, int capacity) {
    if (!surface || !surface->IsValid() || !words) return FALSE;
    PixelView view = ViewOf(*surface);
    // The capacity counts words, not bytes, and a buffer that is too small gets nothing at all.
    // The product fits an int, as surfaces are made at most 16384 each way.
    if (capacity < view.width * view.height) return FALSE;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            words[static_cast<std::size_t>(y) * view.width + x] = ColourToWord(ReadColour(view, x, y));
    return TRUE;
}

void Mmfs2SetTransparentColour(Surface* surface, COLORREF colour) {
    // Making new pixels for a surface resets this colour to 0, so it has to be set after the
    // surface has its picture.
    if (surface) StateOf(*surface).transparent = colour & 0xFFFFFF;
}

BOOL Mmfs2BankAddPixels(uint32_t applicationId, uint32_t image, int width, int height,
                        const uint32_t* words, COLORREF transparent) {
    if (!words || width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
    BankPicture picture;
    picture.width = width;
    picture.height = height;
    // The words are copied, so the caller's buffer may go after the call; it must hold width times
    // height words.
    picture.words.assign(words, words + static_cast<std::size_t>(width) * height);
    for (uint32_t& w : picture.words) w &= 0xFFFFFF;
    picture.transparent = transparent & 0xFFFFFF;
    return AddBankPicture(applicationId, image, std::move(picture)) ? TRUE : FALSE;
}

BOOL Mmfs2BankAddBitmapFile(uint32_t applicationId, uint32_t image, const char* path) {
    if (!path) return FALSE;
    FILE* file = std::fopen(path, "rb");
    if (!file) return FALSE;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t n;
    // Reading stops once 64 MB are held, so a larger file reaches the decoder cut short.
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0 && bytes.size() < (64u << 20))
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
    DecodedBitmap bitmap;
    if (!DecodeBmpFile(bytes.data(), bytes.size(), bitmap, nullptr)) return FALSE;
    BankPicture picture;
    picture.width = bitmap.width;
    picture.height = bitmap.height;
    // The decoder's words are moved, not copied, since the decoded bitmap is not needed
    // afterwards.
    picture.words = std::move(bitmap.words);
    picture.transparent = bitmap.transparent;
    return AddBankPicture(applicationId, image, std::move(picture)) ? TRUE : FALSE;
}

BOOL Mmfs2BankRemove(uint32_t applicationId, uint32_t image) {
    return RemoveBankPicture(applicationId, image) ? TRUE : FALSE;
}

void Mmfs2BankClear(uint32_t applicationId) { ClearBank(applicationId); }

int Mmfs2BankCount(uint32_t applicationId) { return BankCount(applicationId); }

const char* Mmfs2KernelName(void) { return ActiveKernels().name; }

BOOL Mmfs2SelectKernels(const char* name) { return SelectKernels(name) ? TRUE : FALSE; }

}  // extern "C"
