// A player of one media file through Media Foundation, for the files no DirectShow graph renders.
// A source reader decodes on a thread of the player's own, ahead of a clock of its own: the video
// into a few BGRA frames that the caller draws with GDI, the sound into XAudio2 (or waveOut). It
// knows nothing of the video object's record or of the host.
//
// Every call is made on one thread (the host's). The player's threads only queue events and post
// the notify message; the caller's state is never touched from them. No call waits on decoding for
// longer than its bound, however slow the file decodes.
#pragma once

#include <windows.h>

#include <memory>

struct MfFunctions;

class MfPlayer {
public:
    enum class State { Cued, Playing, Paused, Ended };
    enum class Event { Ended, NewFrame, Failed };

    // Opens path on the player's thread and waits until the reader is made and the first frame
    // decoded, at most OPEN_WAIT_MS (then ERROR_TIMEOUT, and the late result is let go when it comes).
    // Leaves the player cued at 0 with no frame shown (Cue(0) shows it). S_OK with *out set, or the
    // failing HRESULT with *out empty. notifyMessage is posted to notifyWindow (wParam 0, lParam 0),
    // at most one outstanding, whenever an event waits.
    static constexpr DWORD OPEN_WAIT_MS = 5000;
    static HRESULT Open(const wchar_t* path, HWND notifyWindow, UINT notifyMessage,
                        std::unique_ptr<MfPlayer>* out);
    // The same through the functions given (which must outlive every player opened with them): a
    // test's source reader in place of the system's.
    static HRESULT OpenWith(const MfFunctions& mf, const wchar_t* path, HWND notifyWindow, UINT notifyMessage,
                            std::unique_ptr<MfPlayer>* out);

    // Stops the player's threads, waiting at most STOP_WAIT_MS; a thread still busy decoding then
    // ends on its own, touching nothing of the caller's.
    static constexpr DWORD STOP_WAIT_MS = 2000;
    ~MfPlayer();

    MfPlayer(const MfPlayer&) = delete;
    MfPlayer& operator=(const MfPlayer&) = delete;

    // Positions are clamped to [0, Duration()]. A move never opens the file again: the reader is
    // moved, and decodes from there on its thread.
    HRESULT Play();                   // from the current position (from the start once ended)
    HRESULT Pause();                  // holds the current frame; cued becomes paused
    // Stopped at position (100 ns), not running; waits at most FRAME_WAIT_MS for its frame, which
    // is otherwise shown when it comes.
    HRESULT Cue(LONGLONG position);
    // The same state (playing, paused, cued) at the new position; ended becomes cued. Paused waits
    // for the frame as Cue does; playing goes on as soon as the frame is in, meanwhile the position
    // stands at the one asked for.
    HRESULT Seek(LONGLONG position);
    static constexpr DWORD FRAME_WAIT_MS = 400;
    // Playing turns Ended when TakeEvent hands out the Ended event, not before.
    State GetState() const;

    LONGLONG Duration() const;                      // 100 ns
    HRESULT GetPosition(LONGLONG* position) const;  // 100 ns; the duration once ended

    bool HasVideo() const;
    SIZE NativeSize() const;          // {0, 0} without video
    LONGLONG FrameDuration() const;   // 100 ns; 0 when unknown
    bool HasAudio() const;            // false also when the sound was left out (no device)

    // Hundredths of a decibel, 0 full and -10000 silent (out-of-range values are E_INVALIDARG).
    // GetVolume gives back exactly what SetVolume was given; without audio both answer E_NOTIMPL.
    HRESULT SetVolume(long hundredthsOfDb);
    HRESULT GetVolume(long* hundredthsOfDb) const;
    // The linear level the sound device holds, 0 to 1; -1 without sound.
    float DeviceLevel() const;
    // "XAudio2", "waveOut", or null without sound.
    const char* AudioDeviceKind() const;
    // How far the clock was moved, in all, to keep with the rate the sound device plays at (100 ns).
    LONGLONG ClockMovedBySound() const;
    // The sound device's count of sound played since the last seek (100 ns); false without sound.
    bool SoundPlayed(LONGLONG* played) const;

    // Takes the next event that waits; false when none does. Call until false on each notify
    // message. Failed comes just before Ended when reading failed while playing: the playback ended
    // there, as at the end of the media. LastReadError tells the failure.
    bool TakeEvent(Event* event);
    HRESULT LastReadError() const;

    // Stretches the current frame into dest of dc; false when no frame is shown yet. *serial (when
    // given) is the ShownSerial of the frame drawn. The frames decoded from then on are made at
    // dest's size where it is no larger than the file's, so that drawing them is a copy.
    bool DrawFrame(HDC dc, const RECT& dest, unsigned* serial = nullptr);
    unsigned FramesDrawn() const;
    // Changes each time another frame is shown; what a picture already drawn is compared with.
    unsigned ShownSerial() const;
    // The size the shown frame was made at; 0 x 0 with none shown.
    SIZE ShownFrameSize() const;

private:
    struct Impl;
    explicit MfPlayer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
