// A player's decoded frames: a few BGRA pictures, filled by the reader in turn, queued in time
// order and shown one at a time; the one being drawn is pinned and never filled meanwhile. Nothing
// is copied between slots. Each slot has room for the file's size and holds its picture at the
// size it was filled at (the size it is drawn at, where that is smaller), rows packed. Not locked:
// its player's lock guards every call, and a slot taken to be filled or pinned to be drawn is the
// only one touched outside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

class VideoFrameRing {
public:
    static constexpr int SLOTS = 4;
    static constexpr int NONE = -1;

    // Room for SLOTS pictures of width x height; E_OUTOFMEMORY when it cannot be had.
    HRESULT Allocate(int width, int height);
    int RoomWidth() const { return width_; }
    int RoomHeight() const { return height_; }

    bool HasFree() const;
    // A free slot to fill, or NONE; Queue or GiveBack return it.
    int TakeFree();
    uint8_t* Pixels(int slot) { return slots_[slot].pixels.get(); }
    // What a slot holds: width x height, within the room, its rows width * 4 bytes apart.
    int Width(int slot) const { return slots_[slot].width; }
    int Height(int slot) const { return slots_[slot].height; }
    // A filled slot queued with its time and the size it was filled at.
    void Queue(int slot, LONGLONG time, int width, int height);
    void GiveBack(int slot);

    bool HasQueued() const { return queuedCount_ > 0; }
    LONGLONG FirstQueuedTime() const { return slots_[queued_[0]].time; }
    // The newest queued frame due at now (every one before it let go) is shown; with no now, the
    // first queued one. True when the frame shown changed.
    bool ShowDue(LONGLONG now);
    bool ShowFirst();
    void DropQueued();

    // A copy of the file's first frame, kept for the player's life: a seek to the start shows it at
    // once, while the reader is still on its way back there (what hides a loop's gap). The copy is
    // made once, of a slot just filled; false when its room cannot be had.
    bool KeepOpening(int slot, LONGLONG time);
    bool HasOpening() const { return slots_[OPENING].use == Use::Kept; }
    LONGLONG OpeningTime() const { return slots_[OPENING].time; }
    // Shows the kept first frame; false without one.
    bool ShowOpening();

    int Shown() const { return shown_; }
    // Changes each time another frame is shown (the same picture shown again counts as another).
    unsigned ShownSerial() const { return shownSerial_; }
    LONGLONG ShownTime() const { return shown_ == NONE ? 0 : slots_[shown_].time; }
    // The shown frame, kept from filling until Unpin; NONE when none is shown.
    int PinShown();
    // True when the slot let go is free to fill (another frame was shown while it was drawn).
    bool Unpin();

private:
    static constexpr int OPENING = SLOTS;  // the kept first frame, never filled by the reader
    enum class Use { Free, Filling, Queued, Shown, Kept };
    struct Slot {
        std::unique_ptr<uint8_t[]> pixels;
        LONGLONG time = 0;
        int width = 0;
        int height = 0;
        Use use = Use::Free;
    };
    void Show(int slot);
    int PopQueued();

    Slot slots_[SLOTS + 1];
    // In time order; a fixed array, so that the reader's thread never allocates to queue a frame.
    int queued_[SLOTS] = {};
    int queuedCount_ = 0;
    int shown_ = NONE;
    unsigned shownSerial_ = 0;
    int pinned_ = NONE;
    int width_ = 0;
    int height_ = 0;
};
