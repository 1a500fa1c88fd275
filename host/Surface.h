// The host's surface library (MMFS2.dll) as its callers see it. Every function is exported by ordinal
// only (host/MMFS2.def); the comment after each declaration gives its number. A Surface lives in the
// caller's storage: its size and field layout are part of this interface.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRecords.h"

#if defined(MMFS2_BUILD)
#define MMFS2_API
#else
#define MMFS2_API __declspec(dllimport)
#endif

enum SurfaceBlitMode : int {
    BLIT_MODE_OPAQUE = 0,       // every pixel
    BLIT_MODE_TRANSPARENT = 1,  // the source's transparent colour is skipped
};

enum SurfaceBlitOperation : int {
    BLIT_OP_COPY = 0,
    BLIT_OP_BLEND = 1,  // with parameter 64: each channel the mean of source and destination
};

constexpr int BLEND_PARAMETER_HALF = 64;

enum SurfaceKind : uint32_t {
    SURFACE_KIND_EMPTY = 0,
    SURFACE_KIND_MEMORY = 1,     // pixels owned by the surface
    SURFACE_KIND_WINDOW = 2,     // pixels owned by a registered window (see WindowSurface)
    SURFACE_KIND_PROTOTYPE = 3,  // no pixels: only a depth to create others from
};

class MMFS2_API Surface {
public:
    Surface();   // 264
    ~Surface();  // 286
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Depth() const;                                          // 487
    BOOL Create(int width, int height, const Surface* prototype);  // 372
    BOOL IsValid() const;                                       // 610
    void Release();                                             // 401
    int Width() const;                                          // 585
    int Height() const;                                         // 520

    // Puts the width x height rectangle at (sx, sy) of this surface onto destination at (dx, dy).
    BOOL Blit(Surface& destination, int dx, int dy, int sx, int sy, int width, int height, int mode,
              int operation, int parameter, DWORD flags) const;  // 343
    BOOL CopyTo(Surface& destination) const;                     // 342

    BOOL LoadResourceBitmap(HINSTANCE module, int resource, int flags);  // 616
    BOOL Line(int x1, int y1, int x2, int y2, COLORREF colour, int thickness);  // 611

    void* Lock();               // 620: a token for Unlock; pixels stay put until then
    void Unlock(void* token);   // 762
    COLORREF GetPixel(int x, int y) const;          // 556: 0 is black; 0 outside the surface
    void SetPixel(int x, int y, COLORREF colour);   // 747

    // Layout (fixed: callers hold surfaces in their own records).
    uint8_t* pixels;        // top row first; 32-bit surfaces hold BGRA words
    int32_t width;
    int32_t height;
    int32_t pitch;          // bytes from one row to the next
    int32_t depth;          // bits per pixel: 32 or 24
    COLORREF transparent;   // colour skipped by mode 1, as a COLORREF
    uint32_t kind;          // SurfaceKind
    int32_t lockCount;
    void* owner;            // the window record of a window surface
    uint32_t reserved[3];
};

static_assert(sizeof(Surface) == 48);

// Free functions of the library.
MMFS2_API Surface* WindowSurface(uint32_t windowId, int reserved);                     // 34
MMFS2_API BOOL DepthPrototype(Surface** prototype, int depth, int reserved1, int reserved2);  // 172
MMFS2_API void MarkWindowZone(uint32_t windowId, const RECT* zone);                  // 50
MMFS2_API BOOL AttachBankImage(uint32_t applicationId, uint32_t image, Surface& surface,
                               int flags);                                           // 169
MMFS2_API BOOL BankImageInfo(uint32_t applicationId, uint32_t image, ImageInfoRecord* info);  // 153
