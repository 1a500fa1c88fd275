// A graph's clock is let go apart from the host's thread: a release that does not return (Wine's
// system clock now and then) holds only its own thread, and every reference still comes back.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <atomic>

#include "CountedObject.h"
#include "VideoHost.h"
#include "catalog/VideoRoutines.h"
#include "engine/ReleaseApart.h"

namespace {

using enginetest::CountedObject;

constexpr DWORD BOUND_MS = 10000;

// An object whose last release waits for the test, as Wine's clock waits for its advise thread.
class HeldRelease : public CountedObject<IUnknown> {
public:
    HeldRelease() : go_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = References() - 1;
        if (left == 0) {
            releasingThread = GetCurrentThreadId();
            waitedOut = WaitForSingleObject(go_, BOUND_MS) != WAIT_OBJECT_0;
            SetEvent(done_);  // the test's own handles outlive the object
        }
        return CountedObject<IUnknown>::Release();
    }
    HANDLE go_;
    HANDLE done_;
    DWORD releasingThread = 0;
    bool waitedOut = false;
};

TEST(ReleaseApart, ALastReleaseThatWaitsHoldsNoCallerAndStillHappens) {
    auto* object = new HeldRelease;
    const HANDLE go = object->go_, done = object->done_;
    ReleaseApart(object);
    // The release now waits for go, which only this thread sets: back here, it did not wait here.
    EXPECT_EQ(WaitForSingleObject(done, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(go);
    ASSERT_EQ(WaitForSingleObject(done, BOUND_MS), static_cast<DWORD>(WAIT_OBJECT_0)) << "never released";
    CloseHandle(go);
    CloseHandle(done);
}

TEST(ReleaseApart, NothingToReleaseIsNothing) {
    ReleaseApart(nullptr);
    EXPECT_EQ(TakeGraphClock(nullptr), nullptr);
}

// A filter graph's sync source, counted.
class CountedClock : public CountedObject<IReferenceClock> {
public:
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* time) override { *time = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE, DWORD_PTR*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD_PTR) override { return E_NOTIMPL; }
};

class ClockedFilter : public CountedObject<IMediaFilter> {
public:
    explicit ClockedFilter(IReferenceClock* clock) : clock_(clock) {}
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Pause() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override { *state = State_Stopped; return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override {
        *clock = clock_;
        if (clock_) clock_->AddRef();
        return S_OK;
    }

private:
    IReferenceClock* clock_;
};

TEST(ReleaseApart, TheGraphsClockComesWithAReferenceOfItsOwn) {
    auto* clock = new CountedClock;
    auto* graph = new ClockedFilter(clock);
    IReferenceClock* taken = TakeGraphClock(graph);
    EXPECT_EQ(taken, clock);
    EXPECT_EQ(clock->References(), 2);
    EXPECT_EQ(graph->References(), 1) << "the graph's interface asked for is given back";
    graph->Release();
    ReleaseApart(taken);
    // The other thread's release, waited for without a timing: the count comes back to ours.
    for (DWORD start = GetTickCount(); clock->References() > 1 && GetTickCount() - start < BOUND_MS;) Sleep(5);
    EXPECT_EQ(clock->References(), 1);
    clock->Release();

    auto* clockless = new ClockedFilter(nullptr);
    EXPECT_EQ(TakeGraphClock(clockless), nullptr) << "a graph that never ran has no clock";
    clockless->Release();
}

// Through the object: a clip played and stopped on Wine's own graph, then the object destroyed. The
// graph's clock is let go apart, and the clock's memory goes with it (its advise thread ends).
TEST(ReleaseApart, AnObjectThatPlayedGivesItsGraphsClockBackWhenDestroyed) {
    using namespace catalog::video;
    videohost::VideoHost video;
    ASSERT_NE(video.library, nullptr);
    LRESULT answer = 1;
    mfx::Instance* object =
        video.Create(videohost::MakeEditData(160, 120, 0, mfxtest::MediaPath("video_only_320x240.avi")), 0, 0, &answer);
    ASSERT_EQ(answer, 0);
    VideoRunData& r = videohost::RecordOf(object);
    video.host.CallAction(*object, ACT_PLAY);
    video.host.Turn();
    IReferenceClock* clock = TakeGraphClock(r.pGB);
    ASSERT_NE(clock, nullptr) << "a graph that ran has a clock";
    video.host.CallAction(*object, ACT_STOP);
    video.host.DestroyObject(object);
    // Ours is the last reference once the object's apart release has run.
    ULONG left = 0;
    for (DWORD start = GetTickCount(); GetTickCount() - start < BOUND_MS; Sleep(5)) {
        clock->AddRef();
        left = clock->Release();
        if (left == 1) break;
    }
    EXPECT_EQ(left, 1u);
    ReleaseApart(clock);  // now the last: Wine's release may not return
}

}  // namespace
