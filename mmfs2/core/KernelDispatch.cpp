// The one place that chooses a kernel set. An AVX2 set, tested by CPU at start-up, goes here.
#include <cstring>
#include <initializer_list>

#include "PixelKernels.h"

namespace mmfs2 {

namespace {
const PixelKernels* g_active = nullptr;
}

const PixelKernels& ActiveKernels() {
    if (!g_active) g_active = &Sse2Kernels();
    return *g_active;
}

bool SelectKernels(const char* name) {
    if (!name) return false;
    for (const PixelKernels* set : {&Sse2Kernels(), &ReferenceKernels()}) {
        if (std::strcmp(set->name, name) == 0) {
            g_active = set;
            return true;
        }
    }
    return false;
}

}  // namespace mmfs2
