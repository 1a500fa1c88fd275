// One window's surface in MMFS2: registered while the canvas lives, drawn into by the objects
// (WindowSurface with id()), shown with Present, read back for snapshots and tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "SurfaceHost.h"

namespace mfx {

class WindowCanvas {
public:
    // window may be null: an off-screen canvas. depth 32 or 24.
    WindowCanvas(HWND window, int width, int height, int depth = 32);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    bool ok() const { return id_ != 0; }
    uint32_t id() const { return id_; }  // the window identifier of RunHeader / HostEnvironment
    Surface* surface() const { return Mmfs2WindowSurface(id_); }
    HWND window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(COLORREF colour);
    void FillRect(const RECT& rect, COLORREF colour);
    // Pixel words 0x00RRGGBB, rows top first, clipped to the canvas.
    void WritePixels(int x, int y, int width, int height, const uint32_t* words);
    std::vector<uint32_t> Pixels() const;   // width() * height() words
    COLORREF Pixel(int x, int y) const;     // as a COLORREF (0x00BBGGRR); 0 outside

    // Shows the zones marked since the last present, or everything; answers the rectangles drawn.
    int Present(bool all = false, HDC hdc = nullptr);
    // The zones marked since the last present or take, which are then forgotten.
    std::vector<RECT> TakeZones();

private:
    HWND window_;
    int width_, height_;
    uint32_t id_;
};

}  // namespace mfx
