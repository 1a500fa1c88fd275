// What a player's three threads share: the host's (the player's calls), the reader's (decoding
// ahead into the frame ring and the sound queue) and the presenter's (the clock: which frame is
// due, when the media ends). One lock guards all of it. The threads hold it by a shared pointer, so
// a thread still finishing after the player is gone touches nothing freed.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

#include "mediafoundation/AudioClockTrim.h"
#include "mediafoundation/AudioOutput.h"
#include "mediafoundation/MediaReader.h"
#include "mediafoundation/MfEventQueue.h"
#include "mediafoundation/PlaybackClock.h"
#include "mediafoundation/PlayerLock.h"
#include "mediafoundation/VideoFrameRing.h"

// How far the reader decodes sound ahead of what the device has played.
constexpr LONGLONG AUDIO_AHEAD = 4000000;  // 100 ns
// Sound decoded this far behind the clock is dropped, not played late.
constexpr LONGLONG AUDIO_TOO_LATE = 1000000;

struct PlayerCore {
    PlayerCore(const wchar_t* path, HWND notifyWindow, UINT notifyMessage, AudioDevicePreference audioPreference);
    ~PlayerCore();
    PlayerCore(const PlayerCore&) = delete;
    PlayerCore& operator=(const PlayerCore&) = delete;

    const std::wstring path;
    const AudioDevicePreference audioPreference;
    MfEventQueue events;

    PlayerLock lock;
    PlayerWake readerWake;
    PlayerWake presenterWake;
    PlayerWake hostWake;  // opened, a frame shown

    // Opening: the reader's answer, or the host's giving up on it.
    bool opened = false;
    HRESULT openResult = E_PENDING;
    MfMediaFacts facts;
    bool stopping = false;

    // The reader's order: every seek starts a generation; what was read for another is dropped.
    unsigned generation = 0;
    bool seekOrdered = false;
    LONGLONG seekTarget = 0;

    // The reader's progress in this generation.
    bool videoEnded = false;
    bool audioEnded = false;
    LONGLONG videoReadTo = 0;  // where the last sample read ends
    LONGLONG audioReadTo = 0;
    int framesQueued = 0;
    bool audioQueued = false;
    bool soundDropped = false;  // sound read too late for the device was left out
    HRESULT readError = S_OK;

    // Presentation.
    enum class Mode { Held, Starting, Running };
    Mode mode = Mode::Held;
    bool showNext = false;  // the next frame queued is shown at once, whatever the clock says
    bool frameShown = false;  // in this generation
    PlaybackClock clock;
    AudioClockTrim trim;
    LONGLONG clockMovedBySound = 0;  // in all, for the tests' and benchmarks' eyes
    VideoFrameRing ring;
    // The size the host last drew a frame at: frames are filled at it where it is no larger than
    // the file's, so that drawing them is a copy. 0 x 0 until the first is drawn.
    SIZE drawnSize{};
    std::unique_ptr<AudioOutput> audio;  // made and destroyed on the reader's thread

    // Everything read and shown, and the clock past the content's end.
    bool AllPlayed(LONGLONG now) const;
    // Where the content ends: the file's length, or earlier where its streams end first.
    LONGLONG ContentEnd() const;
    bool ReadyToRun() const;
    // Starts a generation at position: held, or starting as soon as its first frame is in.
    void Reposition(LONGLONG position, bool hold);
    void Run();
    void Hold();
    // While sound plays, the clock follows the device's rate.
    void FollowSound();
    // The size the reader fills the next frame at.
    SIZE FillSize() const;
};

// The threads' bodies.
void RunReader(const std::shared_ptr<PlayerCore>& core, const MfFunctions& mf);
void RunPresenter(const std::shared_ptr<PlayerCore>& core);
