// The blur's display through Blur.mfx (a real instance made from edit data, on a registered window
// surface, with the runner core as the host) against the surface operations it is documented to do,
// each timed alone in the same rounds: two copies in, per pass one blend and one whole copy, one copy
// out. What is left over is what the object itself costs (work surfaces, calls, the copies' setup).
// The masked display is set against the unmasked one of the same rectangle.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "HostSurfaces.h"
#include "Surface.h"
#include "SurfaceHost.h"
#include "SurfaceSlot.h"
#include "records/BlurEditData.h"
#include "records/BlurRunData.h"

namespace {

constexpr int FRAME_W = 1920, FRAME_H = 1080;
constexpr uint16_t MASK_IMAGE = 5;
constexpr uint16_t FINE_MASK_IMAGE = 6;

void Paint(mfx::WindowCanvas& canvas) {
    std::vector<uint32_t> words(static_cast<size_t>(FRAME_W) * FRAME_H);
    uint32_t seed = 7;
    for (uint32_t& w : words) {
        seed = seed * 1664525u + 1013904223u;
        w = seed & 0x00FFFFFF;
    }
    canvas.WritePixels(0, 0, FRAME_W, FRAME_H, words.data());
}

// A mask of 4 x 4 blocks, black and not black at random: about half the rectangle is blurred, and
// the mask is scaled up to the rectangle as an artist's mask would be.
void AddMask(mfx::ImageBank& bank) {
    const int w = 120, h = 68;
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    uint32_t seed = 11;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((x % 4 == 0) && (y % 4 == 0)) seed = seed * 1664525u + 1013904223u;
            words[static_cast<size_t>(y) * w + x] = ((seed >> 16) & 1) ? 0x00FFFFFF : 0;
        }
    }
    bank.AddPixels(MASK_IMAGE, w, h, words);
}

// The worst kind of mask for the masked display: every pixel of a 640 x 480 rectangle black or not at
// random, so that what goes through comes in stretches of a pixel or two.
void AddFineMask(mfx::ImageBank& bank) {
    const int w = 640, h = 480;
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    uint32_t seed = 13;
    for (uint32_t& word : words) {
        seed = seed * 1664525u + 1013904223u;
        word = ((seed >> 16) & 1) ? 0x00FFFFFF : 0;
    }
    bank.AddPixels(FINE_MASK_IMAGE, w, h, words);
}

mfx::Instance* MakeBlur(mfx::HostRuntime& host, mfx::ExtensionLibrary& blur, int w, int h, int passes,
                        bool masked, uint16_t maskImage = MASK_IMAGE) {
    BlurEditData edit{};
    edit.width = static_cast<int16_t>(w);
    edit.height = static_cast<int16_t>(h);
    edit.blurX = edit.blurY = passes;
    edit.maskEnabled = masked ? 1 : 0;
    edit.maskImage = masked ? maskImage : 0;
    return host.CreateObject(blur, &edit, sizeof(edit), 0, 0);
}

void Measure(mfx::HostRuntime& host, mfx::HostSurfaces& surfaces, mfx::ExtensionLibrary& blur, int w,
             int h, int passes, int runs) {
    mfx::Instance* plain = MakeBlur(host, blur, w, h, passes, false);
    mfx::Instance* masked = MakeBlur(host, blur, w, h, passes, true);
    Surface& screen = *surfaces.frame().surface();

    // The documented operations on work surfaces made once, outside the timing.
    Surface* prototype = nullptr;
    DepthPrototype(&prototype, screen.Depth(), 0, 0);
    ScopedSurface resultSlot, copySlot;
    Surface& result = resultSlot;
    Surface& copy = copySlot;
    result.Create(w, h, prototype);
    copy.Create(w, h, prototype);
    screen.Blit(result, 0, 0, 0, 0, w, h, 0, 0, 0, 0);
    screen.Blit(copy, 0, 0, 0, 0, w, h, 0, 0, 0, 0);

    std::vector<double> ms = mfxbench::MedianEachMs(
        {
            [&] { host.Display(*plain); },
            [&] { host.Display(*masked); },
            [&] { screen.Blit(result, 0, 0, 0, 0, w, h, 0, 0, 0, 0); },    // copy in
            [&] { copy.Blit(result, 0, 0, 0, -1, w, h, 0, 1, 64, 0); },     // vertical pass, up
            [&] { copy.Blit(result, 0, 0, 0, 1, w, h, 0, 1, 64, 0); },      // vertical pass, down
            [&] { copy.Blit(result, 0, 0, -1, 0, w, h, 0, 1, 64, 0); },     // horizontal, left
            [&] { copy.Blit(result, 0, 0, 1, 0, w, h, 0, 1, 64, 0); },      // horizontal, right
            [&] { result.CopyTo(copy); },                                   // after each pass
            [&] { result.Blit(screen, 0, 0, 0, 0, w, h, 0, 0, 0, 0); },     // copy out
        },
        runs, 2);
    const double displayMs = ms[0], maskedMs = ms[1];
    const double copyInMs = ms[2], upMs = ms[3], downMs = ms[4], leftMs = ms[5], rightMs = ms[6];
    const double copyToMs = ms[7], copyOutMs = ms[8];
    // Passes alternate direction, starting with up (vertical) and left (horizontal).
    auto passesMs = [&](double firstMs, double secondMs) {
        return ((passes + 1) / 2) * firstMs + (passes / 2) * secondMs + passes * copyToMs;
    };
    const double sumMs = 2 * copyInMs + passesMs(upMs, downMs) + passesMs(leftMs, rightMs) + copyOutMs;

    const std::string scenario = std::to_string(w) + "x" + std::to_string(h) + " " +
                                 std::to_string(passes) + "+" + std::to_string(passes) + " passes " +
                                 Mmfs2KernelName();
    mfxbench::Row("2 blur display", scenario, "Display ms", displayMs, "its operations ms", sumMs,
                  displayMs / sumMs, "<= 1.2");
    mfxbench::Row("2 blur masked", scenario + ", half masked", "masked ms", maskedMs, "unmasked ms",
                  displayMs, maskedMs / displayMs, "<= 2");
    result.Release();
    copy.Release();
    host.DestroyObject(masked);
    host.DestroyObject(plain);
}

void MeasureFineMask(mfx::HostRuntime& host, mfx::ExtensionLibrary& blur, int passes) {
    mfx::Instance* plain = MakeBlur(host, blur, 640, 480, passes, false);
    mfx::Instance* masked = MakeBlur(host, blur, 640, 480, passes, true, FINE_MASK_IMAGE);
    std::vector<double> ms =
        mfxbench::MedianEachMs({[&] { host.Display(*plain); }, [&] { host.Display(*masked); }}, 51, 2);
    const std::string scenario = "640x480 " + std::to_string(passes) + "+" + std::to_string(passes) +
                                 " passes " + Mmfs2KernelName() + ", half masked pixel by pixel";
    mfxbench::Row("2 blur masked", scenario, "masked ms", ms[1], "unmasked ms", ms[0], ms[1] / ms[0],
                  "figure only: three library calls a pixel");
    host.DestroyObject(masked);
    host.DestroyObject(plain);
}

// The largest counts an action can set: the passes end once the picture comes back two passes
// later, so a display of this size must take seconds at worst, not hours. Noise settles soon; a white
// quarter on black spreads over the whole rectangle first, which takes many passes each way.
void MeasureLargestCounts(mfx::HostRuntime& host, mfx::HostSurfaces& surfaces, mfx::ExtensionLibrary& blur,
                          int w, int h) {
    mfx::Instance* instance = MakeBlur(host, blur, w, h, INT32_MAX, false);
    for (bool quarter : {false, true}) {
        double ms = 0;
        const int runs = 3;
        for (int run = 0; run < runs; ++run) {
            Paint(surfaces.frame());
            if (quarter) {
                surfaces.frame().Fill(RGB(0, 0, 0));
                surfaces.frame().FillRect(RECT{0, 0, w / 2, h / 2}, RGB(255, 255, 255));
            }
            const double start = mfxbench::NowMs();
            host.Display(*instance);
            ms += (mfxbench::NowMs() - start) / runs;
        }
        const std::string scenario = std::to_string(w) + "x" + std::to_string(h) + " 2^31-1 + 2^31-1 passes " +
                                     Mmfs2KernelName() + (quarter ? ", white quarter on black" : ", noise");
        mfxbench::Row("2 blur largest counts", scenario, "Display ms", ms, "a few seconds ms", 5000, ms / 5000,
                      "<= 1");
    }
    Paint(surfaces.frame());
    host.DestroyObject(instance);
}

}  // namespace

int main() {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    mfx::HostRuntimeOptions frame;
    frame.frameWidth = FRAME_W;
    frame.frameHeight = FRAME_H;
    mfx::HostRuntime host(frame);
    mfx::HostSurfaces surfaces(host, {FRAME_W, FRAME_H, 32, 64, 64});
    std::string error;
    mfx::ExtensionLibrary* blur = host.LoadLibrary("Blur.mfx", &error);
    if (!blur || !surfaces.ok()) {
        std::fprintf(stderr, "bench: %s\n", blur ? "no frame surface" : error.c_str());
        return 1;
    }
    Paint(surfaces.frame());
    AddMask(surfaces.bank());
    AddFineMask(surfaces.bank());
    Measure(host, surfaces, *blur, 640, 480, 4, 51);
    Measure(host, surfaces, *blur, 1920, 1080, 16, 11);
    MeasureFineMask(host, *blur, 4);
    MeasureLargestCounts(host, surfaces, *blur, 640, 480);
    return 0;
}
