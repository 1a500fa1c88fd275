// The stand-in host's side of MMFS2.dll: what a host does with the surface library that an extension
// object never does (register its windows, show them, fill its image bank, make standalone surfaces).
// Exported by name; plain C calls (cdecl). The runner (runner/surfaces) and the tests use it.
//
// Pixel words: 0x00RRGGBB in a uint32_t (B, G, R, 0 in memory), rows top first, no padding.
// Window identifiers are never 0; 0 means failure.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Surface.h"

#if defined(MMFS2_BUILD)
#define MMFS2_HOST_API
#else
#define MMFS2_HOST_API __declspec(dllimport)
#endif

extern "C" {

// ---- Window surfaces -----------------------------------------------------------------------------

// Gives the window a surface of width x height pixels of depth 32 or 24, cleared to black. window may
// be null (an off-screen window surface, for tests). Answers the identifier WindowSurface takes.
MMFS2_HOST_API uint32_t Mmfs2RegisterWindow(HWND window, int width, int height, int depth);
MMFS2_HOST_API BOOL Mmfs2UnregisterWindow(uint32_t windowId);
// The surface of a registered window (the same pointer WindowSurface answers), or null.
MMFS2_HOST_API Surface* Mmfs2WindowSurface(uint32_t windowId);
// Draws the zones marked since the last present (everything when all is TRUE) into the window through
// hdc, or through the window's own device context when hdc is null, and forgets the zones. Answers
// the number of rectangles drawn; -1 for an unknown window.
MMFS2_HOST_API int Mmfs2PresentWindow(uint32_t windowId, HDC hdc, BOOL all);
// Copies the marked zones (up to capacity) into zones and forgets them; answers how many there were.
MMFS2_HOST_API int Mmfs2TakeWindowZones(uint32_t windowId, RECT* zones, int capacity);

// ---- Any surface ---------------------------------------------------------------------------------

// A standalone memory surface (the overlay object's, tests'); free it with Mmfs2DeleteSurface.
MMFS2_HOST_API Surface* Mmfs2NewSurface(int width, int height, int depth);
MMFS2_HOST_API void Mmfs2DeleteSurface(Surface* surface);
// rect null: the whole surface. Clipped to the surface.
MMFS2_HOST_API BOOL Mmfs2FillSurface(Surface* surface, const RECT* rect, COLORREF colour);
// Writes width x height pixel words at (x, y), clipped to the surface.
MMFS2_HOST_API BOOL Mmfs2WriteSurfacePixels(Surface* surface, int x, int y, int width, int height,
                                            const uint32_t* words);
// Reads the whole surface into words (Width() * Height() entries); FALSE when capacity is short.
MMFS2_HOST_API BOOL Mmfs2ReadSurfacePixels(const Surface* surface, uint32_t* words, int capacity);
MMFS2_HOST_API void Mmfs2SetTransparentColour(Surface* surface, COLORREF colour);

// ---- Image bank ----------------------------------------------------------------------------------

// Adds (or replaces) picture `image` of an application from pixel words. image 0 is refused.
MMFS2_HOST_API BOOL Mmfs2BankAddPixels(uint32_t applicationId, uint32_t image, int width, int height,
                                       const uint32_t* words, COLORREF transparent);
// The same from a .bmp file (uncompressed 1 to 32 bits); its transparent colour is palette entry 0
// or the top-left pixel.
MMFS2_HOST_API BOOL Mmfs2BankAddBitmapFile(uint32_t applicationId, uint32_t image, const char* path);
MMFS2_HOST_API BOOL Mmfs2BankRemove(uint32_t applicationId, uint32_t image);
MMFS2_HOST_API void Mmfs2BankClear(uint32_t applicationId);
MMFS2_HOST_API int Mmfs2BankCount(uint32_t applicationId);

// ---- Pixel loops ---------------------------------------------------------------------------------

// The row loops in use: "avx2" (the default where the processor has it), "sse2" (the default
// elsewhere) or "reference". Select answers FALSE for other names and for "avx2" without AVX2.
MMFS2_HOST_API const char* Mmfs2KernelName(void);
MMFS2_HOST_API BOOL Mmfs2SelectKernels(const char* name);

}  // extern "C"
