/*
 * Moves the shared player state between held, starting and running. Reposition opens a new
 * generation and clears the progress of the last one; Run and Hold switch the clock and the sound
 * together. Nothing here takes the lock, so the caller has to hold it.
 */
#include "mediafoundation/PlayerCore.h"

#include <algorithm>

#include "mediafoundation/MfRuntime.h"

PlayerCore::PlayerCore(const wchar_t* path, HWND notifyWindow, UINT notifyMessage,
                       AudioDevicePreference audioPreference)
    : path(path), audioPreference(audioPreference), events(notifyWindow, notifyMessage) {
    CountPlayerIn();
}

PlayerCore::~PlayerCore() { CountPlayerOut(); }

LONGLONG PlayerCore::ContentEnd() const {
    LONGLONG end = 0;
    if (facts.hasVideo) end = std::max(end, videoReadTo);
    if (facts.hasAudio) end = std::max(end, audioReadTo);
    // With video read to 10 s, sound to 12 s and a duration of 11 s the end is 11 s; with a
    // duration of 0 it is 12 s.
    return facts.duration > 0 ? std::min(end, facts.duration) : end;
}

bool PlayerCore::AllPlayed(LONGLONG now) const {
    const bool read = (!facts.hasVideo || videoEnded) && (!facts.hasAudio || audioEnded);
    return read && !ring.HasQueued() && now >= ContentEnd();
}

bool PlayerCore::ReadyToRun() const {
    // A stream that ended without delivering anything counts as ready; otherwise a seek past its
    // end would never start.
    const bool video = !facts.hasVideo || frameShown || videoEnded;
    const bool sound = !facts.hasAudio || audioQueued || audioEnded;
    return video && sound;
}

void PlayerCore::Reposition(LONGLONG position, bool hold) {
    // Raised first, so that a NewFrame pushed below carries the new number.
    ++generation;
    events.SetGeneration(generation);
    seekOrdered = true;
    seekTarget = position;
    ring.DropQueued();
    videoEnded = audioEnded = false;
    videoReadTo = audioReadTo = position;
    framesQueued = 0;
    audioQueued = false;
    readError = S_OK;
    showNext = true;
    frameShown = false;
    // A return to the start shows the first frame at once; the reader's own arrives when it has
    // decoded it again, and replaces it on time.
    if (facts.hasVideo && ring.HasOpening() && position < ring.OpeningTime() + std::max<LONGLONG>(facts.frameDuration / 2, 1) &&
        ring.ShowOpening()) {
        // With frames of 400000 and an opening frame at 0, positions below 200000 come here.
        showNext = false;
        frameShown = true;
        events.Push(MfEventKind::NewFrame, generation);
        hostWake.notify_all();
    }
    // Stop stores the current position, so it must come before Set, which then replaces it.
    clock.Stop();
    clock.Set(position);
    trim.Reset();
    if (audio) {
        audio->Stop();
        audio->Flush();
    }
    mode = hold ? Mode::Held : Mode::Starting;
    readerWake.notify_all();
    presenterWake.notify_all();
}

void PlayerCore::Run() {
    mode = Mode::Running;
    clock.Start();
    trim.Reset();
    if (audio) audio->Start();
    presenterWake.notify_all();
}

void PlayerCore::Hold() {
    mode = Mode::Held;
    clock.Stop();
    trim.Reset();
    if (audio) audio->Stop();
    presenterWake.notify_all();
}

void PlayerCore::FollowSound() {
    if (!audio || !facts.hasAudio) return;
    LONGLONG played = 0;
    // Sound run out or left out tells nothing of the device's rate: followed again from a new start.
    if (soundDropped || audio->Queued() == 0 || !audio->Played(&played)) {
        soundDropped = false;
        trim.Reset();
        return;
    }
    const LONGLONG by = trim.Observe(clock.RealTime(), played, clock.Now());
    if (by == 0) return;
    clock.Move(by);
    clockMovedBySound += by;
}

SIZE PlayerCore::FillSize() const {
    const SIZE room{ring.RoomWidth(), ring.RoomHeight()};
    // A drawn size larger than the ring's room in either direction falls back to the room.
    const bool fits = drawnSize.cx > 0 && drawnSize.cy > 0 && drawnSize.cx <= room.cx && drawnSize.cy <= room.cy;
    return fits ? drawnSize : room;
}
