#include "FrameCompositor.h"

#include <cmath>

#include "OverlayObject.h"
#include "SurfaceHost.h"

namespace mfx::app {

namespace {

COLORREF ToColorref(ColourValue colour) { return static_cast<COLORREF>(colour & 0xFFFFFF); }

int64_t Wrap(int64_t value, int64_t size) {
    int64_t m = value % size;
    return m < 0 ? m + size : m;
}

void FillSpan(Surface* surface, int x0, int x1, int y, COLORREF colour) {
    if (x1 <= x0) return;
    RECT r{x0, y, x1, y + 1};
    Mmfs2FillSurface(surface, &r, colour);
}

}  // namespace

std::vector<uint32_t> PixelWords(const Picture& picture) {
    std::vector<uint32_t> words(picture.pixels.size());
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = picture.pixels[i] & 0x00FFFFFFu;
    return words;
}

bool FrameCompositor::Load(const Application& app, std::string* error) {
    background_ = app.background;
    if (background_.picture.empty()) return true;
    std::string problem;
    if (!LoadPicture(background_.picture, &picture_, &problem)) {
        if (error) *error = background_.picture + ": " + problem;
        return false;
    }
    return true;
}

void FrameCompositor::DrawBackground(WindowCanvas& canvas, int64_t turn) {
    if (background_.picture.empty() || picture_.width <= 0 || picture_.height <= 0) {
        canvas.Fill(ToColorref(background_.colour));
        return;
    }
    int w = canvas.width(), h = canvas.height();
    rows_.resize(static_cast<std::size_t>(w) * h);
    // The picture moves by the scroll step every turn: the frame shows it from that offset, tiled.
    int64_t ox = Wrap(turn * background_.scrollX, picture_.width);
    int64_t oy = Wrap(turn * background_.scrollY, picture_.height);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = &picture_.pixels[static_cast<std::size_t>(Wrap(y + oy, picture_.height)) * picture_.width];
        uint32_t* out = &rows_[static_cast<std::size_t>(y) * w];
        int64_t sx = Wrap(ox, picture_.width);
        for (int x = 0; x < w; ++x) {
            out[x] = src[sx] & 0x00FFFFFFu;
            if (++sx == picture_.width) sx = 0;
        }
    }
    canvas.WritePixels(0, 0, w, h, rows_.data());
}

bool FrameCompositor::FillOverlay(const Object& object, OverlayObject& overlay, std::string* error) {
    Surface* surface = overlay.surface();
    if (!surface) {
        if (error) *error = "the overlay has no surface";
        return false;
    }
    if (!object.picture.empty()) {
        Picture picture;
        std::string problem;
        if (!LoadPicture(object.picture, &picture, &problem)) {
            if (error) *error = object.picture + ": " + problem;
            return false;
        }
        std::vector<uint32_t> words = PixelWords(picture);
        return Mmfs2WriteSurfacePixels(surface, 0, 0, picture.width, picture.height, words.data()) != FALSE;
    }
    Mmfs2FillSurface(surface, nullptr, ToColorref(object.fill));
    for (const Shape& s : object.shapes) {
        COLORREF colour = ToColorref(s.colour);
        if (s.kind == Shape::Kind::Rectangle) {
            RECT r{s.x, s.y, s.x + s.width, s.y + s.height};
            Mmfs2FillSurface(surface, &r, colour);
            continue;
        }
        // An ellipse filled row by row: the span of each row's centre line inside the ellipse.
        double a = s.width / 2.0, b = s.height / 2.0;
        double cx = s.x + a, cy = s.y + b;
        for (int y = s.y; y < s.y + s.height; ++y) {
            double dy = (y + 0.5 - cy) / b;
            double q = 1.0 - dy * dy;
            if (q <= 0) continue;
            double half = a * std::sqrt(q);
            FillSpan(surface, static_cast<int>(std::lround(cx - half)), static_cast<int>(std::lround(cx + half)), y,
                     colour);
        }
    }
    return true;
}

}  // namespace mfx::app
