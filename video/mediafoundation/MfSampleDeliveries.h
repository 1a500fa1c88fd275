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

    explicit MfSampleDeliveries(std::chrono::milliseconds longestWait = std::chrono::milliseconds(50))
        : longestWait_(longestWait) {}

    // Called by the grabber's callback as it takes a sample and once it is done with it.
    void Begin();
    void End(LONGLONG sampleTime, LONGLONG sampleDuration);

    // Waits (at most longestWait) until no delivery runs and the next sample is not due within a
    // margin. clock is the one the grabber's timers are set on; where it gives no time, or a time
    // before the sample it delivered last, the next one is reckoned from when that delivery began.
    // frameDuration is the stream's (100 ns, 0 when unknown).
    void WaitUntilClear(IMFPresentationClock* clock, LONGLONG frameDuration);

private:
    bool NextSampleIsFar(const MFTIME* now, LONGLONG frameDuration) const;

    const std::chrono::milliseconds longestWait_;
    std::mutex lock_;
    std::condition_variable ended_;
    unsigned delivering_ = 0;  // counted: nothing promises the grabber one call at a time
    bool delivered_ = false;
    unsigned count_ = 0;
    Clock::time_point lastBegin_{};
    Clock::time_point lastEnd_{};
    LONGLONG lastTime_ = 0;  // presentation time, 100 ns
    LONGLONG lastDuration_ = 0;
};
