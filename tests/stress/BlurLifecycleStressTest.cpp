// Many blur objects with a mask, one after another, in one running host: created with a mask
// picture from the bank, shown, given a mask from an overlay, settings changed, destroyed. Afterwards
// the process has no more window-system objects or private memory than after the warm-up.
#include <gtest/gtest.h>

#include <cstdio>

#include "BlurHost.h"
#include "ResourceFigures.h"
#include "catalog/BlurActions.h"

namespace {

using blurtest::BlurHost;

using namespace catalog::blur;
constexpr uint16_t MASK = 3;

TEST(BlurLifecycleStress, CreateShowMaskDestroyLeavesNothingBehind) {
    BlurHost blur;
    std::vector<uint32_t> checker(16 * 16);
    for (std::size_t i = 0; i < checker.size(); ++i) checker[i] = ((i / 16 + i) % 2) ? 0xFFFFFF : 0;
    ASSERT_TRUE(blur.surfaces().bank().AddPixels(MASK, 16, 16, checker));
    mfx::OverlayObject& overlay = blur.surfaces().AddOverlay(0, 0, 64, 48);
    mfx::HostRuntime& host = blur.host();

    auto life = [&](int cycle) {
        mfx::Instance* instance = blur.Create(BlurHost::Edit(64, 48, 1 + cycle % 3, cycle % 2, 1, MASK), 5, 5);
        ASSERT_TRUE(BlurHost::Run(instance).maskSurface->IsValid()) << "cycle " << cycle;
        host.Display(*instance);
        host.parameters.push_back(2);
        host.CallAction(*instance, ACT_SET_BLUR_X);
        host.parameters.push_back(overlay.fixedValue());
        host.CallAction(*instance, ACT_LOAD_MASK_FROM_OVERLAY);
        host.CallAction(*instance, ACT_ENABLE_MASK);
        host.Turn();
        host.Display(*instance);
        host.CallAction(*instance, ACT_DISABLE_MASK);
        host.Display(*instance);
        host.DestroyObject(instance);
        host.parameters.clear();
        host.calls.clear();
        blur.frame().TakeZones();
    };
    for (int cycle = 0; cycle < 20; ++cycle) life(cycle);
    stress::Drain(host);
    const stress::ResourceFigures before = stress::ResourceFigures::Take(host.frameWindow());
    stress::CycleBudget budget{300, 30000, 300};
    int cycles = 0;
    for (; budget.More(cycles) && !testing::Test::HasFatalFailure(); ++cycles) life(cycles);
    stress::Drain(host);
    const stress::ResourceFigures after = stress::ResourceFigures::Take(host.frameWindow());
    std::printf("[ figures ] blur objects with a mask created, shown, masked from an overlay and "
                "destroyed: %d in %lu ms\n",
                cycles, static_cast<unsigned long>(GetTickCount() - budget.start));
    stress::ExpectNothingGrew(before, after, cycles, 1u << 20);
}

}  // namespace
