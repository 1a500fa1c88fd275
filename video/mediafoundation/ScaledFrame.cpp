/*
 * Keeps a memory DC with a 32-bit bitmap selected into it. Scale stretches a frame into the bitmap
 * and notes its serial, and CopyTo blits it out while valid_ is set; the bitmap is made anew only
 * when the size changes.
 */
#include "mediafoundation/ScaledFrame.h"

ScaledFrame::~ScaledFrame() { Free(); }

void ScaledFrame::Free() {
    if (dc_) {
        // GDI does not delete a bitmap that is still selected into a DC, so the original object
        // goes back in first.
        SelectObject(dc_, original_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    original_ = nullptr;
    width_ = height_ = 0;
    valid_ = false;
}

bool ScaledFrame::MakeRoom(int width, int height) {
    if (dc_ && width == width_ && height == height_) return true;
    Free();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap_) {
        Free();
        return false;
    }
    original_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return true;
}

bool ScaledFrame::Scale(unsigned serial, const BITMAPINFO& info, const void* pixels, int width, int height) {
    // Cleared first, so that a failed attempt, which may have replaced or partly overwritten the
    // bitmap, is not taken for the earlier frame.
    valid_ = false;
    if (width <= 0 || height <= 0 || !MakeRoom(width, height)) return false;
    SetStretchBltMode(dc_, COLORONCOLOR);
    // A top-down picture has a negative biHeight; negated, it is the count of source rows.
    const int lines = StretchDIBits(dc_, 0, 0, width, height, 0, 0, info.bmiHeader.biWidth,
                                    -info.bmiHeader.biHeight, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
    if (lines == 0 || lines == static_cast<int>(GDI_ERROR)) return false;
    serial_ = serial;
    valid_ = true;
    return true;
}

bool ScaledFrame::CopyTo(HDC dc, int x, int y) const {
    return valid_ && BitBlt(dc, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}
