// The shown frame scaled to the size it was last drawn at, kept in a memory bitmap: a window
// repainted between two frames (a host redraws its frame window every turn) is then one copy of the
// window's pixels, not the frame scaled again. Used on the host's thread only.
#pragma once

#include <windows.h>

class ScaledFrame {
public:
    ScaledFrame() = default;
    ~ScaledFrame();
    ScaledFrame(const ScaledFrame&) = delete;
    ScaledFrame& operator=(const ScaledFrame&) = delete;

    // Whether it holds the frame of this serial at width x height.
    bool Holds(unsigned serial, int width, int height) const {
        return valid_ && serial == serial_ && width == width_ && height == height_;
    }
    // Scales a top-down BGRA picture into it; false when no bitmap of that size can be had.
    bool Scale(unsigned serial, const BITMAPINFO& info, const void* pixels, int width, int height);
    // Copies what it holds to dc at (x, y); false when the copy fails.
    bool CopyTo(HDC dc, int x, int y) const;

private:
    bool MakeRoom(int width, int height);
    void Free();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned serial_ = 0;
    bool valid_ = false;
};
