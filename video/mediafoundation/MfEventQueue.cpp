/*
 * Collects events under one lock and hands them out oldest first. The taker has to call Take until
 * it returns false, since only that empty answer lets a later Push post a message again.
 */
#include "mediafoundation/MfEventQueue.h"

#include <algorithm>
#include <mutex>

MfEventQueue::MfEventQueue(HWND notifyWindow, UINT notifyMessage)
    : window_(notifyWindow), message_(notifyMessage) {}

void MfEventQueue::Push(MfEventKind kind, unsigned generation) {
    std::lock_guard<PlayerLock> hold(lock_);
    if (generation != generation_) return;
    // Two NewFrame pushes before a Take are taken as one.
    if (std::find(events_, events_ + count_, kind) != events_ + count_ || count_ == KINDS) return;
    events_[count_++] = kind;
    // If the post fails, posted_ stays false and the next event queued tries again.
    if (!posted_ && window_) posted_ = PostMessageW(window_, message_, 0, 0) != FALSE;
}

bool MfEventQueue::Take(MfEventKind* kind) {
    std::lock_guard<PlayerLock> hold(lock_);
    if (count_ == 0) {
        // Cleared only here, under the lock, so that a push after this posts again.
        posted_ = false;
        return false;
    }
    *kind = events_[0];
    std::copy(events_ + 1, events_ + count_, events_);
    --count_;
    return true;
}

void MfEventQueue::SetGeneration(unsigned generation) {
    std::lock_guard<PlayerLock> hold(lock_);
    generation_ = generation;
    count_ = 0;
}

void MfEventQueue::Disconnect() {
    std::lock_guard<PlayerLock> hold(lock_);
    window_ = nullptr;
}
