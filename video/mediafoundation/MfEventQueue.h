// The events of a player, queued from its threads and taken on the host thread. Each push posts
// the notify message unless one is still outstanding; each kind waits at most once (a generation
// ends once and fails once), so the queue is a fixed array and a push never allocates. Events of a
// generation the player has since left are dropped.
#pragma once

#include <windows.h>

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
    static constexpr int KINDS = 3;
    MfEventKind events_[KINDS] = {};
    int count_ = 0;
    HWND window_;
    UINT message_;
    unsigned generation_ = 0;
    bool posted_ = false;
};
