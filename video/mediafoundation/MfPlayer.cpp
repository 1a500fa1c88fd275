/*
 * Turns the host's calls into changes of a PlayerCore shared with two threads, one in RunReader
 * and one in RunPresenter. OpenWith starts both and waits until the core reports the file opened
 * or failed. After that the transport calls change the core under its lock, and TakeEvent brings
 * back what was queued and moves the state to Ended. That state is kept outside the core and read
 * without the lock, so calls that use it belong on the host's one thread. DrawFrame pins a frame
 * of the ring so that it can draw unlocked.
 */
#include "mediafoundation/MfPlayer.h"

#include <mferror.h>

#include <algorithm>
#include <chrono>
#include <new>

#include "mediafoundation/MfRuntime.h"
#include "mediafoundation/MfVolume.h"
#include "mediafoundation/PlayerCore.h"
#include "mediafoundation/PlayerThread.h"
#include "mediafoundation/ScaledFrame.h"

// What the host's side owns. The core is shared with the threads, and its members are used under
// core->lock; the rest here is touched by the host's calls only.
struct MfPlayer::Impl {
    std::shared_ptr<PlayerCore> core;
    HANDLE threads[2] = {nullptr, nullptr};
    MfMediaFacts facts;  // a copy, read without the lock
    State state = State::Cued;
    long volume = MF_VOLUME_FULL;
    unsigned framesDrawn = 0;
    ScaledFrame scaled;  // the host's thread's

    // Also runs when an open fails halfway, so it copes with a missing core and with one or no
    // thread started.
    ~Impl() {
        if (core) {
            {
                std::lock_guard<PlayerLock> hold(core->lock);
                // Set and announced under the lock, so a thread that has just checked the flag and
                // is about to wait can't miss the wake-up.
                core->stopping = true;
                core->readerWake.notify_all();
                core->presenterWake.notify_all();
            }
            core->events.Disconnect();
        }
        HANDLE running[2];
        DWORD count = 0;
        // Packs the handles together, as WaitForMultipleObjects takes no null ones.
        for (HANDLE thread : threads)
            if (thread) running[count++] = thread;
        // The wait is bounded, so a thread may still be running afterwards. Its body holds its own
        // share of the core, which therefore outlives this object if need be.
        if (count) WaitForMultipleObjects(count, running, TRUE, STOP_WAIT_MS);
        for (DWORD i = 0; i < count; ++i) CloseHandle(running[i]);
    }

    // A duration of 0 means unknown and sets no upper limit. With 50000000, a position of 60000000
    // becomes 50000000 and -5 becomes 0.
    LONGLONG Clamp(LONGLONG position) const {
        if (facts.duration > 0) position = std::min(position, facts.duration);
        return std::max<LONGLONG>(position, 0);
    }

    // Waits (bounded) until the frame of the current generation is shown or there is none to show.
    void WaitForFrame(std::unique_lock<PlayerLock>& held) {
        if (!facts.hasVideo) return;
        core->hostWake.wait_for(held, std::chrono::milliseconds(FRAME_WAIT_MS),
                                [&] { return !core->showNext || core->stopping; });
    }
};

HRESULT MfPlayer::Open(const wchar_t* path, HWND notifyWindow, UINT notifyMessage, std::unique_ptr<MfPlayer>* out) {
    if (!out) return E_POINTER;
    out->reset();
    if (!path || !*path) return E_INVALIDARG;
    HRESULT hr = S_OK;
    const MfFunctions* mf = StartMediaFoundation(&hr);
    if (!mf) return hr;
    return OpenWith(*mf, path, notifyWindow, notifyMessage, out);
}

// Checks its arguments again because it can be called without Open, with a function table of the
// caller's choice.
HRESULT MfPlayer::OpenWith(const MfFunctions& functions, const wchar_t* path, HWND notifyWindow,
                           UINT notifyMessage, std::unique_ptr<MfPlayer>* out) {
    if (!out) return E_POINTER;
    out->reset();
    if (!path || !*path) return E_INVALIDARG;
    const MfFunctions* mf = &functions;

    std::unique_ptr<Impl> impl(new (std::nothrow) Impl);
    if (!impl) return E_OUTOFMEMORY;
    // The name's copy and the threads' bodies allocate: a failure is an answer, not an exception
    // through the host's call.
    try {
        impl->core = std::make_shared<PlayerCore>(path, notifyWindow, notifyMessage, AudioDevicePreference::Any);
        // A local copy for the lambdas to capture: each thread gets its own share of the core, not
        // a pointer into Impl.
        std::shared_ptr<PlayerCore> core = impl->core;
        impl->threads[0] = StartPlayerThread([core, mf] { RunReader(core, *mf); });
        impl->threads[1] = StartPlayerThread([core] { RunPresenter(core); });
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // Impl stops what started
    }
    // If only one thread started, leaving here destroys Impl, which stops it.
    if (!impl->threads[0] || !impl->threads[1]) return E_OUTOFMEMORY;
    std::shared_ptr<PlayerCore> core = impl->core;

    // Declared after impl, so on the early returns below the lock is released before the Impl
    // destructor takes it.
    std::unique_lock<PlayerLock> held(core->lock);
    if (!core->hostWake.wait_for(held, std::chrono::milliseconds(OPEN_WAIT_MS), [&] { return core->opened; })) {
        // The reader's thread lets the late result go; the player is stopped as it goes.
        return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    }
    if (FAILED(core->openResult)) return core->openResult;
    // Copied while the lock is held; Duration, HasVideo and the like then read the copy without
    // locking.
    impl->facts = core->facts;
    held.unlock();
    out->reset(new (std::nothrow) MfPlayer(std::move(impl)));
    return *out ? S_OK : E_OUTOFMEMORY;
}

MfPlayer::MfPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it.
MfPlayer::~MfPlayer() = default;

// From Ended it starts again at 0. From Cued or Paused it sets a held core going, and a core in
// any other mode is left as it is. A second Play changes nothing.
HRESULT MfPlayer::Play() {
    Impl& p = *impl_;
    PlayerCore& core = *p.core;
    std::lock_guard<PlayerLock> hold(core.lock);
    switch (p.state) {
        case State::Playing:
            return S_OK;
        case State::Ended:
            core.Reposition(0, false);
            break;
        case State::Cued:
        case State::Paused:
            if (core.mode == PlayerCore::Mode::Held) {
                // Fresh from the open, the first frame decoded is shown as the start.
                if (!core.frameShown) core.showNext = true;
                // If the core is not ready yet, the mode records that a start is wanted and Play
                // returns without waiting for it.
                if (core.ReadyToRun()) core.Run();
                else core.mode = PlayerCore::Mode::Starting;
                core.presenterWake.notify_all();
            }
            break;
    }
    p.state = State::Playing;
    return S_OK;
}

HRESULT MfPlayer::Pause() {
    Impl& p = *impl_;
    // Nothing is running in Cued, so only the name of the state changes. It matters later: a Seek
    // from Paused stays Paused, while one from Cued goes through Cue.
    if (p.state == State::Cued) p.state = State::Paused;
    if (p.state != State::Playing) return S_OK;
    std::lock_guard<PlayerLock> hold(p.core->lock);
    p.core->Hold();
    p.state = State::Paused;
    return S_OK;
}

// Moves to a clamped position and stays there, waiting a limited time for its frame. It returns
// S_OK even when the frame did not come in that time.
HRESULT MfPlayer::Cue(LONGLONG position) {
    Impl& p = *impl_;
    std::unique_lock<PlayerLock> held(p.core->lock);
    p.core->Reposition(p.Clamp(position), true);
    p.state = State::Cued;
    p.WaitForFrame(held);
    return S_OK;
}

// The state decides what a seek does: Playing goes on from the new place without waiting, Paused
// waits for the new frame and stays Paused, and Cued or Ended becomes Cued.
HRESULT MfPlayer::Seek(LONGLONG position) {
    Impl& p = *impl_;
    switch (p.state) {
        case State::Playing: {
            std::lock_guard<PlayerLock> hold(p.core->lock);
            p.core->Reposition(p.Clamp(position), false);
            return S_OK;
        }
        case State::Paused: {
            std::unique_lock<PlayerLock> held(p.core->lock);
            p.core->Reposition(p.Clamp(position), true);
            p.WaitForFrame(held);
            return S_OK;
        }
        case State::Cued:
        case State::Ended:
            break;
    }
    return Cue(position);
}

MfPlayer::State MfPlayer::GetState() const { return impl_->state; }

LONGLONG MfPlayer::Duration() const { return impl_->facts.duration; }

// At the end it reports the full duration, not the clock. Otherwise the clock's time is clamped,
// so a clock slightly past the end or before 0 does not show.
HRESULT MfPlayer::GetPosition(LONGLONG* position) const {
    if (!position) return E_POINTER;
    const Impl& p = *impl_;
    if (p.state == State::Ended) {
        *position = p.facts.duration;
        return S_OK;
    }
    std::lock_guard<PlayerLock> hold(p.core->lock);
    *position = p.Clamp(p.core->clock.Now());
    return S_OK;
}

bool MfPlayer::HasVideo() const { return impl_->facts.hasVideo; }
SIZE MfPlayer::NativeSize() const { return impl_->facts.nativeSize; }
LONGLONG MfPlayer::FrameDuration() const { return impl_->facts.frameDuration; }
bool MfPlayer::HasAudio() const { return impl_->facts.hasAudio; }

// A file without sound is refused before the range is looked at. The new value is remembered only
// when the audio side took it, so GetVolume never reports a failed setting.
HRESULT MfPlayer::SetVolume(long hundredthsOfDb) {
    Impl& p = *impl_;
    if (!p.facts.hasAudio) return E_NOTIMPL;
    if (hundredthsOfDb < MF_VOLUME_SILENT || hundredthsOfDb > MF_VOLUME_FULL) return E_INVALIDARG;
    std::lock_guard<PlayerLock> hold(p.core->lock);
    // The file has sound, but the core holds no audio object at this moment.
    if (!p.core->audio) return MF_E_SHUTDOWN;
    const HRESULT hr = p.core->audio->SetLevel(LinearLevel(hundredthsOfDb));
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

float MfPlayer::DeviceLevel() const {
    std::lock_guard<PlayerLock> hold(impl_->core->lock);
    // -1 stands for no audio object, which keeps it apart from a level of 0.
    return impl_->core->audio ? impl_->core->audio->Level() : -1.0f;
}

const char* MfPlayer::AudioDeviceKind() const {
    std::lock_guard<PlayerLock> hold(impl_->core->lock);
    return impl_->core->audio ? impl_->core->audio->Kind() : nullptr;
}

LONGLONG MfPlayer::ClockMovedBySound() const {
    std::lock_guard<PlayerLock> hold(impl_->core->lock);
    return impl_->core->clockMovedBySound;
}

bool MfPlayer::SoundPlayed(LONGLONG* played) const {
    std::lock_guard<PlayerLock> hold(impl_->core->lock);
    // Without an audio object the answer is false and *played is not written.
    return impl_->core->audio && impl_->core->audio->Played(played);
}

bool MfPlayer::TakeEvent(Event* event) {
    Impl& p = *impl_;
    MfEventKind kind;
    while (p.core->events.Take(&kind)) {
        switch (kind) {
            case MfEventKind::NewFrame:
                *event = Event::NewFrame;
                return true;
            case MfEventKind::Failed:
                *event = Event::Failed;
                return true;
            case MfEventKind::Ended:
                // An end queued before a Pause, Cue or Seek took effect must not end the player
                // now, so it is dropped and the loop looks at the next event.
                if (p.state != State::Playing) continue;
                p.state = State::Ended;
                *event = Event::Ended;
                return true;
        }
    }
    return false;
}

HRESULT MfPlayer::LastReadError() const {
    std::lock_guard<PlayerLock> hold(impl_->core->lock);
    return impl_->core->readError;
}

// Works in three steps: pin the shown slot under the lock, draw from it unlocked, then lock again
// to unpin. *drawnSerial is written only on success.
bool MfPlayer::DrawFrame(HDC dc, const RECT& dest, unsigned* drawnSerial) {
    PlayerCore& core = *impl_->core;
    const int destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
    std::unique_lock<PlayerLock> held(core.lock);
    // Noted even when there is no frame yet; an empty rectangle leaves the last size in place.
    if (destWidth > 0 && destHeight > 0) core.drawnSize = {destWidth, destHeight};
    const int slot = core.ring.PinShown();
    if (slot == VideoFrameRing::NONE) return false;
    const unsigned serial = core.ring.ShownSerial();
    const uint8_t* pixels = core.ring.Pixels(slot);
    const int width = core.ring.Width(slot), height = core.ring.Height(slot);
    // Drawing can be slow, and the other threads need this lock. The pin keeps the slot's pixels
    // from being reused meanwhile.
    held.unlock();

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    auto straight = [&] {
        const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        const int lines = StretchDIBits(dc, dest.left, dest.top, destWidth, destHeight, 0, 0, width, height, pixels,
                                        &info, DIB_RGB_COLORS, SRCCOPY);
        if (oldMode) SetStretchBltMode(dc, oldMode);
        return lines != 0 && lines != static_cast<int>(GDI_ERROR);
    };
    ScaledFrame& scaled = impl_->scaled;
    bool drawn = false;
    if (width == destWidth && height == destHeight) {
        // Filled at the size it is drawn at: one copy, a repaint as cheap as a kept copy would be.
        drawn = straight();
    } else if (scaled.Holds(serial, destWidth, destHeight)) {
        drawn = scaled.CopyTo(dc, dest.left, dest.top);
    } else if (scaled.Scale(serial, info, pixels, destWidth, destHeight)) {
        drawn = scaled.CopyTo(dc, dest.left, dest.top);
    } else {
        // Without room for the scaled copy, straight into the window.
        drawn = straight();
    }

    held.lock();
    // The reader waits for a slot only where none is free: it needs no word unless this one is.
    if (core.ring.Unpin()) core.readerWake.notify_all();
    held.unlock();
    // Tested only after the unpin, so a failed draw does not leave the slot pinned.
    if (!drawn) return false;
    if (drawnSerial) *drawnSerial = serial;
    ++impl_->framesDrawn;
    return true;
}

// Counts successful draws, so repaints of one frame count each time.
unsigned MfPlayer::FramesDrawn() const { return impl_->framesDrawn; }

unsigned MfPlayer::ShownSerial() const {
    std::lock_guard<PlayerLock> held(impl_->core->lock);
    return impl_->core->ring.ShownSerial();
}

SIZE MfPlayer::ShownFrameSize() const {
    std::lock_guard<PlayerLock> held(impl_->core->lock);
    const VideoFrameRing& ring = impl_->core->ring;
    const int shown = ring.Shown();
    // With no frame shown the size is 0 x 0. Otherwise it is the size the slot was filled at,
    // which can differ from NativeSize.
    return shown == VideoFrameRing::NONE ? SIZE{} : SIZE{ring.Width(shown), ring.Height(shown)};
}
