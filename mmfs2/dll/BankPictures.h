// Pictures of each application's image bank, by application identifier and image handle.
#pragma once

#include <cstdint>
#include <vector>

#include "core/PixelView.h"

namespace mmfs2 {

struct BankPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;  // ColourToWord layout, top row first
    Colour transparent = 0;
};

const BankPicture* FindBankPicture(uint32_t applicationId, uint32_t image);
bool AddBankPicture(uint32_t applicationId, uint32_t image, BankPicture picture);
bool RemoveBankPicture(uint32_t applicationId, uint32_t image);
void ClearBank(uint32_t applicationId);
int BankCount(uint32_t applicationId);

}  // namespace mmfs2
