#include "mediafoundation/AudioClockTrim.h"

#include <algorithm>

namespace {

constexpr LONGLONG MS = 10000;  // 100 ns
// A device's count moves by whole buffers (a few tens of milliseconds) and settles only once its
// own queue has filled after a start.
constexpr LONGLONG SETTLE = 1000 * MS;
// How far the count may stray from real time and still be a clock: a device's crystal is within a
// tenth of a per cent, and the count moves in steps. Nothing is followed before a rate can be told
// from the steps: a count at 95 per cent of real time is found out before it has moved the clock.
constexpr LONGLONG RATE_SLACK_PER_THOUSAND = 5;
constexpr LONGLONG COUNT_STEPS = 60 * MS;
constexpr LONGLONG JUDGE_AFTER = 5000 * MS;
// Picture and sound this far apart are brought together again, to within CLOSE: lip sync holds
// well within both, and the count's steps never move the clock back and forth.
constexpr LONGLONG APART = 30 * MS;
constexpr LONGLONG CLOSE = 10 * MS;
// The most the clock moves, per thousand of the time that passed: frames keep their order and
// their pace to the eye.
constexpr LONGLONG MOST_PER_THOUSAND = 10;

}  // namespace

LONGLONG AudioClockTrim::Observe(LONGLONG real, LONGLONG played, LONGLONG clock) {
    if (!started_) {
        started_ = true;
        anchored_ = false;
        startReal_ = real;
        return 0;
    }
    if (!anchored_) {
        if (real - startReal_ < SETTLE) return 0;
        anchored_ = true;
        anchorReal_ = lastReal_ = real;
        anchorPlayed_ = played;
        anchorClock_ = clock;
        return 0;
    }
    const LONGLONG passed = real - anchorReal_;
    const LONGLONG sound = played - anchorPlayed_;
    const LONGLONG sinceLast = std::max<LONGLONG>(real - lastReal_, 0);
    lastReal_ = real;
    if (passed < JUDGE_AFTER) return 0;
    const LONGLONG stray = sound > passed ? sound - passed : passed - sound;
    if (stray > passed / 1000 * RATE_SLACK_PER_THOUSAND + COUNT_STEPS) {
        // No clock to follow: judged again from a new start.
        started_ = true;
        anchored_ = trimming_ = false;
        startReal_ = real;
        return 0;
    }
    const LONGLONG drift = sound - (clock - anchorClock_);  // > 0: the sound is ahead of the picture
    const LONGLONG apart = drift < 0 ? -drift : drift;
    if (apart >= APART) trimming_ = true;
    if (apart <= CLOSE) trimming_ = false;
    if (!trimming_) return 0;
    const LONGLONG most = sinceLast * MOST_PER_THOUSAND / 1000;
    return std::clamp(drift, -most, most);
}
