/*
 * Moves each slot through its uses: TakeFree marks it Filling, Queue appends it, ShowDue or
 * ShowFirst pops it from the front, and Show frees the slot displayed before it. The extra slot,
 * OPENING, goes between Kept and Shown instead and is never queued. Queue does not sort, so frames
 * must arrive in time order.
 */
#include "mediafoundation/VideoFrameRing.h"

#include <cstring>
#include <new>

HRESULT VideoFrameRing::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) return E_INVALIDARG;
    // Multiplied in 64 bits, where two positive ints times 4 still fit, so the limit below is
    // tested on the true size.
    const unsigned long long bytes = 4ULL * static_cast<unsigned>(width) * static_cast<unsigned>(height);
    if (bytes > 0x7FFFFFFFULL) return E_OUTOFMEMORY;
    for (int slot = 0; slot < SLOTS; ++slot) {
        slots_[slot].pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
        if (!slots_[slot].pixels) {
            for (Slot& made : slots_) made.pixels.reset();
            return E_OUTOFMEMORY;
        }
    }
    width_ = width;
    height_ = height;
    return S_OK;
}

int VideoFrameRing::TakeFree() {
    for (int slot = 0; slot < SLOTS; ++slot) {
        // A slot can be Free and still pinned, when another frame was shown while it was being
        // drawn; filling it then would change the picture under the drawing.
        if (slots_[slot].use == Use::Free && slot != pinned_ && slots_[slot].pixels) {
            slots_[slot].use = Use::Filling;
            return slot;
        }
    }
    return NONE;
}

void VideoFrameRing::Queue(int slot, LONGLONG time, int width, int height) {
    slots_[slot].time = time;
    slots_[slot].width = width;
    slots_[slot].height = height;
    slots_[slot].use = Use::Queued;
    // The array has room for each ordinary slot once, so a slot may be queued only once for each
    // time TakeFree hands it out.
    queued_[queuedCount_++] = slot;
}

void VideoFrameRing::GiveBack(int slot) { slots_[slot].use = Use::Free; }

void VideoFrameRing::Show(int slot) {
    // The opening goes back to Kept, not Free, so that its picture can be shown again.
    if (shown_ != NONE) slots_[shown_].use = shown_ == OPENING ? Use::Kept : Use::Free;
    shown_ = slot;
    ++shownSerial_;
    slots_[slot].use = Use::Shown;
}

bool VideoFrameRing::KeepOpening(int slot, LONGLONG time) {
    // The pixels tell whether a copy was made, as the use alone can't: it reads Shown, not Kept,
    // while the opening is displayed.
    if (slots_[OPENING].pixels || !slots_[slot].pixels) return false;
    const size_t bytes = static_cast<size_t>(slots_[slot].width) * 4 * static_cast<size_t>(slots_[slot].height);
    slots_[OPENING].pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!slots_[OPENING].pixels) return false;
    std::memcpy(slots_[OPENING].pixels.get(), slots_[slot].pixels.get(), bytes);
    slots_[OPENING].time = time;
    slots_[OPENING].width = slots_[slot].width;
    slots_[OPENING].height = slots_[slot].height;
    slots_[OPENING].use = Use::Kept;
    return true;
}

bool VideoFrameRing::ShowOpening() {
    if (slots_[OPENING].use != Use::Kept) return false;
    Show(OPENING);
    return true;
}

// Needs a non-empty queue; both callers check the count first.
int VideoFrameRing::PopQueued() {
    const int first = queued_[0];
    for (int i = 1; i < queuedCount_; ++i) queued_[i - 1] = queued_[i];
    --queuedCount_;
    return first;
}

// With frames at 0, 40 and 80 queued and now at 50, the frame at 0 is freed unseen, 40 is shown
// and 80 stays queued.
bool VideoFrameRing::ShowDue(LONGLONG now) {
    int due = NONE;
    while (queuedCount_ > 0 && slots_[queued_[0]].time <= now) {
        if (due != NONE) slots_[due].use = Use::Free;
        due = PopQueued();
    }
    if (due == NONE) return false;
    Show(due);
    return true;
}

bool VideoFrameRing::ShowFirst() {
    if (queuedCount_ == 0) return false;
    const int first = PopQueued();
    Show(first);
    return true;
}

void VideoFrameRing::DropQueued() {
    for (int i = 0; i < queuedCount_; ++i) slots_[queued_[i]].use = Use::Free;
    queuedCount_ = 0;
}

int VideoFrameRing::PinShown() {
    pinned_ = shown_;
    return pinned_;
}

bool VideoFrameRing::Unpin() {
    const int slot = pinned_;
    pinned_ = NONE;
    // A slot still on display is not free yet; the next Show releases it.
    return slot != NONE && slot != OPENING && slots_[slot].use == Use::Free;
}

bool VideoFrameRing::HasFree() const {
    for (int slot = 0; slot < SLOTS; ++slot)
        if (slots_[slot].use == Use::Free && slot != pinned_ && slots_[slot].pixels) return true;
    return false;
}
