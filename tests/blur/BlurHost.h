// The host of the blur tests: a HostRuntime with its surfaces, Blur.mfx loaded as the host loads
// it, and the blur's records and entry points as the host sees them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostSurfaces.h"
#include "records/BlurEditData.h"
#include "records/BlurRunData.h"

namespace blurtest {

class BlurHost {
public:
    explicit BlurHost(mfx::HostSurfacesOptions options = {320, 200, 32, 160, 120})
        : host_(), surfaces_(host_, options) {
        std::string error;
        library_ = host_.LoadLibrary("Blur.mfx", &error);
        EXPECT_NE(nullptr, library_) << error;
    }

    mfx::HostRuntime& host() { return host_; }
    mfx::HostSurfaces& surfaces() { return surfaces_; }
    mfx::WindowCanvas& frame() { return surfaces_.frame(); }
    mfx::ExtensionLibrary& library() { return *library_; }
    HMODULE module() const { return library_->module(); }

    template <class F>
    F Entry(const char* name) {
        F f = library_->Get<F>(name);
        EXPECT_NE(nullptr, reinterpret_cast<void*>(f)) << name;
        return f;
    }

    // A run-time instance at frame position (x, y) made from an edit record.
    mfx::Instance* Create(const BlurEditData& edit, int x, int y) {
        return host_.CreateObject(*library_, &edit, sizeof(edit), x, y);
    }

    static BlurEditData Edit(int width, int height, int blurX, int blurY, uint8_t maskEnabled = 0,
                             uint16_t maskImage = 0) {
        BlurEditData e{};
        e.width = static_cast<int16_t>(width);
        e.height = static_cast<int16_t>(height);
        e.blurX = blurX;
        e.blurY = blurY;
        e.maskEnabled = maskEnabled;
        e.maskImage = maskImage;
        e.reserved = 4;
        return e;
    }

    static BlurRunData& Run(mfx::Instance* instance) { return instance->as<BlurRunData>(); }

private:
    mfx::HostRuntime host_;
    mfx::HostSurfaces surfaces_;
    mfx::ExtensionLibrary* library_ = nullptr;
};

// The operations asked of the surface library so far, where it counts them (the second library of
// tests/othersurface does; ours does not, and this answers null beside it). That library also ends the
// process of a caller that hands it memory that holds no surface.
using OperationCounter = uint32_t(__cdecl*)();
inline OperationCounter SurfaceOperationCounter() {
    return reinterpret_cast<OperationCounter>(
        GetProcAddress(GetModuleHandleA("MMFS2.dll"), "OtherSurfaceOperationCount"));
}

// Channels of a COLORREF.
inline int R(COLORREF c) { return GetRValue(c); }
inline int G(COLORREF c) { return GetGValue(c); }
inline int B(COLORREF c) { return GetBValue(c); }

}  // namespace blurtest
