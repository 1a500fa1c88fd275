// One media session over one media source, built for one start: video into the sample grabber
// (RGB32), sound into the streaming audio renderer. Seeking builds another one: stopping and
// starting a session again loses its end on some files.
#pragma once

#include <windows.h>
#include <mfidl.h>
#include <wrl/client.h>

#include <memory>

#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/MfFrameStore.h"
#include "mediafoundation/MfRuntime.h"
#include "mediafoundation/MfSampleDeliveries.h"
#include "mediafoundation/MfSessionEvents.h"

struct MfMediaFacts {
    LONGLONG duration = 0;
    bool hasVideo = false;
    bool hasAudio = false;
    SIZE nativeSize{};
    LONGLONG frameDuration = 0;
};

class MfSession {
public:
    // Opens path and sets the topology, waiting (bounded) until it is ready. withAudio false
    // leaves the sound out. MF_E_NO_AUDIO_PLAYBACK_DEVICE when the sound has nowhere to go.
    static HRESULT Build(const MfFunctions& mf, const wchar_t* path, bool withAudio,
                         std::shared_ptr<MfFrameStore> frames, std::shared_ptr<MfEventQueue> events,
                         unsigned generation, std::unique_ptr<MfSession>* out);
    // Closes the session and shuts everything down; each wait is bounded.
    ~MfSession();

    const MfMediaFacts& Facts() const { return facts_; }

    // Starts at position (100 ns), or goes on from a pause when position is null; waits (bounded)
    // for the session to answer.
    HRESULT Start(const LONGLONG* position);
    // Pausing and closing a running session with video first keep clear of the grabber's sample
    // deliveries (a wait of at most 50 ms). Once the source has ended, the pause is refused
    // (MF_E_SESSION_PAUSEWHILESTOPPED) and the session's end is on its way.
    HRESULT Pause();
    bool Started() const { return started_; }
    bool Ended() const { return events_->HasEnded(); }
    bool WaitForEnd(DWORD timeoutMs) {
        return events_->Wait(MfSessionEvents::Ended, timeoutMs, false) == S_OK;
    }
    // Waits (bounded) until frameHeld is signalled or the session ends; true for the frame.
    bool WaitForFrame(HANDLE frameHeld, DWORD timeoutMs) {
        return events_->WaitBesideEnd(frameHeld, timeoutMs);
    }
    HRESULT ClockTime(LONGLONG* time) const;

    // The linear level of every channel, 0 to 1; E_NOTIMPL without sound.
    HRESULT SetLevel(float level);

private:
    MfSession() = default;
    HRESULT AddBranches(const MfFunctions& mf, bool withAudio, IMFTopology* topology,
                        IMFSampleGrabberSinkCallback* grabberCallback);
    HRESULT AddBranch(const MfFunctions& mf, IMFTopology* topology, IMFStreamDescriptor* stream,
                      IUnknown* sink);
    void TakeFrameLayout(MfFrameStore& frames);
    void TakeVolume();
    void KeepClearOfDeliveries();

    MfMediaFacts facts_;
    Microsoft::WRL::ComPtr<IMFMediaSource> source_;
    Microsoft::WRL::ComPtr<IMFPresentationDescriptor> presentation_;
    Microsoft::WRL::ComPtr<IMFTopology> topology_;
    Microsoft::WRL::ComPtr<IMFMediaSession> session_;
    Microsoft::WRL::ComPtr<IMFPresentationClock> clock_;
    Microsoft::WRL::ComPtr<IMFActivate> grabberActivate_;
    Microsoft::WRL::ComPtr<IMFMediaSink> grabberSink_;
    Microsoft::WRL::ComPtr<IMFMediaSink> audioSink_;
    Microsoft::WRL::ComPtr<IMFAudioStreamVolume> streamVolume_;
    Microsoft::WRL::ComPtr<IMFSimpleAudioVolume> simpleVolume_;
    MfSessionEvents* events_ = nullptr;
    std::shared_ptr<MfSampleDeliveries> deliveries_;
    bool started_ = false;
    bool running_ = false;
};
