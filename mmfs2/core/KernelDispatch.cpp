// The one place that chooses a kernel set: AVX2 where the processor and the system support it,
// SSE2 everywhere else.
#include <cstring>

#include "CpuFeatures.h"
#include "PixelKernels.h"

namespace mmfs2 {

namespace {
const PixelKernels* g_active = nullptr;
}

int FastKernelSets(const PixelKernels* sets[]) {
    int n = 0;
    if (CpuHasAvx2()) sets[n++] = &Avx2Kernels();
    sets[n++] = &Sse2Kernels();
    return n;
}

const PixelKernels& ActiveKernels() {
    if (!g_active) {
        const PixelKernels* sets[2];
        FastKernelSets(sets);
        g_active = sets[0];
    }
    return *g_active;
}

bool SelectKernels(const char* name) {
    if (!name) return false;
    const PixelKernels* sets[3];
    int n = FastKernelSets(sets);
    sets[n++] = &ReferenceKernels();
    for (int i = 0; i < n; ++i) {
        if (std::strcmp(sets[i]->name, name) == 0) {
            g_active = sets[i];
            return true;
        }
    }
    return false;
}

}  // namespace mmfs2
