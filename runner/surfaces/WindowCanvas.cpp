/*
 * Ties a window registration to the canvas's lifetime and does all its work through the identifier
 * received. Drawing and reading look the surface up again on each call, while Present and
 * TakeZones pass the identifier itself.
 */
#include "WindowCanvas.h"

namespace mfx {

WindowCanvas::WindowCanvas(HWND window, int width, int height, int depth)
    : window_(window), width_(width), height_(height),
      id_(Mmfs2RegisterWindow(window, width, height, depth)) {}

WindowCanvas::~WindowCanvas() {
    if (id_) Mmfs2UnregisterWindow(id_);
}

void WindowCanvas::Fill(COLORREF colour) { Mmfs2FillSurface(surface(), nullptr, colour); }

void WindowCanvas::FillRect(const RECT& rect, COLORREF colour) {
    Mmfs2FillSurface(surface(), &rect, colour);
}

void WindowCanvas::WritePixels(int x, int y, int width, int height, const uint32_t* words) {
    Mmfs2WriteSurfacePixels(surface(), x, y, width, height, words);
}

std::vector<uint32_t> WindowCanvas::Pixels() const {
    std::vector<uint32_t> words(static_cast<std::size_t>(width_) * height_);
    // A failed read answers an empty vector, so check the size before indexing.
    if (!Mmfs2ReadSurfacePixels(surface(), words.data(), static_cast<int>(words.size()))) words.clear();
    return words;
}

COLORREF WindowCanvas::Pixel(int x, int y) const {
    Surface* s = surface();
    return s ? s->GetPixel(x, y) : 0;
}

int WindowCanvas::Present(bool all, HDC hdc) { return Mmfs2PresentWindow(id_, hdc, all ? TRUE : FALSE); }

std::vector<RECT> WindowCanvas::TakeZones() {
    std::vector<RECT> zones(64);
    int n = Mmfs2TakeWindowZones(id_, zones.data(), static_cast<int>(zones.size()));
    // The answered count is held to the 64 entries there is room for, and a negative one becomes
    // an empty list.
    if (n > static_cast<int>(zones.size())) n = static_cast<int>(zones.size());
    zones.resize(n < 0 ? 0 : n);
    return zones;
}

}  // namespace mfx
