// Pictures of the frame window as a person sees it: its client area read back from the screen, so
// that child windows (the video's player window) are in it, written as PNG files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mfx::app {

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB words, top row first
};

// The window's client area as it is on the screen now. False with the reason.
bool CaptureClientArea(HWND window, ScreenPicture* picture, std::string* error);

// Makes the folder and those above it that are missing; false when it is not there afterwards.
bool MakeDirectories(const std::string& dir);

class SnapshotWriter {
public:
    // dir empty: pictures are asked for but nothing is written.
    explicit SnapshotWriter(std::string dir) : dir_(std::move(dir)) {}
    bool enabled() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }
    // Creates the folder; false with the reason.
    bool Prepare(std::string* error);
    // Writes DIR/NAME.png; answers the file's name (without the folder), empty on failure.
    std::string Write(HWND window, const std::string& name, std::string* error);
    int written() const { return written_; }

private:
    std::string dir_;
    int written_ = 0;
};

}  // namespace mfx::app
