// The host's surface library (MMFS2.dll) as its callers see it: the operations of the Surface class
// and the free functions, each exported by ordinal only (host/MMFS2.def); the comment after each
// declaration gives its number.
//
// A Surface is opaque. Its size, its layout and its representation of a picture are the library's
// own and differ from one library to the next, so a caller never reads or writes its bytes and holds
// it only in a SurfaceSlot (SurfaceSlot.h), which is zero-filled, far larger than the object, and
// the only place that runs the constructor and the destructor.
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
    BLIT_MODE_OPAQUE = 0,       // every source pixel
    BLIT_MODE_TRANSPARENT = 1,  // the source's see-through colour (the library's choice) is skipped
};

enum SurfaceBlitOperation : int {
    BLIT_OP_COPY = 0,
    BLIT_OP_BLEND = 1,  // with parameter 64: each channel the mean of source and destination
};

constexpr int BLEND_PARAMETER_HALF = 64;

struct SurfaceSlot;

class MMFS2_API Surface {
public:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Depth() const;                                             // 487
    BOOL Create(int width, int height, const Surface* prototype);  // 372
    BOOL IsValid() const;                                          // 610
    void Release();                                                // 401
    int Width() const;                                             // 585
    int Height() const;                                            // 520

    // Puts the width x height rectangle at (sx, sy) of this surface onto destination at (dx, dy).
    BOOL Blit(Surface& destination, int dx, int dy, int sx, int sy, int width, int height, int mode,
              int operation, int parameter, DWORD flags) const;  // 343
    BOOL CopyTo(Surface& destination) const;                     // 342

    BOOL LoadResourceBitmap(HINSTANCE module, int resource, int flags);       // 616
    BOOL Line(int x1, int y1, int x2, int y2, COLORREF colour, int thickness);  // 611

    void* Lock();              // 620: a token for Unlock; direct access to the picture until then
    void Unlock(void* token);  // 762
    COLORREF GetPixel(int x, int y) const;         // 556: 0 is black; 0 outside the surface
    void SetPixel(int x, int y, COLORREF colour);  // 747

private:
    // Only a slot may make or end a surface: storage of the caller's own size would not hold it.
    friend struct SurfaceSlot;
    Surface();   // 264
    ~Surface();  // 286
};

// Free functions of the library.
MMFS2_API Surface* WindowSurface(uint32_t windowId, int reserved);                           // 34
MMFS2_API BOOL DepthPrototype(Surface** prototype, int depth, int reserved1, int reserved2);  // 172
MMFS2_API void MarkWindowZone(uint32_t windowId, const RECT* zone);                          // 50
MMFS2_API BOOL AttachBankImage(uint32_t applicationId, uint32_t image, Surface& surface,
                               int flags);                                                   // 169
MMFS2_API BOOL BankImageInfo(uint32_t applicationId, uint32_t image, ImageInfoRecord* info);  // 153
