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
    bool Running() const { return running_; }
    LONGLONG Now() const;

private:
    LONGLONG Ticks() const;

    LONGLONG frequency_ = 1;
    LONGLONG position_ = 0;   // where it stood when it last started or stopped
    LONGLONG startTicks_ = 0;
    bool running_ = false;
};
