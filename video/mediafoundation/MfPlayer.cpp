#include "mediafoundation/MfPlayer.h"

#include <mferror.h>

#include <algorithm>
#include <new>
#include <string>

#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/MfFrameStore.h"
#include "mediafoundation/MfRuntime.h"
#include "mediafoundation/MfSession.h"
#include "mediafoundation/MfVolume.h"

namespace {
// How long a cue waits for the frame at its position before pausing without it.
constexpr DWORD CUE_FRAME_WAIT_MS = 3000;
// A pause refused near the end: how long the end it ran into may take to be told.
constexpr DWORD END_AFTER_REFUSED_PAUSE_MS = 500;
}  // namespace

struct MfPlayer::Impl {
    const MfFunctions* mf = nullptr;
    std::wstring path;
    std::shared_ptr<MfEventQueue> events;
    std::shared_ptr<MfFrameStore> frames;
    std::unique_ptr<MfSession> session;
    unsigned generation = 0;
    bool withAudio = true;  // false once the sound had nowhere to go
    MfMediaFacts facts;
    State state = State::Cued;
    // Cued, or paused by a seek: the position asked for, which the clock only comes near.
    bool holding = true;
    LONGLONG heldPosition = 0;
    bool endedWhileHeld = false;
    long volume = MF_VOLUME_FULL;
    unsigned framesDrawn = 0;

    HRESULT Build();
    HRESULT Rebuild(LONGLONG position);
    HRESULT HoldAt(LONGLONG position);
    HRESULT StartAt(LONGLONG position);
    LONGLONG Clamp(LONGLONG position) const {
        if (facts.duration > 0) position = std::min(position, facts.duration);
        return std::max<LONGLONG>(position, 0);
    }
};

HRESULT MfPlayer::Impl::Build() {
    ++generation;
    events->SetGeneration(generation);
    frames->Resume();
    endedWhileHeld = false;
    HRESULT hr = MfSession::Build(*mf, path.c_str(), withAudio, frames, events, generation, &session);
    if (hr == MF_E_NO_AUDIO_PLAYBACK_DEVICE && withAudio) {
        // A video still plays without its sound; an audio file fails with this answer.
        withAudio = false;
        ++generation;
        events->SetGeneration(generation);
        hr = MfSession::Build(*mf, path.c_str(), false, frames, events, generation, &session);
    }
    if (FAILED(hr)) return hr;
    facts = session->Facts();
    if (facts.hasAudio) session->SetLevel(LinearLevel(volume));
    return S_OK;
}

HRESULT MfPlayer::Impl::Rebuild(LONGLONG position) {
    heldPosition = position;
    holding = true;
    if (session && !session->Started()) return S_OK;  // a session not started yet starts anywhere
    session.reset();
    return Build();
}

// Starts a fresh session at position and pauses it on the first frame, shown meanwhile without
// sound. Without video nothing needs to run: the start waits for Play.
HRESULT MfPlayer::Impl::HoldAt(LONGLONG position) {
    HRESULT hr = Rebuild(position);
    if (FAILED(hr) || !facts.hasVideo) return hr;
    // At the end the last frame is shown: a start there would end with none.
    LONGLONG start = position;
    if (facts.frameDuration > 0 && facts.duration > facts.frameDuration)
        start = std::min(position, facts.duration - facts.frameDuration);
    if (facts.hasAudio) session->SetLevel(0.0f);
    frames->HoldNextFrame();
    hr = session->Start(&start);
    // Near the end the session may end before it can be paused, and then needs no pause.
    if (SUCCEEDED(hr)) {
        session->WaitForFrame(frames->FrameHeld(), CUE_FRAME_WAIT_MS);
        if (!session->Ended()) hr = session->Pause();
        if (FAILED(hr) && session->WaitForEnd(END_AFTER_REFUSED_PAUSE_MS)) hr = S_OK;
    }
    if (facts.hasAudio) session->SetLevel(LinearLevel(volume));
    return hr;
}

HRESULT MfPlayer::Impl::StartAt(LONGLONG position) {
    HRESULT hr = Rebuild(position);
    if (SUCCEEDED(hr)) hr = session->Start(&position);
    holding = false;
    return hr;
}

HRESULT MfPlayer::Open(const wchar_t* path, HWND notifyWindow, UINT notifyMessage,
                       std::unique_ptr<MfPlayer>* out) {
    if (!out) return E_POINTER;
    out->reset();
    if (!path || !*path) return E_INVALIDARG;
    HRESULT hr = S_OK;
    const MfFunctions* mf = AcquireMediaFoundation(&hr);
    if (!mf) return hr;
    std::unique_ptr<Impl> impl(new (std::nothrow) Impl);
    std::unique_ptr<MfPlayer> player;
    if (impl) {
        impl->mf = mf;
        impl->path = path;
        impl->events = std::make_shared<MfEventQueue>(notifyWindow, notifyMessage);
        impl->frames = std::make_shared<MfFrameStore>();
        // From here the player owns the share of Media Foundation.
        player.reset(new (std::nothrow) MfPlayer(std::move(impl)));
    }
    if (!player) {
        ReleaseMediaFoundation();
        return E_OUTOFMEMORY;
    }
    hr = player->impl_->Build();
    if (FAILED(hr)) return hr;
    *out = std::move(player);
    return S_OK;
}

MfPlayer::MfPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MfPlayer::~MfPlayer() {
    impl_->events->Disconnect();
    impl_->session.reset();
    impl_.reset();
    ReleaseMediaFoundation();
}

HRESULT MfPlayer::Play() {
    Impl& p = *impl_;
    switch (p.state) {
    case State::Playing:
        return S_OK;
    case State::Ended: {
        HRESULT hr = p.StartAt(0);
        if (SUCCEEDED(hr)) p.state = State::Playing;
        return hr;
    }
    case State::Cued:
    case State::Paused:
        break;
    }
    if (!p.session) return MF_E_SHUTDOWN;
    p.frames->Resume();
    // A cue at the very end ended while it was held: playing from there ends at once (a start
    // now would begin the file again).
    if (p.endedWhileHeld || p.session->Ended()) {
        p.state = State::Playing;
        p.events->Push(MfEventKind::Ended, p.generation);
        return S_OK;
    }
    HRESULT hr = p.session->Started() ? p.session->Start(nullptr) : p.session->Start(&p.heldPosition);
    if (FAILED(hr)) return hr;
    p.holding = false;
    p.state = State::Playing;
    return S_OK;
}

HRESULT MfPlayer::Pause() {
    Impl& p = *impl_;
    if (p.state == State::Cued) p.state = State::Paused;
    if (p.state != State::Playing) return S_OK;
    if (!p.session) return MF_E_SHUTDOWN;
    HRESULT hr = p.session->Pause();
    if (SUCCEEDED(hr)) p.state = State::Paused;
    return hr;
}

HRESULT MfPlayer::Cue(LONGLONG position) {
    Impl& p = *impl_;
    HRESULT hr = p.HoldAt(p.Clamp(position));
    p.state = State::Cued;
    return hr;
}

HRESULT MfPlayer::Seek(LONGLONG position) {
    Impl& p = *impl_;
    position = p.Clamp(position);
    switch (p.state) {
    case State::Playing:
        return p.StartAt(position);
    case State::Paused:
        return p.HoldAt(position);
    case State::Cued:
    case State::Ended:
        break;
    }
    return Cue(position);
}

MfPlayer::State MfPlayer::GetState() const { return impl_->state; }

LONGLONG MfPlayer::Duration() const { return impl_->facts.duration; }

HRESULT MfPlayer::GetPosition(LONGLONG* position) const {
    if (!position) return E_POINTER;
    const Impl& p = *impl_;
    if (p.state == State::Ended) {
        *position = p.facts.duration;
        return S_OK;
    }
    if (p.holding || !p.session) {
        *position = p.heldPosition;
        return S_OK;
    }
    LONGLONG now = 0;
    HRESULT hr = p.session->ClockTime(&now);
    if (FAILED(hr)) return hr;
    *position = p.Clamp(now);
    return S_OK;
}

bool MfPlayer::HasVideo() const { return impl_->facts.hasVideo; }
SIZE MfPlayer::NativeSize() const { return impl_->facts.nativeSize; }
LONGLONG MfPlayer::FrameDuration() const { return impl_->facts.frameDuration; }
bool MfPlayer::HasAudio() const { return impl_->facts.hasAudio; }

HRESULT MfPlayer::SetVolume(long hundredthsOfDb) {
    Impl& p = *impl_;
    if (!p.facts.hasAudio) return E_NOTIMPL;
    if (hundredthsOfDb < MF_VOLUME_SILENT || hundredthsOfDb > MF_VOLUME_FULL) return E_INVALIDARG;
    if (!p.session) return MF_E_SHUTDOWN;
    HRESULT hr = p.session->SetLevel(LinearLevel(hundredthsOfDb));
    if (SUCCEEDED(hr)) p.volume = hundredthsOfDb;
    return hr;
}

HRESULT MfPlayer::GetVolume(long* hundredthsOfDb) const {
    if (!hundredthsOfDb) return E_POINTER;
    if (!impl_->facts.hasAudio) return E_NOTIMPL;
    // The value set, not one read back from the level: the linear float does not give every
    // hundredth back, and the floor is a level of 0.
    *hundredthsOfDb = impl_->volume;
    return S_OK;
}

bool MfPlayer::TakeEvent(Event* event) {
    Impl& p = *impl_;
    MfEventKind kind;
    while (p.events->Take(&kind)) {
        switch (kind) {
        case MfEventKind::NewFrame:
            *event = Event::NewFrame;
            return true;
        case MfEventKind::Failed:
            *event = Event::Failed;
            return true;
        case MfEventKind::Ended:
            if (p.state != State::Playing) {
                p.endedWhileHeld = true;
                continue;
            }
            p.state = State::Ended;
            *event = Event::Ended;
            return true;
        }
    }
    return false;
}

bool MfPlayer::DrawFrame(HDC dc, const RECT& dest) {
    if (!impl_->frames->Draw(dc, dest)) return false;
    ++impl_->framesDrawn;
    return true;
}

unsigned MfPlayer::FramesDrawn() const { return impl_->framesDrawn; }
