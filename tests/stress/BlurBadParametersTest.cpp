// Parameters that an author's events, or a damaged application file, can hand the blur object's seven
// actions: whole numbers at the edges of 16 and 32 bits, through the host's get-parameter callback or
// by value, and fixed values that name no overlay. After each call the record is exactly what the
// action documents, and the host's next display draws or refuses the rectangle as its size says.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "BlurHost.h"
#include "catalog/BlurActions.h"

namespace {

using blurtest::BlurHost;

using namespace catalog::blur;

const int32_t VALUES[] = {INT32_MIN, INT32_MIN + 1, -65536, -32769, -32768, -129, -1, 0, 1, 2, 100,
                          16384, 16385, 32767, 65541, 0x7FFF0000, INT32_MAX};

constexpr int X = 12, Y = 8, WIDTH = 24, HEIGHT = 16;
constexpr int LARGEST_SURFACE_SIDE = 16384;

int32_t Magnitude(int32_t v) { return v == INT32_MIN ? INT32_MAX : v < 0 ? -v : v; }

using Bytes = std::vector<uint8_t>;
BlurRunData& As(Bytes& bytes) { return *reinterpret_cast<BlurRunData*>(bytes.data()); }

struct ActionCase {
    Action code;
    const char* name;
    bool fromCallback;  // the parameter comes through get-parameter, not param1
    std::function<void(BlurRunData& expected, int32_t value)> effect;
};

class BlurBadParameters : public testing::Test {
protected:
    BlurBadParameters()
        : blur_({160, 100, 32, 64, 64}), overlay_(blur_.surfaces().AddOverlay(0, 0, 40, 30)) {
        Mmfs2FillSurface(overlay_.surface(), nullptr, RGB(255, 255, 255));
        instance_ = blur_.Create(BlurHost::Edit(WIDTH, HEIGHT, 2, 2), X, Y);
    }

    BlurRunData& run() { return BlurHost::Run(instance_); }
    Bytes Snapshot() { return Bytes(instance_->record, instance_->record + sizeof(BlurRunData)); }

    void Call(const ActionCase& c, int32_t value) {
        if (c.fromCallback) blur_.host().parameters.push_back(value);
        EXPECT_EQ(0, static_cast<int16_t>(blur_.host().CallAction(*instance_, c.code, c.fromCallback ? 0 : value,
                                                                   value)));
        EXPECT_TRUE(blur_.host().parameters.empty()) << "the parameter was not taken";
        blur_.host().parameters.clear();
    }

    // Back to a small rectangle with a few passes, so that each case starts from the same object.
    void Reset() {
        run().header.width = WIDTH;
        run().header.height = HEIGHT;
        run().blurX = run().blurY = 2;
        run().header.redisplayRequest = 0;
    }

    // The host's next display: one zone where the rectangle can be made, none otherwise.
    void ExpectDisplayBySize(const char* name, int32_t value) {
        blur_.frame().TakeZones();
        blur_.host().Display(*instance_);
        const int32_t w = run().header.width, h = run().header.height;
        const bool drawable = w > 0 && h > 0 && w <= LARGEST_SURFACE_SIDE && h <= LARGEST_SURFACE_SIDE;
        EXPECT_EQ(blur_.frame().TakeZones().size(), drawable ? 1u : 0u) << name << " with " << value;
    }

    BlurHost blur_;
    mfx::OverlayObject& overlay_;
    mfx::Instance* instance_ = nullptr;
};

TEST_F(BlurBadParameters, EveryActionTakesEveryNumberAsDocumented) {
    const std::vector<ActionCase> cases = {
        {ACT_SET_BLUR_X, "Set Blur X-Size", true,
         [](BlurRunData& e, int32_t v) { e.blurX = Magnitude(v); e.header.redisplayRequest = 1; }},
        {ACT_SET_BLUR_Y, "Set Blur Y-Size", true,
         [](BlurRunData& e, int32_t v) { e.blurY = Magnitude(v); e.header.redisplayRequest = 1; }},
        {ACT_SET_WIDTH, "Set Width", false,
         [](BlurRunData& e, int32_t v) { e.header.width = v; e.header.redisplayRequest = 1; }},
        {ACT_SET_HEIGHT, "Set Height", false,
         [](BlurRunData& e, int32_t v) { e.header.height = v; e.header.redisplayRequest = 1; }},
        {ACT_ENABLE_MASK, "Enable Mask", false,
         [](BlurRunData& e, int32_t) { e.maskEnabled = 1; e.header.redisplayRequest = 1; }},
        {ACT_DISABLE_MASK, "Disable Mask", false,
         [](BlurRunData& e, int32_t) { e.maskEnabled = 0; e.header.redisplayRequest = 1; }},
        // Only a fixed value whose low half names the overlay's slot loads a mask (checked apart).
        {ACT_LOAD_MASK_FROM_OVERLAY, "Load Mask from Overlay", true, [](BlurRunData&, int32_t) {}},
    };
    const RunHeader& rh = blur_.host().runHeader();
    int calls = 0, loaded = 0;
    for (const ActionCase& c : cases) {
        for (int32_t value : VALUES) {
            Reset();
            run().maskSurface->Release();
            Bytes expected = Snapshot();
            c.effect(As(expected), value);
            Call(c, value);
            // The host's list has a slot for every 16-bit index.
            const int index = value & 0xFFFF;
            const bool namesOverlay =
                c.code == ACT_LOAD_MASK_FROM_OVERLAY && rh.objectList[index].record == overlay_.instance()->record;
            if (namesOverlay) {
                EXPECT_EQ(40, run().maskSurface->Width()) << value;
                EXPECT_EQ(30, run().maskSurface->Height()) << value;
                const std::size_t at = offsetof(BlurRunData, maskSurface);
                std::memcpy(expected.data() + at, instance_->record + at, sizeof(SurfaceSlot));
                ++loaded;
            }
            EXPECT_TRUE(Snapshot() == expected) << c.name << " with " << value;
            ExpectDisplayBySize(c.name, value);
            ++calls;
        }
    }
    EXPECT_GT(loaded, 0) << "no value named the overlay";

    // The object blurs as before once given sensible settings again.
    Reset();
    blur_.host().CallAction(*instance_, ACT_DISABLE_MASK);
    blur_.frame().Fill(RGB(0, 0, 0));
    blur_.frame().FillRect(RECT{0, Y + 4, 160, Y + 5}, RGB(0, 200, 0));
    blur_.host().Display(*instance_);
    EXPECT_NE(RGB(0, 0, 0), blur_.frame().Pixel(X + 3, Y + 5));
    EXPECT_EQ(RGB(0, 200, 0), blur_.frame().Pixel(X - 1, Y + 4));
    std::printf("[ figures ] blur object: %d action calls with extreme numbers (%d named the overlay)\n",
                calls, loaded);
}

}  // namespace
