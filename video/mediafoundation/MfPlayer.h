// Changed since the last commit: the comments say what Open shows, when the state turns Ended and
// which calls wait (bounded); no signature changed.
//
// A player of one media file through Media Foundation, for the files no DirectShow graph renders.
// The video ends in a sample grabber whose frames the caller draws with GDI; the sound goes to the
// streaming audio renderer. It knows nothing of the video object's record or of the host.
//
// Every call is made on one thread (the host's: an STA with COM initialised). Media Foundation's
// own threads only queue events and post the notify message; the caller's state is never touched
// from them.
#pragma once

#include <windows.h>

#include <memory>

class MfPlayer {
public:
    enum class State { Cued, Playing, Paused, Ended };
    enum class Event { Ended, NewFrame, Failed };

    // Opens path and leaves the player cued at 0 with no frame yet (Cue(0) shows it, cheaply: a
    // session not started yet is not built again). S_OK with *out set, or the failing HRESULT with
    // *out empty. notifyMessage is posted to notifyWindow (wParam 0, lParam 0), at most one
    // outstanding, whenever an event waits.
    static HRESULT Open(const wchar_t* path, HWND notifyWindow, UINT notifyMessage,
                        std::unique_ptr<MfPlayer>* out);

    // Shuts the session, the source and the sinks down in Media Foundation's order; every wait on
    // the way is bounded.
    ~MfPlayer();

    MfPlayer(const MfPlayer&) = delete;
    MfPlayer& operator=(const MfPlayer&) = delete;

    // Each of these returns once the session answered, or after a bounded wait. Cue, Seek and Play
    // once ended build the session again at the position (about 0.1 to 0.4 s); positions are
    // clamped to [0, Duration()].
    HRESULT Play();                   // from the current position (from the start once ended)
    HRESULT Pause();                  // holds the current frame; cued becomes paused
    HRESULT Cue(LONGLONG position);   // stopped at position (100 ns), its frame shown, not running
    HRESULT Seek(LONGLONG position);  // the same state (playing, paused, cued) at the new position;
                                      // ended becomes cued
    // Playing turns Ended when TakeEvent hands out the Ended event, not before.
    State GetState() const;

    LONGLONG Duration() const;                      // 100 ns
    HRESULT GetPosition(LONGLONG* position) const;  // 100 ns; the duration once ended

    bool HasVideo() const;
    SIZE NativeSize() const;          // {0, 0} without video
    LONGLONG FrameDuration() const;   // 100 ns; 0 when unknown
    bool HasAudio() const;            // false also when the audio branch was dropped (no device)

    // Hundredths of a decibel, 0 full and -10000 silent (out-of-range values are E_INVALIDARG).
    // GetVolume gives back exactly what SetVolume was given; without audio both answer E_NOTIMPL.
    HRESULT SetVolume(long hundredthsOfDb);
    HRESULT GetVolume(long* hundredthsOfDb) const;

    // Takes the next event that waits; false when none does. Call until false on each notify
    // message. Failed: the session reported an error while playing (the state is left as it was).
    bool TakeEvent(Event* event);

    // Stretches the current frame into dest of dc; false when no frame has arrived yet.
    bool DrawFrame(HDC dc, const RECT& dest);
    unsigned FramesDrawn() const;

private:
    struct Impl;
    explicit MfPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
