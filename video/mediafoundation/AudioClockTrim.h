// Keeps a player's clock with the sound the device plays. The clock runs on the performance
// counter; a sound device runs on a crystal of its own, some hundredths of a per cent apart, which
// over a long file parts picture and sound by more than the eye forgives. So while sound plays, the
// device's count of played sound is followed: where it drifts from the clock by more than a few
// milliseconds, the clock is moved toward it, at most a hundredth of the time that passes.
//
// Only the drift is followed, never where the count stands: a device may count what it handed on,
// a constant time ahead of what is heard. A count whose rate is far from real time is no clock (a
// device that stalls or underruns, a driver that counts wrongly): it is let go and judged again
// from a new start. Not locked: its player's lock guards it.
#pragma once

#include <windows.h>

class AudioClockTrim {
public:
    // A new stretch of sound: a start, a seek, an underrun, sound dropped.
    void Reset() { anchored_ = started_ = trimming_ = false; }

    // real: the performance counter's time; played: the device's count; clock: the player's clock,
    // all in 100 ns and taken together. Answers how far to move the clock (0: not at all).
    LONGLONG Observe(LONGLONG real, LONGLONG played, LONGLONG clock);

private:
    bool started_ = false;   // a stretch begun, waiting for the device to settle
    bool anchored_ = false;  // measuring from the anchor
    bool trimming_ = false;  // moving the clock until it is close to the sound again
    LONGLONG startReal_ = 0;
    LONGLONG anchorReal_ = 0, anchorPlayed_ = 0, anchorClock_ = 0;
    LONGLONG lastReal_ = 0;
};
