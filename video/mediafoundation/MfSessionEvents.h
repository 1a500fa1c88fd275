// The events of one media session, fetched on Media Foundation's threads. What the host thread
// waits for (the topology ready, started, paused, closed) is signalled; the end and the failures
// of a running session are queued for the player. The source's end of presentation, which Wine's
// session passes on, is signalled too: the session's own end follows it.
#pragma once

#include <windows.h>
#include <mfidl.h>

#include <memory>

#include "mediafoundation/MfEventQueue.h"

class MfSessionEvents final : public IMFAsyncCallback {
public:
    enum Signal { Ready, Started, Paused, SourceEnded, Ended, Closed, Failed, SignalCount };

    // With one reference, which the caller owns. Listen starts fetching the session's events.
    static MfSessionEvents* Create(std::shared_ptr<MfEventQueue> events, unsigned generation);
    HRESULT Listen(IMFMediaSession* session);
    // Lets go of the session once it is shut down; no event is handled after this returns.
    void Detach();

    // Waits at most timeoutMs for the signal or a failure: the status the signal's event carried,
    // the failure's, or HRESULT_FROM_WIN32(ERROR_TIMEOUT).
    HRESULT Wait(Signal signal, DWORD timeoutMs, bool endOnFailure = true);
    // Waits at most timeoutMs for other, the end or a failure; true when other was signalled.
    bool WaitBesideEnd(HANDLE other, DWORD timeoutMs);
    void Reset(Signal signal);
    bool HasEnded() const { return Signalled(Ended); }
    bool Signalled(Signal signal) const {
        return WaitForSingleObject(signals_[signal], 0) == WAIT_OBJECT_0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(IMFAsyncResult* result) override;

private:
    MfSessionEvents(std::shared_ptr<MfEventQueue> events, unsigned generation);
    ~MfSessionEvents();
    void Handle(IMFMediaEvent* event);
    void Answer(Signal signal, HRESULT status);
    void Fail(HRESULT status);

    LONG references_ = 1;
    CRITICAL_SECTION lock_;
    IMFMediaSession* session_ = nullptr;
    std::shared_ptr<MfEventQueue> events_;
    unsigned generation_;
    HANDLE signals_[SignalCount]{};
    volatile LONG status_ = S_OK;  // of the first failure
    volatile LONG answers_[SignalCount]{};
    volatile LONG ready_ = 0;
};
