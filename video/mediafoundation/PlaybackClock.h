// A player's clock: the media position, moving at the rate of the performance counter while it
// runs. Not locked: its player's lock guards it.
#pragma once

#include <windows.h>

class PlaybackClock {
public:
    PlaybackClock();

    void Start();                 // moves on from where it stands
    void Stop();                  // stands where it is
    void Set(LONGLONG position);  // stands at position (100 ns)
    void Move(LONGLONG by);       // on or back by so much, running or not
    bool Running() const { return running_; }
    LONGLONG Now() const;
    // The performance counter's time, in 100 ns: what the clock runs by.
    LONGLONG RealTime() const;

private:
    LONGLONG Ticks() const;
    LONGLONG ToTime(LONGLONG ticks) const;

    LONGLONG frequency_ = 1;
    LONGLONG position_ = 0;   // where it stood when it last started or stopped
    LONGLONG startTicks_ = 0;
    bool running_ = false;
};
