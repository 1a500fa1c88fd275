/*
 * Keeps one copy of the latest frame, guarded by a mutex between the writing and the drawing
 * thread. SetLayout has to come before Write, which needs the size and stride to read a sample.
 * HoldNextFrame lets one more Write through and then blocks the rest until Resume.
 */
#include "mediafoundation/MfFrameStore.h"

#include <cstdlib>
#include <cstring>

// A manual-reset event: once a frame is held it stays signalled until the next HoldNextFrame
// resets it.
MfFrameStore::MfFrameStore() : held_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

MfFrameStore::~MfFrameStore() {
    if (held_event_) CloseHandle(held_event_);
}

void MfFrameStore::SetLayout(int width, int height, LONG stride) {
    std::lock_guard<std::mutex> hold(lock_);
    // A layout that can't be right clears the size, and Write then refuses samples until a good
    // one is set.
    if (width <= 0 || height <= 0 || std::labs(stride) < static_cast<LONG>(width) * 4) {
        width_ = height_ = 0;
        stride_ = 0;
        has_frame_ = false;
        return;
    }
    // With an unchanged size the last frame stays drawable, even if the stride is new.
    if (width != width_ || height != height_) {
        pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
        has_frame_ = false;
    }
    width_ = width;
    height_ = height;
    stride_ = stride;
}

void MfFrameStore::HoldNextFrame() {
    std::lock_guard<std::mutex> hold(lock_);
    ResetEvent(held_event_);
    hold_next_ = true;
    holding_ = false;
}

void MfFrameStore::Resume() {
    std::lock_guard<std::mutex> hold(lock_);
    hold_next_ = false;
    holding_ = false;
}

bool MfFrameStore::Write(const BYTE* data, DWORD size) {
    std::lock_guard<std::mutex> hold(lock_);
    if (holding_ || width_ == 0) return false;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    const size_t pitch = static_cast<size_t>(std::labs(stride_));
    // The last row may come without its padding: 4x3 pixels at a stride of 20 need 20 * 2 + 16 =
    // 56 bytes, not 60.
    if (size < pitch * (height_ - 1) + rowBytes) return false;
    for (int row = 0; row < height_; ++row) {
        // A bottom-up sample starts with the picture's last row.
        int sourceRow = stride_ < 0 ? height_ - 1 - row : row;
        std::memcpy(&pixels_[row * rowBytes], data + sourceRow * pitch, rowBytes);
    }
    has_frame_ = true;
    if (hold_next_) {
        hold_next_ = false;
        holding_ = true;
        SetEvent(held_event_);
    }
    return true;
}

bool MfFrameStore::Draw(HDC dc, const RECT& dest) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!has_frame_) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    int lines = StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                              0, 0, width_, height_, pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    if (oldMode) SetStretchBltMode(dc, oldMode);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

bool MfFrameStore::HasFrame() {
    std::lock_guard<std::mutex> hold(lock_);
    return has_frame_;
}
