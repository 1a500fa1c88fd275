/*
 * Passes each grabbed sample to the frame store and queues a NewFrame event when the store took
 * it. The store, the queue and the delivery record are shared with others, and the lock covers the
 * pointers to them. OnShutdown drops all three, after which a late sample does nothing and still
 * returns S_OK.
 */
#include "mediafoundation/MfGrabberCallback.h"

#include <new>

namespace {

class GrabberCallback final : public IMFSampleGrabberSinkCallback {
public:
    GrabberCallback(std::shared_ptr<MfFrameStore> frames, std::shared_ptr<MfEventQueue> events,
                    std::shared_ptr<MfSampleDeliveries> deliveries, unsigned generation)
        : frames_(std::move(frames)),
          events_(std::move(events)),
          deliveries_(std::move(deliveries)),
          generation_(generation) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMFClockStateSink ||
            iid == IID_IMFSampleGrabberSinkCallback) {
            *object = static_cast<IMFSampleGrabberSinkCallback*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result of the decrement is kept in a local, because references_ is gone once the
        // object has deleted itself.
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    // The clock's changes need no action here; the frames come through OnProcessSample alone.
    HRESULT STDMETHODCALLTYPE OnClockStart(MFTIME, LONGLONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockStop(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockPause(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockRestart(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockSetRate(MFTIME, float) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSetPresentationClock(IMFPresentationClock*) override { return S_OK; }
    // The sink may outlive its shutdown (Wine 8's does, held by its clock, and this callback with it,
    // a session after session): everything shared goes at once, and what stays owns no handle.
    HRESULT STDMETHODCALLTYPE OnShutdown() override {
        // Waits for a sample in progress, so the shared objects are not let go while
        // OnProcessSample uses them.
        AcquireSRWLockExclusive(&lock_);
        frames_.reset();
        events_.reset();
        deliveries_.reset();
        ReleaseSRWLockExclusive(&lock_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE OnProcessSample(REFGUID, DWORD, LONGLONG time, LONGLONG duration,
                                              const BYTE* data, DWORD size) override {
        AcquireSRWLockExclusive(&lock_);
        if (deliveries_) deliveries_->Begin();
        // Testing frames_ covers events_ too, as both are reset together under the lock. A frame
        // the store ignored, such as one after a held frame, queues no event.
        if (data && frames_ && frames_->Write(data, size))
            events_->Push(MfEventKind::NewFrame, generation_);
        // Called for a refused frame as well, so that each Begin has its End.
        if (deliveries_) deliveries_->End(time, duration);
        ReleaseSRWLockExclusive(&lock_);
        return S_OK;
    }

private:
    // Starts at 1, the reference the creator hands to its caller.
    LONG references_ = 1;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::shared_ptr<MfFrameStore> frames_;
    std::shared_ptr<MfEventQueue> events_;
    std::shared_ptr<MfSampleDeliveries> deliveries_;
    unsigned generation_;
};

}  // namespace

IMFSampleGrabberSinkCallback* CreateGrabberCallback(std::shared_ptr<MfFrameStore> frames,
                                                    std::shared_ptr<MfEventQueue> events,
                                                    std::shared_ptr<MfSampleDeliveries> deliveries,
                                                    unsigned generation) {
    // Gives null when memory runs out, so the caller has to check before use.
    return new (std::nothrow)
        GrabberCallback(std::move(frames), std::move(events), std::move(deliveries), generation);
}
