#include "mediafoundation/MfEventQueue.h"

#include <algorithm>
#include <mutex>

MfEventQueue::MfEventQueue(HWND notifyWindow, UINT notifyMessage)
    : window_(notifyWindow), message_(notifyMessage) {}

void MfEventQueue::Push(MfEventKind kind, unsigned generation) {
    std::lock_guard<PlayerLock> hold(lock_);
    if (generation != generation_) return;
    if (kind == MfEventKind::NewFrame &&
        std::find(events_.begin(), events_.end(), MfEventKind::NewFrame) != events_.end())
        return;
    events_.push_back(kind);
    if (!posted_ && window_) posted_ = PostMessageW(window_, message_, 0, 0) != FALSE;
}

bool MfEventQueue::Take(MfEventKind* kind) {
    std::lock_guard<PlayerLock> hold(lock_);
    if (events_.empty()) {
        // Cleared only here, under the lock, so that a push after this posts again.
        posted_ = false;
        return false;
    }
    *kind = events_.front();
    events_.pop_front();
    return true;
}

void MfEventQueue::SetGeneration(unsigned generation) {
    std::lock_guard<PlayerLock> hold(lock_);
    generation_ = generation;
    events_.clear();
}

void MfEventQueue::Disconnect() {
    std::lock_guard<PlayerLock> hold(lock_);
    window_ = nullptr;
}
