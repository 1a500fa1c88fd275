// A second surface library for the tests, built as another MMFS2.dll from the same exports (the
// .def of host/ and the host-side calls of mmfs2/SurfaceHost.h) and private in everything else, so
// that a caller relying on more than the operations shows it:
// - its object is 200 bytes, of which the caller's storage holds only a pointer to the library's own
//   block and a pattern made from the object's address, checked on every call: a caller that writes
//   into the object, copies or moves it, or uses one never made or already destroyed is caught;
// - pixels are R, G, B (and 0xFF) bytes in rows padded past their width, the padding checked too;
// - the 50 % blend rounds up, (s + d + 1) >> 1, or, with the pixel loops "half-even" selected,
//   halves to the even neighbour;
// - new surfaces take magenta as their transparent colour, loaded bitmaps their top-left pixel;
// - a lock's token is not the pixels' address.
// Whatever it catches is told on stderr, and the process ends with OTHER_SURFACE_FAULT.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRecords.h"

namespace othersurface {
struct Body;
}

class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Depth() const;
    BOOL Create(int width, int height, const Surface* prototype);
    BOOL IsValid() const;
    void Release();
    int Width() const;
    int Height() const;
    BOOL Blit(Surface& destination, int dx, int dy, int sx, int sy, int width, int height, int mode,
              int operation, int parameter, DWORD flags) const;
    BOOL CopyTo(Surface& destination) const;
    BOOL LoadResourceBitmap(HINSTANCE module, int resource, int flags);
    BOOL Line(int x1, int y1, int x2, int y2, COLORREF colour, int thickness);
    void* Lock();
    void Unlock(void* token);
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);

    // The library's block behind a surface, after the caller's storage has been checked.
    othersurface::Body& body(const char* operation) const;

    static constexpr int PATTERN_WORDS = 49;

private:
    othersurface::Body* body_;
    uint32_t pattern_[PATTERN_WORDS];
};

static_assert(sizeof(Surface) == 200);

Surface* WindowSurface(uint32_t windowId, int reserved);
BOOL DepthPrototype(Surface** prototype, int depth, int reserved1, int reserved2);
void MarkWindowZone(uint32_t windowId, const RECT* zone);
BOOL AttachBankImage(uint32_t applicationId, uint32_t image, Surface& surface, int flags);
BOOL BankImageInfo(uint32_t applicationId, uint32_t image, ImageInfoRecord* info);

// The host's side, by name (the same calls as mmfs2/SurfaceHost.h).
extern "C" {
uint32_t Mmfs2RegisterWindow(HWND window, int width, int height, int depth);
BOOL Mmfs2UnregisterWindow(uint32_t windowId);
Surface* Mmfs2WindowSurface(uint32_t windowId);
int Mmfs2PresentWindow(uint32_t windowId, HDC hdc, BOOL all);
int Mmfs2TakeWindowZones(uint32_t windowId, RECT* zones, int capacity);
Surface* Mmfs2NewSurface(int width, int height, int depth);
void Mmfs2DeleteSurface(Surface* surface);
BOOL Mmfs2FillSurface(Surface* surface, const RECT* rect, COLORREF colour);
BOOL Mmfs2WriteSurfacePixels(Surface* surface, int x, int y, int width, int height,
                             const uint32_t* words);
BOOL Mmfs2ReadSurfacePixels(const Surface* surface, uint32_t* words, int capacity);
void Mmfs2SetTransparentColour(Surface* surface, COLORREF colour);
BOOL Mmfs2BankAddPixels(uint32_t applicationId, uint32_t image, int width, int height,
                        const uint32_t* words, COLORREF transparent);
BOOL Mmfs2BankAddBitmapFile(uint32_t applicationId, uint32_t image, const char* path);
BOOL Mmfs2BankRemove(uint32_t applicationId, uint32_t image);
void Mmfs2BankClear(uint32_t applicationId);
int Mmfs2BankCount(uint32_t applicationId);
const char* Mmfs2KernelName(void);
BOOL Mmfs2SelectKernels(const char* name);

// This library's own: the operations asked of it so far (Blend.h, OperationCount.h).
__declspec(dllexport) uint32_t OtherSurfaceOperationCount(void);
}
