/*
 * Turns Windows bitmaps into pixel pictures, gives them to surfaces, and keeps a bank of them in
 * one shared map. Both loaders pass the handle from LoadImageA to one converter, which yields
 * 32-bit words and a transparent colour; TakePicture then writes such a picture into a surface's
 * body. The bank is keyed by application and image number together, so two applications can use
 * the same image number without disturbing each other.
 */
#include "Pictures.h"

#include <map>
#include <utility>

namespace othersurface {

namespace {

// Owns the handle from here on: unless null, it is deleted on success and failure alike. On
// failure out.words may already be resized while width and height keep their old values, so use
// out only after true.
bool FromBitmapHandle(HBITMAP bitmap, Picture& out) {
    if (!bitmap) return false;
    BITMAP info{};
    bool ok = GetObjectA(bitmap, sizeof(info), &info) == sizeof(info);
    const int width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    ok = ok && width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
    if (ok) {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = width;
        header.bmiHeader.biHeight = -height;  // top row first
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        out.words.assign(static_cast<std::size_t>(width) * height, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        ok = dc && GetDIBits(dc, bitmap, 0, height, out.words.data(), &header, DIB_RGB_COLORS) == height;
        if (dc) DeleteDC(dc);
    }
    DeleteObject(bitmap);
    if (!ok) return false;
    // A 32-bit BI_RGB pixel has no defined high byte, so it is cleared to keep the words in the
    // form 0x00RRGGBB.
    for (uint32_t& w : out.words) w &= 0x00FFFFFF;
    out.width = width;
    out.height = height;
    out.transparent = WordToColour(out.words[0]);
    return true;
}

std::map<std::pair<uint32_t, uint32_t>, Picture>& Bank() {
    static std::map<std::pair<uint32_t, uint32_t>, Picture> bank;
    return bank;
}

}  // namespace

bool LoadBitmapResource(HINSTANCE module, int resource, Picture& out) {
    return FromBitmapHandle(static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(resource), IMAGE_BITMAP,
                                                            0, 0, LR_CREATEDIBSECTION)),
                            out);
}

bool LoadBitmapFile(const char* path, Picture& out) {
    if (!path) return false;
    return FromBitmapHandle(static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                                                            LR_LOADFROMFILE | LR_CREATEDIBSECTION)),
                            out);
}

bool TakePicture(Body& body, const Picture& picture, const char* operation) {
    if (body.kind == Kind::Window) return false;  // a window's pixels keep the window's size
    const int depth = body.depth ? body.depth : 32;
    if (!Allocate(body, picture.width, picture.height, depth, Kind::Memory, operation)) return false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            WritePixel(body, x, y, WordToColour(picture.words[static_cast<std::size_t>(y) * picture.width + x]));
    body.transparent = picture.transparent & 0xFFFFFF;
    return true;
}

// The pointer leads into the map's own node: adding other images leaves it valid, adding the same
// key again changes the picture behind it, and removing the entry ends it.
const Picture* FindBankPicture(uint32_t applicationId, uint32_t image) {
    auto it = Bank().find({applicationId, image});
    return it == Bank().end() ? nullptr : &it->second;
}

bool AddBankPicture(uint32_t applicationId, uint32_t image, Picture picture) {
    if (image == 0) return false;
    Bank()[{applicationId, image}] = std::move(picture);
    return true;
}

bool RemoveBankPicture(uint32_t applicationId, uint32_t image) {
    return Bank().erase({applicationId, image}) != 0;
}

void ClearBank(uint32_t applicationId) {
    for (auto it = Bank().begin(); it != Bank().end();) {
        // An erased iterator cannot be advanced, so the walk goes on from the one erase returns.
        it = it->first.first == applicationId ? Bank().erase(it) : std::next(it);
    }
}

int BankCount(uint32_t applicationId) {
    int n = 0;
    for (const auto& entry : Bank()) n += entry.first.first == applicationId;
    return n;
}

}  // namespace othersurface
