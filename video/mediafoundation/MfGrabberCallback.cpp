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
          generation_(generation) {
        InitializeCriticalSection(&lock_);
    }
    ~GrabberCallback() { DeleteCriticalSection(&lock_); }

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
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE OnClockStart(MFTIME, LONGLONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockStop(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockPause(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockRestart(MFTIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnClockSetRate(MFTIME, float) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSetPresentationClock(IMFPresentationClock*) override { return S_OK; }
    // The sink outlives its shutdown under Wine, which never lets go of it (nor of this callback):
    // everything of the player's goes at once, the deliveries too (once waited on, their condition
    // holds two semaphores).
    HRESULT STDMETHODCALLTYPE OnShutdown() override {
        EnterCriticalSection(&lock_);
        frames_.reset();
        events_.reset();
        deliveries_.reset();
        LeaveCriticalSection(&lock_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE OnProcessSample(REFGUID, DWORD, LONGLONG time, LONGLONG duration,
                                              const BYTE* data, DWORD size) override {
        EnterCriticalSection(&lock_);
        if (deliveries_) deliveries_->Begin();
        if (data && frames_ && frames_->Write(data, size))
            events_->Push(MfEventKind::NewFrame, generation_);
        if (deliveries_) deliveries_->End(time, duration);
        LeaveCriticalSection(&lock_);
        return S_OK;
    }

private:
    LONG references_ = 1;
    CRITICAL_SECTION lock_;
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
    return new (std::nothrow)
        GrabberCallback(std::move(frames), std::move(events), std::move(deliveries), generation);
}
