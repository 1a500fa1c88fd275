#include "mediafoundation/MfSampleDeliveries.h"

#include <thread>

namespace {
using std::chrono::milliseconds;
// The timer's invoke goes on for a little after the callback returns.
constexpr milliseconds CLEAR_AFTER_DELIVERY{3};
// Kept from the next due time (100 ns): the timer fires on the system clock, converted from the
// presentation clock when it was set.
constexpr LONGLONG CLEAR_BEFORE_DUE = 80000;
// The frame interval assumed when neither the sample nor the stream tells one.
constexpr LONGLONG DEFAULT_INTERVAL = 400000;
constexpr milliseconds LONGEST_WAIT{50};
}  // namespace

void MfSampleDeliveries::Begin() {
    std::lock_guard<std::mutex> hold(lock_);
    delivering_ = true;
}

void MfSampleDeliveries::End(LONGLONG sampleTime, LONGLONG sampleDuration) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        delivering_ = false;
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
    const Clock::time_point deadline = Clock::now() + LONGEST_WAIT;
    while (Clock::now() < deadline) {
        const unsigned seen = count_;
        if (delivering_) {
            ended_.wait_until(hold, deadline, [&] { return !delivering_; });
            continue;
        }
        if (delivered_) {
            if (Clock::now() < lastEnd_ + CLEAR_AFTER_DELIVERY) {
                hold.unlock();
                std::this_thread::sleep_until(lastEnd_ + CLEAR_AFTER_DELIVERY);
                hold.lock();
                continue;
            }
            LONGLONG interval = lastDuration_ > 0 ? lastDuration_ : frameDuration;
            if (interval <= 0) interval = DEFAULT_INTERVAL;
            MFTIME now = 0;
            if (!clock || FAILED(clock->GetTime(&now))) return;
            if (now + CLEAR_BEFORE_DUE < lastTime_ + interval) return;
        }
        // The next sample is due (or the first one is): its timer may have fired already.
        ended_.wait_until(hold, deadline, [&] { return count_ != seen; });
    }
}
