// The latest video frame of a player: written on the sample grabber's thread, drawn with GDI on
// the host's. Rows are kept top-down whatever the order the samples carry.
#pragma once

#include <windows.h>

#include <mutex>
#include <vector>

class MfFrameStore {
public:
    MfFrameStore();
    ~MfFrameStore();
    MfFrameStore(const MfFrameStore&) = delete;
    MfFrameStore& operator=(const MfFrameStore&) = delete;

    // The layout of the samples to come: stride in bytes, negative when the rows are bottom-up.
    void SetLayout(int width, int height, LONG stride);

    // Keeps the next frame that arrives and ignores the ones after it until Resume: how a frame is
    // shown while the session is brought to a pause. FrameHeld is signalled once it is kept.
    void HoldNextFrame();
    void Resume();
    HANDLE FrameHeld() const { return held_event_; }

    // Copies one RGB32 sample in; false when it was ignored (held, or shorter than the layout).
    bool Write(const BYTE* data, DWORD size);

    // Stretches the frame into dest; false when there is none.
    bool Draw(HDC dc, const RECT& dest);
    bool HasFrame();

private:
    std::mutex lock_;
    std::vector<BYTE> pixels_;  // top-down, width * 4 bytes a row
    int width_ = 0;
    int height_ = 0;
    LONG stride_ = 0;
    bool has_frame_ = false;
    bool hold_next_ = false;
    bool holding_ = false;
    HANDLE held_event_;
};
