// The events of a player, queued from Media Foundation's threads and taken on the host thread.
// Each push posts the notify message unless one is still outstanding; a new frame waits at most
// once. Events of a session the player has since replaced (its generation) are dropped.
#pragma once

#include <windows.h>

#include <deque>

#include "mediafoundation/PlayerLock.h"

enum class MfEventKind { Ended, NewFrame, Failed };

class MfEventQueue {
public:
    MfEventQueue(HWND notifyWindow, UINT notifyMessage);

    void Push(MfEventKind kind, unsigned generation);
    bool Take(MfEventKind* kind);

    // From now on only events of this generation count; the waiting ones of others are dropped.
    void SetGeneration(unsigned generation);
    // No message is posted any more (the player is going away).
    void Disconnect();

private:
    PlayerLock lock_;
    std::deque<MfEventKind> events_;
    HWND window_;
    UINT message_;
    unsigned generation_ = 0;
    bool posted_ = false;
};
