// The Surface class and the free functions that extension objects import by ordinal.
#include "Surface.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "BankPictures.h"
#include "PixelStore.h"
#include "SurfaceState.h"
#include "SurfaceView.h"
#include "WindowRegistry.h"
#include "core/BmpDecode.h"
#include "core/PixelBlit.h"

using namespace mmfs2;

namespace {

// Fills a memory surface of the given size; the old pixels go first. False leaves it empty.
bool AllocatePixels(Surface& surface, int width, int height, int depth) {
    surface.Release();
    // The limit also bounds the byte count: 16384 rows of 16384 pixels at 4 bytes are 1 GiB, which
    // still fits a 32-bit size_t.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    int bytesPerPixel = NormalDepth(depth) / 8;
    int pitch = RowPitch(width, bytesPerPixel);
    // The memory comes zeroed, so a new surface is black. Release works out the same byte count
    // from pitch and height.
    uint8_t* pixels = TakePixels(static_cast<std::size_t>(pitch) * height);
    if (!pixels) return false;
    SurfaceState& s = StateOf(surface);
    s.pixels = pixels;
    s.width = width;
    s.height = height;
    s.pitch = pitch;
    s.depth = bytesPerPixel * 8;
    s.transparent = 0;
    s.kind = SURFACE_KIND_MEMORY;
    s.lockCount = 0;
    return true;
}

// Copies just the part that both the picture and the surface have; the source index uses the
// picture's full width.
void WriteWords(Surface& s, const uint32_t* words, int width, int height) {
    PixelView view = ViewOf(s);
    for (int y = 0; y < height && y < view.height; ++y)
        for (int x = 0; x < width && x < view.width; ++x)
            WriteColour(view, x, y, WordToColour(words[static_cast<std::size_t>(y) * width + x]));
}

// Takes a picture's pixels at its own size, keeping the surface's depth when it has one.
bool TakePicture(Surface& s, int width, int height, const uint32_t* words, COLORREF transparent) {
    // The depth is read first because releasing the old pixels sets it to 0. A 24-bit surface thus
    // stays 24-bit, and one with no depth becomes 32-bit.
    int depth = StateOf(s).depth ? StateOf(s).depth : 32;
    if (!AllocatePixels(s, width, height, depth)) return false;
    WriteWords(s, words, width, height);
    // This comes after AllocatePixels, which resets the transparent colour to 0.
    StateOf(s).transparent = transparent & 0xFFFFFF;
    return true;
}

// Depth 32 and depth 24; made at first use, never destroyed (callers keep the pointers).
Surface& SharedPrototype(int depth) {
    static SurfaceSlot slots[2];
    static bool made[2];
    const int i = depth == 32 ? 0 : 1;
    if (!made[i]) {
        slots[i].Init();
        made[i] = true;
    }
    return slots[i].get();
}

}  // namespace

// The state is built in the object's own storage, so a Surface must sit in memory as large as a
// SurfaceSlot, not in sizeof(Surface) bytes.
Surface::Surface() { ::new (static_cast<void*>(this)) SurfaceState{}; }

Surface::~Surface() { Release(); }

int Surface::Depth() const {
    const SurfaceState& s = StateOf(*this);
    // The kind is tested, not the pixels: a prototype has no pixels but must still answer its
    // depth, which Create reads.
    return s.kind == SURFACE_KIND_EMPTY ? 0 : s.depth;
}

BOOL Surface::Create(int w, int h, const Surface* prototype) {
    // A null or empty prototype means 32 bits. The depth is read before the old pixels go, so a
    // surface can serve as its own prototype.
    int d = prototype && prototype->Depth() ? prototype->Depth() : 32;
    return AllocatePixels(*this, w, h, d) ? TRUE : FALSE;
}

BOOL Surface::IsValid() const { return ViewOf(*this).valid() ? TRUE : FALSE; }

void Surface::Release() {
    SurfaceState& s = StateOf(*this);
    // Window surfaces and prototypes hold no pixels of their own.
    if (s.kind != SURFACE_KIND_MEMORY) return;
    // GivePixels needs the byte count the memory was taken with, so this must run before pitch and
    // height are cleared.
    GivePixels(s.pixels, static_cast<std::size_t>(s.pitch) * s.height);
    s.pixels = nullptr;
    s.width = s.height = s.pitch = s.depth = 0;
    s.transparent = 0;
    s.kind = SURFACE_KIND_EMPTY;
    s.lockCount = 0;
}

int Surface::Width() const { return IsValid() ? StateOf(*this).width : 0; }
int Surface::Height() const { return IsValid() ? StateOf(*this).height : 0; }

BOOL Surface::Blit(Surface& destination, int dx, int dy, int sx, int sy, int w, int h, int mode,
                   int operation, int parameter, DWORD /*flags*/) const {
    BlitParams params;
    params.mode = mode;
    params.operation = operation;
    params.parameter = parameter;
    // The transparent colour is the source's; the destination's has no part in a blit.
    params.transparent = StateOf(*this).transparent;
    return mmfs2::Blit(ViewOf(*this), ViewOf(destination), BlitRect{dx, dy, sx, sy, w, h}, params)
               ? TRUE
               : FALSE;
}

// The destination is not resized, so it must have been created at a fitting size beforehand.
BOOL Surface::CopyTo(Surface& destination) const {
    return Blit(destination, 0, 0, 0, 0, Width(), Height(), BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
}

BOOL Surface::LoadResourceBitmap(HINSTANCE module, int resource, int /*flags*/) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource), reinterpret_cast<LPCSTR>(RT_BITMAP));
    if (!found) return FALSE;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return FALSE;
    DecodedBitmap bitmap;
    // A bitmap resource has no file header, hence DecodeDib and not DecodeBmpFile. The old pixels
    // go only after decoding succeeds, so a missing or unreadable resource leaves the surface as
    // it was.
    if (!DecodeDib(static_cast<const uint8_t*>(bytes), SizeofResource(module, found), bitmap, nullptr))
        return FALSE;
    return TakePicture(*this, bitmap.width, bitmap.height, bitmap.words.data(), bitmap.transparent);
}

BOOL Surface::Line(int x1, int y1, int x2, int y2, COLORREF colour, int /*thickness*/) {
    PixelView view = ViewOf(*this);
    if (!view.valid()) return FALSE;
    DrawLine(view, x1, y1, x2, y2, colour & 0xFFFFFF);
    return TRUE;
}

// The answer points at the live pixels, not at a copy, and serves as the token for Unlock.
void* Surface::Lock() {
    if (!IsValid()) return nullptr;
    SurfaceState& s = StateOf(*this);
    ++s.lockCount;
    return s.pixels;
}

void Surface::Unlock(void* token) {
    SurfaceState& s = StateOf(*this);
    // A token from before the pixels were replaced does not match and is ignored, and the count
    // cannot fall below 0.
    if (token && token == s.pixels && s.lockCount > 0) --s.lockCount;
}

COLORREF Surface::GetPixel(int x, int y) const {
    PixelView view = ViewOf(*this);
    // A point outside the surface reads as 0, the same value as black.
    if (!view.valid() || x < 0 || y < 0 || x >= view.width || y >= view.height) return 0;
    return ReadColour(view, x, y);
}

void Surface::SetPixel(int x, int y, COLORREF colour) {
    PixelView view = ViewOf(*this);
    if (!view.valid() || x < 0 || y < 0 || x >= view.width || y >= view.height) return;
    WriteColour(view, x, y, colour & 0xFFFFFF);
}

Surface* WindowSurface(uint32_t windowId, int /*reserved*/) {
    WindowRecord* record = FindWindowRecord(windowId);
    return record ? &record->surface.get() : nullptr;
}

BOOL DepthPrototype(Surface** prototype, int depth, int, int) {
    if (!prototype || (depth != 32 && depth != 24)) return FALSE;
    Surface& p = SharedPrototype(depth);
    p.Release();  // a caller may have given the shared prototype pixels of its own
    // Depth and kind are set after Release, which acts on memory surfaces alone and clears the
    // depth. Setting the kind first would make Release skip the pixels and lose them.
    StateOf(p).depth = depth;
    StateOf(p).kind = SURFACE_KIND_PROTOTYPE;
    *prototype = &p;
    return TRUE;
}

void MarkWindowZone(uint32_t windowId, const RECT* zone) {
    WindowRecord* record = FindWindowRecord(windowId);
    if (!record || !zone) return;
    RECT r = *zone;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    const SurfaceState& s = StateOf(record->surface.get());
    if (r.right > s.width) r.right = s.width;
    if (r.bottom > s.height) r.bottom = s.height;
    // On a surface 640 wide, a zone from -5 to 10 is cut to 0 to 10, while one from 700 to 800
    // ends up with right 640 below left 700 and is dropped. Drawing relies on stored zones lying
    // inside the surface.
    if (r.right <= r.left || r.bottom <= r.top) return;
    record->zones.push_back(r);
}

BOOL AttachBankImage(uint32_t applicationId, uint32_t image, Surface& surface, int /*flags*/) {
    const BankPicture* picture = FindBankPicture(applicationId, image);
    if (!picture) return FALSE;
    // The surface gets its own copy of the pixels, so removing the picture from the bank later
    // does not touch it.
    return TakePicture(surface, picture->width, picture->height, picture->words.data(),
                       picture->transparent);
}

BOOL BankImageInfo(uint32_t applicationId, uint32_t image, ImageInfoRecord* info) {
    const BankPicture* picture = FindBankPicture(applicationId, image);
    if (!picture || !info) return FALSE;
    // The record's fields hold 16 bits; the 16384 that Mmfs2BankAddPixels allows fits.
    info->width = static_cast<int16_t>(picture->width);
    info->height = static_cast<int16_t>(picture->height);
    return TRUE;
}
