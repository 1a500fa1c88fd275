// The presenter's thread: the clock's side of a player. It shows the frames as they fall due,
// starts the clock and the sound once a start has what it needs, and tells the end once everything
// was read and played. The host learns of both through the player's events.
#include <algorithm>
#include <chrono>

#include "mediafoundation/PlayerCore.h"

namespace {

// The longest the presenter sleeps while running with no frame queued: a bound on how late it
// notices anything the clock brings (the end of a sound file, the sound's pace). With a frame
// queued it sleeps until that falls due: whatever changes that (a seek, a pause, a frame queued
// before it) wakes it.
constexpr LONGLONG LONGEST_SLEEP = 200000;  // 100 ns
// Held, nothing falls due: every change that matters then (a start, a seek, a frame queued) wakes
// the presenter, and this bound only backs that up: a held player's threads cost next to nothing.
constexpr LONGLONG HELD_SLEEP = 10000000;

void Present(PlayerCore& core) {
    if (core.showNext && core.ring.ShowFirst()) {
        core.showNext = false;
        core.frameShown = true;
        core.events.Push(MfEventKind::NewFrame, core.generation);
        core.hostWake.notify_all();
        core.readerWake.notify_all();  // the frame shown before has its slot back
    } else if (core.showNext && (!core.facts.hasVideo || core.videoEnded)) {
        core.showNext = false;  // nothing left to show
        core.hostWake.notify_all();
    }
    if (core.mode == PlayerCore::Mode::Starting && core.ReadyToRun()) core.Run();
    if (core.mode != PlayerCore::Mode::Running) return;
    core.FollowSound();
    const LONGLONG now = core.clock.Now();
    if (core.ring.ShowDue(now)) {
        core.events.Push(MfEventKind::NewFrame, core.generation);
        core.readerWake.notify_all();
    }
    if (core.AllPlayed(now)) {
        core.Hold();
        if (FAILED(core.readError)) core.events.Push(MfEventKind::Failed, core.generation);
        core.events.Push(MfEventKind::Ended, core.generation);
    }
}

LONGLONG SleepFor(const PlayerCore& core) {
    if (core.mode != PlayerCore::Mode::Running) return HELD_SLEEP;
    const LONGLONG now = core.clock.Now();
    const LONGLONG until = core.ring.HasQueued() ? core.ring.FirstQueuedTime()
                                                 : std::min(now + LONGEST_SLEEP, std::max(now, core.ContentEnd()));
    return std::max<LONGLONG>(until - now, 10000);
}

}  // namespace

void RunPresenter(const std::shared_ptr<PlayerCore>& core) {
    std::unique_lock<PlayerLock> held(core->lock);
    while (!core->stopping) {
        if (core->opened && SUCCEEDED(core->openResult)) Present(*core);
        const LONGLONG sleep = SleepFor(*core);
        core->presenterWake.wait_for(held, std::chrono::microseconds(sleep / 10));
    }
}
