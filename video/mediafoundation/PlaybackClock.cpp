/*
 * Computes the media position as a stored base plus the counter time elapsed since the last start,
 * so nothing has to tick while it runs.
 */
#include "mediafoundation/PlaybackClock.h"

PlaybackClock::PlaybackClock() {
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) frequency_ = frequency.QuadPart;
}

LONGLONG PlaybackClock::Ticks() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void PlaybackClock::Start() {
    if (running_) return;
    startTicks_ = Ticks();
    running_ = true;
}

void PlaybackClock::Stop() {
    // Has to come before running_ is cleared, since Now adds the elapsed time only while the clock
    // runs.
    position_ = Now();
    running_ = false;
}

void PlaybackClock::Set(LONGLONG position) {
    position_ = position;
    // Restarts the count, so a running clock does not add time from before the move.
    startTicks_ = Ticks();
}

void PlaybackClock::Move(LONGLONG by) { position_ += by; }

LONGLONG PlaybackClock::ToTime(LONGLONG ticks) const {
    // In two parts: ticks times 10^7 would overflow after some 15 minutes at a 10 MHz counter.
    return ticks / frequency_ * 10000000LL + ticks % frequency_ * 10000000LL / frequency_;
}

LONGLONG PlaybackClock::Now() const {
    if (!running_) return position_;
    return position_ + ToTime(Ticks() - startTicks_);
}

LONGLONG PlaybackClock::RealTime() const { return ToTime(Ticks()); }
