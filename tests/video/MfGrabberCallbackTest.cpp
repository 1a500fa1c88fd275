// The sample grabber's callback on its own, driven as the grabber drives it. Wine 8's grabber stays
// referenced after its shutdown, and this callback with it, one for every session a player builds:
// after OnShutdown it must hold nothing of the player (frame store, event queue, the record of
// deliveries with its lock and condition, which own handles) and take no sample.
#include <windows.h>
#include <mfidl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/MfFrameStore.h"
#include "mediafoundation/MfGrabberCallback.h"
#include "mediafoundation/MfSampleDeliveries.h"

namespace {

constexpr unsigned GENERATION = 3;
constexpr LONGLONG FRAME = 400000;  // 100 ns, 25 fps

struct Shared {
    std::shared_ptr<MfFrameStore> frames = std::make_shared<MfFrameStore>();
    std::shared_ptr<MfEventQueue> events = std::make_shared<MfEventQueue>(nullptr, 0);
    std::shared_ptr<MfSampleDeliveries> deliveries = std::make_shared<MfSampleDeliveries>();
    Shared() {
        frames->SetLayout(2, 2, 8);
        events->SetGeneration(GENERATION);
    }
};

// A 2 x 2 RGB32 sample of one colour.
std::vector<BYTE> Sample(BYTE value) { return std::vector<BYTE>(16, value); }

TEST(MfGrabberCallback, ASampleIsKeptAndToldUntilShutdownAndNothingAfter) {
    Shared shared;
    IMFSampleGrabberSinkCallback* callback =
        CreateGrabberCallback(shared.frames, shared.events, shared.deliveries, GENERATION);
    ASSERT_NE(callback, nullptr);

    const std::vector<BYTE> first = Sample(0x40);
    EXPECT_EQ(callback->OnProcessSample(GUID_NULL, 0, 0, FRAME, first.data(), static_cast<DWORD>(first.size())), S_OK);
    EXPECT_TRUE(shared.frames->HasFrame());
    MfEventKind kind;
    ASSERT_TRUE(shared.events->Take(&kind));
    EXPECT_EQ(kind, MfEventKind::NewFrame);
    // The delivery is over and the clock (none here) is asked nothing: no wait.
    const DWORD start = GetTickCount();
    shared.deliveries->WaitUntilClear(nullptr, FRAME);
    EXPECT_LT(GetTickCount() - start, 40u);

    EXPECT_EQ(callback->OnShutdown(), S_OK);
    // Still referenced, as Wine's grabber keeps it: the player's objects are its own again.
    EXPECT_EQ(shared.frames.use_count(), 1);
    EXPECT_EQ(shared.events.use_count(), 1);
    EXPECT_EQ(shared.deliveries.use_count(), 1);

    // A sample that comes late is taken as nothing.
    shared.frames->Resume();
    const std::vector<BYTE> late = Sample(0xC0);
    EXPECT_EQ(callback->OnProcessSample(GUID_NULL, 0, FRAME, FRAME, late.data(), static_cast<DWORD>(late.size())), S_OK);
    EXPECT_FALSE(shared.events->Take(&kind));
    EXPECT_EQ(callback->Release(), 0u);
}

}  // namespace
