#include "mediafoundation/MfSampleDeliveries.h"

#include <algorithm>
#include <climits>
#include <thread>

namespace {
using std::chrono::milliseconds;
// Media Foundation's unit of time.
using HundredNs = std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>;
// The timer's invoke goes on for a little after the callback returns.
constexpr milliseconds CLEAR_AFTER_DELIVERY{3};
// Kept from the next due time (100 ns): the timer fires on the system clock, converted from the
// presentation clock when it was set.
constexpr LONGLONG CLEAR_BEFORE_DUE = 80000;
// A frame interval outside these (100 ns) is a stamp no stream plays at, not one to time by.
constexpr LONGLONG SHORTEST_INTERVAL = 10000;       // 1000 frames a second
constexpr LONGLONG LONGEST_INTERVAL = 100000000;    // 10 s a frame
// Assumed when neither the sample nor the stream tells a believable interval: a short one, so
// that an unknown rate makes the wait longer, never the pause nearer a delivery.
constexpr LONGLONG DEFAULT_INTERVAL = 166667;       // 60 frames a second

// Stamps come from the file and the clock from the session: neither is trusted not to overflow.
LONGLONG SaturatingAdd(LONGLONG a, LONGLONG b) {
    LONGLONG sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LLONG_MAX : LLONG_MIN;
    return sum;
}

bool Believable(LONGLONG interval) {
    return interval >= SHORTEST_INTERVAL && interval <= LONGEST_INTERVAL;
}

// The shorter of the two believable intervals: the sooner the next sample may be due.
LONGLONG NextInterval(LONGLONG sampleDuration, LONGLONG frameDuration) {
    const bool sample = Believable(sampleDuration);
    const bool stream = Believable(frameDuration);
    if (sample && stream) return std::min(sampleDuration, frameDuration);
    if (sample) return sampleDuration;
    if (stream) return frameDuration;
    return DEFAULT_INTERVAL;
}
}  // namespace

void MfSampleDeliveries::Begin() {
    std::lock_guard<std::mutex> hold(lock_);
    ++delivering_;
    lastBegin_ = Clock::now();
}

void MfSampleDeliveries::End(LONGLONG sampleTime, LONGLONG sampleDuration) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (delivering_ > 0) --delivering_;
        delivered_ = true;
        ++count_;
        lastEnd_ = Clock::now();
        lastTime_ = sampleTime;
        lastDuration_ = sampleDuration;
    }
    ended_.notify_all();
}

void MfSampleDeliveries::WaitUntilClear(IMFPresentationClock* clock, LONGLONG frameDuration) {
    std::unique_lock<std::mutex> hold(lock_);
    const Clock::time_point deadline = Clock::now() + longestWait_;
    while (Clock::now() < deadline) {
        const unsigned seen = count_;
        if (delivering_ > 0) {
            ended_.wait_until(hold, deadline, [&] { return delivering_ == 0; });
            continue;
        }
        if (delivered_) {
            const Clock::time_point settled = std::min(lastEnd_ + CLEAR_AFTER_DELIVERY, deadline);
            if (Clock::now() < settled) {
                hold.unlock();
                std::this_thread::sleep_until(settled);
                hold.lock();
                continue;
            }
            // The clock is read without the lock, so that no lock of the clock's is ever taken
            // under ours, which the grabber's callback takes on the clock's timer thread.
            hold.unlock();
            MFTIME now = 0;
            const bool timed = clock && SUCCEEDED(clock->GetTime(&now));
            hold.lock();
            if (count_ != seen || delivering_ > 0) continue;
            if (NextSampleIsFar(timed ? &now : nullptr, frameDuration)) return;
        }
        // The next sample is due (or the first one is): its timer may have fired already.
        ended_.wait_until(hold, deadline, [&] { return count_ != seen; });
    }
}

// With lock_ held. now is the presentation clock's time, null when it gave none.
bool MfSampleDeliveries::NextSampleIsFar(const MFTIME* now, LONGLONG frameDuration) const {
    const LONGLONG interval = NextInterval(lastDuration_, frameDuration);
    if (now) {
        const LONGLONG nearest = SaturatingAdd(*now, CLEAR_BEFORE_DUE);
        // A clock behind the sample it had delivered has moved back (or never ran with it): its
        // time says nothing of when the next timer fires.
        if (nearest >= lastTime_) return nearest < SaturatingAdd(lastTime_, interval);
    }
    // The delivery began when its sample was due.
    const auto margin = std::chrono::duration_cast<Clock::duration>(HundredNs(CLEAR_BEFORE_DUE));
    const auto due = lastBegin_ + std::chrono::duration_cast<Clock::duration>(HundredNs(interval));
    return Clock::now() + margin < due;
}
