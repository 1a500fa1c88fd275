// Pictures: bitmaps decoded by the system's own bitmap loader, and each application's image bank.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "Body.h"

namespace othersurface {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;  // 0x00RRGGBB, top row first
    COLORREF transparent = 0;
};

// A bitmap resource of a module, or a .bmp file. Its transparent colour is its top-left pixel.
bool LoadBitmapResource(HINSTANCE module, int resource, Picture& out);
bool LoadBitmapFile(const char* path, Picture& out);

// Gives the body the picture's pixels at the picture's size, in the body's depth if it has one.
bool TakePicture(Body& body, const Picture& picture, const char* operation);

const Picture* FindBankPicture(uint32_t applicationId, uint32_t image);
bool AddBankPicture(uint32_t applicationId, uint32_t image, Picture picture);
bool RemoveBankPicture(uint32_t applicationId, uint32_t image);
void ClearBank(uint32_t applicationId);
int BankCount(uint32_t applicationId);

}  // namespace othersurface
