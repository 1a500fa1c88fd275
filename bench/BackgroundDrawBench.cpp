// The frame's background as the host draws it every turn: the examples' 128 x 128 picture, tiled and
// moving one pixel a turn, over the whole canvas, against CopyTo of a whole surface of that size
// (the least that drawing every pixel of the frame can cost).
#include <windows.h>

#include <cstdio>
#include <string>

#include "BenchTimer.h"
#include "FrameCompositor.h"
#include "Surface.h"
#include "SurfaceHost.h"
#include "WindowCanvas.h"

int main() {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    mfx::app::Application app;
    app.background.picture = std::string(MFX_SOURCE_DIR) + "/examples/media/background.png";
    app.background.scrollX = 1;
    mfx::app::FrameCompositor compositor;
    std::string error;
    if (!compositor.Load(app, &error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
        mfx::WindowCanvas canvas(nullptr, w, h, 32);
        Surface* copy = Mmfs2NewSurface(w, h, 32);
        if (!canvas.ok() || !copy) {
            std::fprintf(stderr, "bench: no %dx%d surfaces\n", w, h);
            return 1;
        }
        Mmfs2FillSurface(copy, nullptr, RGB(40, 80, 120));  // its pages written, as a picture's are
        int64_t turn = 0;
        mfxbench::PairMs pair = mfxbench::MedianPairMs([&] { compositor.DrawBackground(canvas, ++turn); },
                                                       [&] { copy->CopyTo(*canvas.surface()); }, 101);
        mfxbench::Row("5 background", std::to_string(w) + "x" + std::to_string(h) + " 128x128 picture moving",
                      "draw ms", pair.first, "CopyTo ms", pair.second, pair.first / pair.second, "<= 1.5");
        Mmfs2DeleteSurface(copy);
    }
    return 0;
}
