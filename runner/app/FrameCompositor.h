// What the host draws itself into the frame window's surface: the background (a colour, or a picture
// tiled and moving) and the overlay objects' pictures and drawings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppModel.h"
#include "Picture.h"
#include "WindowCanvas.h"

namespace mfx {
class OverlayObject;
}

namespace mfx::app {

class FrameCompositor {
public:
    // Reads the background picture; false with the reason.
    bool Load(const Application& app, std::string* error);
    // The background as it stands at that turn, over the whole canvas.
    void DrawBackground(WindowCanvas& canvas, int64_t turn);
    // Fills an overlay's surface from its picture or drawing, once at creation.
    static bool FillOverlay(const Object& object, OverlayObject& overlay, std::string* error);

private:
    struct SurfaceDeleter {
        void operator()(Surface* surface) const;
    };
    struct TilesCanvas {
        int width = 0, height = 0, depth = 0;
        bool operator==(const TilesCanvas&) const = default;
    };
    // The picture repeated across and down at the canvas's depth, made again when the canvas's size
    // or depth is not the one it was made for: a drawing is then one blit of it, or a few.
    Surface* TilesFor(const Surface& canvas);

    Background background_;
    Picture picture_;
    std::unique_ptr<Surface, SurfaceDeleter> tiles_;  // null: none could be made for that canvas
    TilesCanvas tilesCanvas_;
};

// 0xAARRGGBB to the surface library's 0x00RRGGBB pixel words.
std::vector<uint32_t> PixelWords(const Picture& picture);

}  // namespace mfx::app
