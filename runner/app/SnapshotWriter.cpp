/*
 * Copies a window's client area into memory through GDI and saves it as a PNG in a chosen folder.
 * Write captures first, then encodes, and counts only the pictures that reached the disk. Prepare
 * has to succeed beforehand if the folder may be missing, since Write does not create it. With an
 * empty folder name both do nothing, and neither reports an error.
 */
#include "SnapshotWriter.h"

#include "AppReader.h"
#include "Picture.h"

namespace mfx::app {

bool CaptureClientArea(HWND window, ScreenPicture* picture, std::string* error) {
    RECT client{};
    if (!window || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        if (error) *error = "the frame window has no client area";
        return false;
    }
    int w = client.right, h = client.bottom;

    // The window's own device context: its pixels and its children's, even where another window
    // lies over it on the screen.
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The section's pixels can be read directly through bits. At 32 bits a pixel its rows have no
    // padding, so w * h words cover the whole picture.
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        GdiFlush();
        ok = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch drawing calls; the flush makes sure the copy has finished before the
        // pixels are read through bits.
        GdiFlush();
        // A bitmap must not be selected in a device context when it is deleted below.
        SelectObject(memory, old);
        if (ok) {
            picture->width = w;
            picture->height = h;
            const uint32_t* p = static_cast<const uint32_t*>(bits);
            picture->pixels.assign(p, p + static_cast<std::size_t>(w) * h);
            // The copy leaves nothing meaningful in the top byte, so it is cleared to keep the
            // words 0x00RRGGBB.
            for (uint32_t& word : picture->pixels) word &= 0x00FFFFFFu;
        }
    }
    if (!ok && error) *error = "cannot read the screen (error " + std::to_string(GetLastError()) + ")";
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return ok;
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty()) return true;
    // Each missing folder of the path, from the top.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        // For "C:/a/b" the parts are "C:" (skipped, being a drive), "C:/a" and "C:/a/b". Starting
        // at 1 keeps a leading slash from giving an empty part.
        if (i == dir.size() || dir[i] == '/' || dir[i] == '\\') {
            std::string part = dir.substr(0, i);
            if (part.size() == 2 && part[1] == ':') continue;
            // The result is ignored because the folder may already exist; the attribute check
            // after the loop decides.
            CreateDirectoryA(part.c_str(), nullptr);
        }
    }
    DWORD attributes = GetFileAttributesA(dir.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SnapshotWriter::Prepare(std::string* error) {
    if (dir_.empty()) return true;
    if (!MakeDirectories(dir_)) {
        if (error) *error = dir_ + ": cannot make the snapshot folder";
        return false;
    }
    return true;
}

std::string SnapshotWriter::Write(HWND window, const std::string& name, std::string* error) {
    // An empty answer with error untouched means that snapshots are off, not that one failed.
    if (dir_.empty()) return std::string();
    ScreenPicture picture;
    if (!CaptureClientArea(window, &picture, error)) return std::string();
    std::string file = name + ".png";
    std::string path = JoinPath(dir_, file);
    if (!WritePng(path, picture.width, picture.height, picture.pixels.data(), picture.width)) {
        if (error) *error = path + ": cannot write the picture";
        return std::string();
    }
    ++written_;
    return file;
}

}  // namespace mfx::app
