// The image bank of one application (pictures by handle, as objects attach them with
// AttachBankImage). Everything added is removed again when the bank object goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mfx {

class ImageBank {
public:
    explicit ImageBank(uint32_t applicationId) : applicationId_(applicationId) {}
    ~ImageBank();
    ImageBank(const ImageBank&) = delete;
    ImageBank& operator=(const ImageBank&) = delete;

    uint32_t applicationId() const { return applicationId_; }
    // Pixel words 0x00RRGGBB, rows top first. Handle 0 is refused (it means "no picture").
    bool AddPixels(uint32_t handle, int width, int height, const std::vector<uint32_t>& words,
                   COLORREF transparent = 0);
    // A .bmp file; the path as the Windows side sees it.
    bool AddBitmapFile(uint32_t handle, const std::string& path);
    bool Remove(uint32_t handle);
    int Count() const;

private:
    uint32_t applicationId_;
};

}  // namespace mfx
