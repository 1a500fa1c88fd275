// The blur's display through Blur.mfx against the same surface operations called directly: two
// copies in, one blend and one copy per pass, one copy out. The difference is what the object itself
// costs. The masked path, which goes pixel by pixel through GetPixel and SetPixel, is shown beside
// the unmasked one.
#include <windows.h>

#include <string>
#include <vector>

#include "BenchTimer.h"
#include "HostSurfaces.h"
#include "Surface.h"
#include "SurfaceHost.h"
#include "editor/BlurEditData.h"
#include "runtime/BlurRunData.h"

namespace {

constexpr int FRAME_W = 800, FRAME_H = 600;

void Paint(mfx::WindowCanvas& canvas) {
    std::vector<uint32_t> words(static_cast<size_t>(FRAME_W) * FRAME_H);
    uint32_t seed = 7;
    for (uint32_t& w : words) {
        seed = seed * 1664525u + 1013904223u;
        w = seed & 0x00FFFFFF;
    }
    canvas.WritePixels(0, 0, FRAME_W, FRAME_H, words.data());
}

// What DisplayRunObject does with the surfaces, without the object around it.
void DirectPasses(Surface& screen, int x, int y, int w, int h, int passesX, int passesY) {
    Surface* prototype = nullptr;
    DepthPrototype(&prototype, screen.Depth(), 0, 0);
    Surface result, copy;
    result.Create(w, h, prototype);
    copy.Create(w, h, prototype);
    screen.Blit(result, 0, 0, x, y, w, h, 0, 0, 0, 0);
    screen.Blit(copy, 0, 0, x, y, w, h, 0, 0, 0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        int count = axis == 0 ? passesY : passesX;
        for (int i = 0; i < count; ++i) {
            int d = i % 2 ? 1 : -1;
            copy.Blit(result, 0, 0, axis == 0 ? 0 : d, axis == 0 ? d : 0, w, h, 0, 1, 64, 0);
            result.CopyTo(copy);
        }
    }
    result.Blit(screen, x, y, 0, 0, w, h, 0, 0, 0, 0);
}

void Measure(mfx::HostRuntime& host, mfx::HostSurfaces& surfaces, mfx::ExtensionLibrary& blur, int w,
             int h, int passes) {
    BlurEditData edit{};
    edit.width = static_cast<int16_t>(w);
    edit.height = static_cast<int16_t>(h);
    edit.blurX = edit.blurY = passes;
    mfx::Instance* instance = host.CreateObject(blur, &edit, sizeof(edit), 10, 10);
    const std::string scenario = std::to_string(w) + "x" + std::to_string(h) + " " +
                                 std::to_string(passes) + "+" + std::to_string(passes) + " passes " +
                                 Mmfs2KernelName();
    Surface& screen = *surfaces.frame().surface();
    double objectMs = mfxbench::MedianMs([&] { host.Display(*instance); }, 21, 2);
    double directMs = mfxbench::MedianMs([&] { DirectPasses(screen, 10, 10, w, h, passes, passes); }, 21, 2);
    mfxbench::Row("4 blur display", scenario, "Display ms", objectMs, "direct ms", directMs,
                  directMs / objectMs, ">= 0.9");

    instance->as<BlurRunData>().maskEnabled = 1;
    double maskedMs = mfxbench::MedianMs([&] { host.Display(*instance); }, 11, 1);
    mfxbench::Row("4 blur display", scenario + " masked (empty mask)", "masked ms", maskedMs,
                  "unmasked ms", objectMs, objectMs / maskedMs, "(shown)");
    host.DestroyObject(instance);
}

}  // namespace

int main() {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    mfx::HostRuntime host({FRAME_W, FRAME_H});
    mfx::HostSurfaces surfaces(host, {FRAME_W, FRAME_H, 32, 64, 64});
    std::string error;
    mfx::ExtensionLibrary* blur = host.LoadLibrary("Blur.mfx", &error);
    if (!blur) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Paint(surfaces.frame());
    for (const char* kernel : {"sse2", "reference"}) {
        if (!Mmfs2SelectKernels(kernel)) continue;
        Measure(host, surfaces, *blur, 320, 240, 4);
        Measure(host, surfaces, *blur, 640, 480, 16);
    }
    Mmfs2SelectKernels("sse2");
    return 0;
}
