/*
 * Paints the background and fills the overlay surfaces. Load reads the background picture and must
 * run before DrawBackground, which asks TilesFor for a surface holding whole copies of the picture
 * and blits it over the canvas at the turn's scroll offset. That tile surface is kept between
 * turns and belongs to one canvas size and depth. Where there is no picture or no tile surface can
 * be made, the background colour fills the canvas. FillOverlay is independent of this state.
 */
#include "FrameCompositor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <utility>

#include "OverlayObject.h"
#include "SurfaceHost.h"

namespace mfx::app {

namespace {

// Only the top byte is dropped; the other three keep their order, so 0xFF102030 becomes
// 0x00102030.
COLORREF ToColorref(ColourValue colour) { return static_cast<COLORREF>(colour & 0xFFFFFF); }

// The remainder in C++ takes the sign of the dividend, so a negative one is moved up into 0 to
// size - 1: -30 with size 100 gives 70. The size must be positive.
int64_t Wrap(int64_t value, int64_t size) {
    int64_t m = value % size;
    return m < 0 ? m + size : m;
}

// An empty span draws nothing; the ends of a narrow ellipse row can round to the same column.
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
    // The tiles and the canvas they were made for are forgotten together, or a canvas of the same
    // size would go on showing the former picture.
    tiles_.reset();
    tilesCanvas_ = {};
    if (background_.picture.empty()) return true;
    std::string problem;
    if (!LoadPicture(background_.picture, &picture_, &problem)) {
        if (error) *error = background_.picture + ": " + problem;
        return false;
    }
    return true;
}

void FrameCompositor::SurfaceDeleter::operator()(Surface* surface) const { Mmfs2DeleteSurface(surface); }

Surface* FrameCompositor::TilesFor(const Surface& canvas) {
    const int canvasWidth = canvas.Width(), canvasHeight = canvas.Height(), canvasDepth = canvas.Depth();
    if (tilesCanvas_ == TilesCanvas{canvasWidth, canvasHeight, canvasDepth}) return tiles_.get();
    tiles_.reset();
    // Noted before anything is built, so a failure is remembered too: the same canvas then gets
    // null at once instead of a new attempt every turn. The surface returned stays owned by tiles_
    // and ends with the next rebuild or Load.
    tilesCanvas_ = {canvasWidth, canvasHeight, canvasDepth};
    const int64_t pw = picture_.width, ph = picture_.height;
    const int64_t canvasPixels = static_cast<int64_t>(canvasWidth) * canvasHeight;
    // Whole pictures across and down, so that the tiles repeat with the picture. Best, enough to
    // hold the canvas from any offset: one blit a drawing, unless that is more than four canvases.
    // Else enough to cover it: at most four blits. Else the picture alone.
    const std::pair<int64_t, int64_t> counts[] = {
        {(canvasWidth + 2 * pw - 2) / pw, (canvasHeight + 2 * ph - 2) / ph},
        {(canvasWidth + pw - 1) / pw, (canvasHeight + ph - 1) / ph},
        {1, 1},
    };
    // For a canvas 800 wide and a picture 300 wide, the first choice is (800 + 598) / 300 = 4
    // pictures, or 1200 pixels, which holds the largest offset and the canvas, 299 + 800 = 1099.
    // The second is (800 + 299) / 300 = 3 pictures, or 900 pixels.
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        const int64_t w = std::max<int64_t>(1, counts[i].first) * pw;
        const int64_t h = std::max<int64_t>(1, counts[i].second) * ph;
        // A picture much larger than the canvas is skipped here: 300 by 300 on a canvas of 100 by
        // 100 would need 600 by 600, far over 40000 pixels, so the next choice, a single picture,
        // is tried.
        if (i == 0 && w * h > 4 * canvasPixels) continue;
        // Keeps both sides within an int, and the area at four bytes a pixel as well.
        if (w > INT_MAX || h > INT_MAX || w * h > INT_MAX / 4) continue;
        tiles_.reset(Mmfs2NewSurface(static_cast<int>(w), static_cast<int>(h), canvasDepth));
        if (!tiles_) continue;
        std::vector<uint32_t> words(static_cast<std::size_t>(w * h));
        for (int64_t y = 0; y < h; ++y) {
            const uint32_t* src = &picture_.pixels[static_cast<std::size_t>(y % ph * pw)];
            uint32_t* out = &words[static_cast<std::size_t>(y * w)];
            for (int64_t x = 0; x < w; ++x) out[x] = src[x % pw] & 0x00FFFFFFu;
        }
        if (Mmfs2WriteSurfacePixels(tiles_.get(), 0, 0, static_cast<int>(w), static_cast<int>(h), words.data()))
            return tiles_.get();
        // A surface whose pixels could not be written is dropped, so that it is not handed out on
        // the next turn.
        tiles_.reset();
    }
    return nullptr;
}

void FrameCompositor::DrawBackground(WindowCanvas& canvas, int64_t turn) {
    if (background_.picture.empty() || picture_.width <= 0 || picture_.height <= 0) {
        canvas.Fill(ToColorref(background_.colour));
        return;
    }
    Surface* target = canvas.surface();
    if (!target || !target->IsValid()) return;
    Surface* tiles = TilesFor(*target);
    if (!tiles) {
        canvas.Fill(ToColorref(background_.colour));
        return;
    }
    // The picture moves by the scroll step every turn: the frame shows it from that offset, tiled.
    const int64_t ox = Wrap(turn * background_.scrollX, picture_.width);
    const int64_t oy = Wrap(turn * background_.scrollY, picture_.height);
    const int64_t targetWidth = target->Width(), targetHeight = target->Height();
    const int tilesWidth = tiles->Width(), tilesHeight = tiles->Height();
    // Starting at minus the offset puts the first tile partly outside the canvas. With a width of
    // 300, a step of 50 and turn 7, the offset is 350 - 300 = 50 and drawing starts at x = -50;
    // tiles 1200 wide then reach 1150, so an 800 wide canvas needs one blit across.
    for (int64_t y = -oy; y < targetHeight; y += tilesHeight) {
        for (int64_t x = -ox; x < targetWidth; x += tilesWidth) {
            tiles->Blit(*target, static_cast<int>(x), static_cast<int>(y), 0, 0, tilesWidth, tilesHeight,
                        BLIT_MODE_OPAQUE, BLIT_OP_COPY, 0, 0);
        }
    }
}

bool FrameCompositor::FillOverlay(const Object& object, OverlayObject& overlay, std::string* error) {
    Surface* surface = overlay.surface();
    if (!surface) {
        if (error) *error = "the overlay has no surface";
        return false;
    }
    // A picture takes the place of the fill colour and the shapes, which are not drawn then.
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
    // Shapes are drawn in list order, so a later one covers an earlier one.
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
            // For an ellipse 10 wide and 4 high at 0,0, row 0 gives dy = (0.5 - 2) / 2 = -0.75 and
            // q = 0.4375. Half the span is then 5 * 0.661 = 3.31, so the ends 1.69 and 8.31 round
            // to 2 and 8.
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
