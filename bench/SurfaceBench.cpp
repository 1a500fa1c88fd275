// Surface library speed against memcpy of the same pixels: SurfaceCopyTo, and the 50 % blend of
// SurfaceBlit (which reads two surfaces and writes one), on whole, unaligned and clipped rectangles.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "Surface.h"
#include "SurfaceHost.h"

namespace {

void FillPattern(Surface* surface, uint32_t seed) {
    int w = surface->Width(), h = surface->Height();
    std::vector<uint32_t> words(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < words.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        words[i] = seed & 0x00FFFFFF;
    }
    Mmfs2WriteSurfacePixels(surface, 0, 0, w, h, words.data());
}

void Measure(const char* kernel, int w, int h) {
    Surface* a = Mmfs2NewSurface(w, h, 32);
    Surface* b = Mmfs2NewSurface(w, h, 32);
    FillPattern(a, 1);
    FillPattern(b, 2);
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    std::vector<uint8_t> src(bytes, 1), dst(bytes, 2);
    const std::string size = std::to_string(w) + "x" + std::to_string(h) + " " + kernel;

    // Each case is timed alternately with memcpy of a whole surface, so both see the same load.
    auto against = [&](const std::function<void()>& work, double& memcpyMs) {
        mfxbench::PairMs pair =
            mfxbench::MedianPairMs(work, [&] { std::memcpy(dst.data(), src.data(), bytes); }, 101);
        memcpyMs = pair.second;
        return pair.first;
    };
    double memcpyMs = 0;
    double copyMs = against([&] { a->CopyTo(*b); }, memcpyMs);
    mfxbench::Row("1 copy", size + " whole", "CopyTo ms", copyMs, "memcpy ms", memcpyMs,
                  memcpyMs / copyMs, ">= 0.9");

    // Blend throughput counts the three surfaces it touches; memcpy's the two it touches.
    auto blendRow = [&](const std::string& scenario, const std::function<void()>& blend, int pixels) {
        double ms = against(blend, memcpyMs);
        double blendRate = 3.0 * pixels * 4 / ms;
        double memcpyRate = 2.0 * static_cast<double>(bytes) / memcpyMs;
        mfxbench::Row("1 blend", size + " " + scenario, "blend ms", ms, "memcpy ms", memcpyMs,
                      blendRate / memcpyRate, ">= 0.7");
    };
    blendRow("whole", [&] { a->Blit(*b, 0, 0, 0, 0, w, h, 0, 1, 64, 0); }, w * h);
    blendRow("unaligned (1,1) w-3", [&] { a->Blit(*b, 1, 1, 1, 1, w - 3, h - 2, 0, 1, 64, 0); },
             (w - 3) * (h - 2));
    // The blur's pass: source one row up, so the first row falls outside and is clipped away.
    blendRow("clipped (0,-1)", [&] { a->Blit(*b, 0, 0, 0, -1, w, h, 0, 1, 64, 0); }, w * (h - 1));
    double unalignedCopyMs =
        against([&] { a->Blit(*b, 1, 1, 1, 1, w - 3, h - 2, 0, 0, 0, 0); }, memcpyMs);
    double unalignedBytes = static_cast<double>(w - 3) * (h - 2) * 4;
    mfxbench::Row("1 copy", size + " unaligned blit (1,1) w-3", "blit ms", unalignedCopyMs,
                  "memcpy ms", memcpyMs,
                  (unalignedBytes / unalignedCopyMs) / (static_cast<double>(bytes) / memcpyMs),
                  ">= 0.9");
    Mmfs2DeleteSurface(a);
    Mmfs2DeleteSurface(b);
}

}  // namespace

int main() {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    std::vector<std::string> kernels = {Mmfs2KernelName()};
    for (const char* k : {"sse2", "avx2", "reference"}) {
        if (kernels[0] != k && Mmfs2SelectKernels(k)) kernels.push_back(k);
    }
    for (const std::string& kernel : kernels) {
        Mmfs2SelectKernels(kernel.c_str());
        Measure(kernel.c_str(), 640, 480);
        Measure(kernel.c_str(), 1920, 1080);
    }
    return 0;
}
