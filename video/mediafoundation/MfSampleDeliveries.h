// Which sample the sample grabber delivered last, so that the session's clock can be paused or
// stopped away from the clock timer that delivers each sample. Under Wine 8 a timer cancelled (by
// the clock's pause or stop) once it has fired but before its invoke took it off the clock is
// released twice, and a pool thread later calls through the freed timer. The window opens at the
// next sample's due time and, under load, may stay open for long: the timer's work item waits for
// a pool thread.
#pragma once

#include <windows.h>
#include <mfidl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

class MfSampleDeliveries {
public:
    using Clock = std::chrono::steady_clock;

    // Called by the grabber's callback as it takes a sample and once it is done with it.
    void Begin();
    void End(LONGLONG sampleTime, LONGLONG sampleDuration);

    // Waits (at most 50 ms) until no delivery runs and clock is short of the next sample's due
    // time by a margin. clock is the one the grabber's timers are set on.
    void WaitUntilClear(IMFPresentationClock* clock, LONGLONG frameDuration);

private:
    std::mutex lock_;
    std::condition_variable ended_;
    bool delivering_ = false;
    bool delivered_ = false;
    unsigned count_ = 0;
    Clock::time_point lastEnd_{};
    LONGLONG lastTime_ = 0;  // presentation time, 100 ns
    LONGLONG lastDuration_ = 0;
};
