// The sample grabber's callback, driven as the grabber drives it. Wine's grabber sink stays
// referenced inside Media Foundation after its shutdown and never releases the callback (one kept
// for each session that had video), so what the callback holds after OnShutdown is kept for good.
#include <windows.h>
#include <mfapi.h>
#include <mfidl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/MfFrameStore.h"
#include "mediafoundation/MfGrabberCallback.h"
#include "mediafoundation/MfSampleDeliveries.h"

namespace {

constexpr LONGLONG MS = 10000;  // 100 ns units in a millisecond

TEST(MfGrabberCallback, KeptPastItsShutdownItHoldsNothingOfThePlayers) {
    auto frames = std::make_shared<MfFrameStore>();
    auto events = std::make_shared<MfEventQueue>(nullptr, 0);
    auto deliveries = std::make_shared<MfSampleDeliveries>();
    frames->SetLayout(2, 2, 8);
    events->SetGeneration(7);
    IMFSampleGrabberSinkCallback* callback = CreateGrabberCallback(frames, events, deliveries, 7);
    ASSERT_NE(callback, nullptr);

    // A sample before the shutdown reaches the frame and the queue.
    const std::vector<BYTE> pixels(16, 0x80);
    EXPECT_EQ(callback->OnProcessSample(MFMediaType_Video, 0, 0, 40 * MS, pixels.data(),
                                        static_cast<DWORD>(pixels.size())),
              S_OK);
    EXPECT_TRUE(frames->HasFrame());
    MfEventKind kind;
    ASSERT_TRUE(events->Take(&kind));
    EXPECT_EQ(kind, MfEventKind::NewFrame);

    const std::weak_ptr<MfFrameStore> framesLeft = frames;
    const std::weak_ptr<MfEventQueue> eventsLeft = events;
    const std::weak_ptr<MfSampleDeliveries> deliveriesLeft = deliveries;
    frames.reset();
    events.reset();
    deliveries.reset();
    EXPECT_EQ(callback->OnShutdown(), S_OK);
    EXPECT_TRUE(framesLeft.expired()) << "the frame is kept with the grabber";
    EXPECT_TRUE(eventsLeft.expired()) << "the event queue is kept with the grabber";
    EXPECT_TRUE(deliveriesLeft.expired()) << "the deliveries are kept with the grabber";

    // A sample that still comes is dropped.
    EXPECT_EQ(callback->OnProcessSample(MFMediaType_Video, 0, 40 * MS, 40 * MS, pixels.data(),
                                        static_cast<DWORD>(pixels.size())),
              S_OK);
    EXPECT_EQ(callback->Release(), 0u);
}

}  // namespace
