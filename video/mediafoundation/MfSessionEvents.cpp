/*
 * Turns the asynchronous events of one media session into Win32 events that a host thread can wait
 * on. Listen asks for the first event; Media Foundation then calls Invoke, which fetches it,
 * passes it to Handle and asks for the next, until the session has closed or is gone. A status is
 * stored before its signal is set, so a thread woken in Wait finds it in place. The lock covers
 * the session pointer and the handling of an event, while the waits take no lock.
 */
#include "mediafoundation/MfSessionEvents.h"

#include <mfapi.h>
#include <mferror.h>

#include <new>

MfSessionEvents* MfSessionEvents::Create(std::shared_ptr<MfEventQueue> events, unsigned generation) {
    auto* callback = new (std::nothrow) MfSessionEvents(std::move(events), generation);
    if (!callback) return nullptr;
    // A null handle means CreateEventW failed. Release drops the only reference, so the destructor
    // runs and closes the handles that were made.
    for (HANDLE signal : callback->signals_) {
        if (!signal) {
            callback->Release();
            return nullptr;
        }
    }
    return callback;
}

MfSessionEvents::MfSessionEvents(std::shared_ptr<MfEventQueue> events, unsigned generation)
    : events_(std::move(events)), generation_(generation) {
    InitializeCriticalSection(&lock_);
    // Manual reset and unsignalled at first: a signal stays set until Reset, so a wait that begins
    // after the event still succeeds.
    for (HANDLE& signal : signals_) signal = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

MfSessionEvents::~MfSessionEvents() {
    if (session_) session_->Release();
    for (HANDLE signal : signals_)
        if (signal) CloseHandle(signal);
    DeleteCriticalSection(&lock_);
}

HRESULT MfSessionEvents::Listen(IMFMediaSession* session) {
    EnterCriticalSection(&lock_);
    // Set before BeginGetEvent, because Invoke may run on another thread before that call returns
    // and needs the pointer.
    session_ = session;
    session_->AddRef();
    LeaveCriticalSection(&lock_);
    return session->BeginGetEvent(this, nullptr);
}

void MfSessionEvents::Detach() {
    EnterCriticalSection(&lock_);
    IMFMediaSession* session = session_;
    // An Invoke that comes later finds null, signals Closed and asks for no further event.
    session_ = nullptr;
    LeaveCriticalSection(&lock_);
    if (session) session->Release();
}

HRESULT MfSessionEvents::Wait(Signal signal, DWORD timeoutMs, bool endOnFailure) {
    // When both handles are signalled the lower index is reported, so an answer already given wins
    // over a failure. Signals set without Answer, such as Ready, leave their entry in answers_ at
    // S_OK.
    HANDLE handles[2] = {signals_[signal], signals_[Failed]};
    DWORD woken = WaitForMultipleObjects(endOnFailure ? 2 : 1, handles, FALSE, timeoutMs);
    if (woken == WAIT_OBJECT_0) return answers_[signal];
    if (woken == WAIT_OBJECT_0 + 1) return status_;
    return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

bool MfSessionEvents::WaitBesideEnd(HANDLE other, DWORD timeoutMs) {
    HANDLE handles[3] = {other, signals_[Ended], signals_[Failed]};
    // With other placed first, a frame that is there together with the end still counts as a
    // frame.
    return WaitForMultipleObjects(3, handles, FALSE, timeoutMs) == WAIT_OBJECT_0;
}

void MfSessionEvents::Reset(Signal signal) {
    // Belongs before the request whose answer is awaited; done after it, this could wipe out that
    // answer.
    InterlockedExchange(&answers_[signal], S_OK);
    ResetEvent(signals_[signal]);
}

HRESULT MfSessionEvents::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IMFAsyncCallback) {
        *object = static_cast<IMFAsyncCallback*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG MfSessionEvents::AddRef() { return InterlockedIncrement(&references_); }

ULONG MfSessionEvents::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    // Returns the local copy, since the object may already be deleted here.
    return left;
}

HRESULT MfSessionEvents::Invoke(IMFAsyncResult* result) {
    // Held through the handling so that Detach cannot return while an event is being handled.
    EnterCriticalSection(&lock_);
    IMFMediaSession* session = session_;
    IMFMediaEvent* event = nullptr;
    HRESULT fetched = session ? session->EndGetEvent(result, &event) : MF_E_SHUTDOWN;
    // Starts as true so that a failed fetch also ends the loop and wakes whoever waits for Closed.
    bool closed = true;
    if (SUCCEEDED(fetched)) {
        MediaEventType type = MEUnknown;
        event->GetType(&type);
        Handle(event);
        event->Release();
        closed = type == MESessionClosed;
    }
    // Fetching stops once the session closed or is gone; whoever waits for the close goes on.
    if (!closed && FAILED(session->BeginGetEvent(this, nullptr))) closed = true;
    if (closed) SetEvent(signals_[Closed]);
    LeaveCriticalSection(&lock_);
    return S_OK;
}

void MfSessionEvents::Handle(IMFMediaEvent* event) {
    MediaEventType type = MEUnknown;
    HRESULT status = S_OK;
    event->GetType(&type);
    event->GetStatus(&status);
    switch (type) {
    case MESessionTopologyStatus: {
        UINT32 topologyStatus = MF_TOPOSTATUS_INVALID;
        if (FAILED(status)) {
            Fail(status);
        } else if (SUCCEEDED(event->GetUINT32(MF_EVENT_TOPOLOGY_STATUS, &topologyStatus)) &&
                   topologyStatus == MF_TOPOSTATUS_READY) {
            // Set before the signal, so that a failure arriving once the host has been woken is
            // queued for the player.
            InterlockedExchange(&ready_, 1);
            SetEvent(signals_[Ready]);
        }
        break;
    }
    // A start or a pause refused is the answer to that request, not a failure of the playback
    // (a pause that comes after the end is refused so).
    case MESessionStarted:
        Answer(Started, status);
        break;
    case MESessionPaused:
        Answer(Paused, status);
        break;
    case MEEndOfPresentation:
        SetEvent(signals_[SourceEnded]);
        break;
    case MESessionEnded:
        SetEvent(signals_[Ended]);
        events_->Push(MfEventKind::Ended, generation_);
        break;
    case MESessionClosed:
        break;
    default:
        if (FAILED(status)) Fail(status);
        break;
    }
}

void MfSessionEvents::Answer(Signal signal, HRESULT status) {
    InterlockedExchange(&answers_[signal], status);
    SetEvent(signals_[signal]);
}

void MfSessionEvents::Fail(HRESULT status) {
    // Stores only while status_ is still S_OK, so later failures leave the first one in place.
    InterlockedCompareExchange(&status_, status, S_OK);
    SetEvent(signals_[Failed]);
    // A failure while the topology is being set is the build's answer; after it, the player's.
    if (ready_) events_->Push(MfEventKind::Failed, generation_);
}
