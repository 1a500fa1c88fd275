/*
 * Forwards each call to the surface library under one application identifier, turning its BOOL
 * answers into bool; the destructor clears that identifier's whole bank.
 */
#include "ImageBank.h"

#include "SurfaceHost.h"

namespace mfx {

ImageBank::~ImageBank() { Mmfs2BankClear(applicationId_); }

bool ImageBank::AddPixels(uint32_t handle, int width, int height, const std::vector<uint32_t>& words,
                          COLORREF transparent) {
    // The word count must match exactly, so 3 x 2 needs 6; widening before the product avoids int
    // overflow.
    if (width <= 0 || height <= 0 || words.size() != static_cast<std::size_t>(width) * height) return false;
    return Mmfs2BankAddPixels(applicationId_, handle, width, height, words.data(), transparent) != FALSE;
}

bool ImageBank::AddBitmapFile(uint32_t handle, const std::string& path) {
    return Mmfs2BankAddBitmapFile(applicationId_, handle, path.c_str()) != FALSE;
}

bool ImageBank::Remove(uint32_t handle) { return Mmfs2BankRemove(applicationId_, handle) != FALSE; }

int ImageBank::Count() const { return Mmfs2BankCount(applicationId_); }

}  // namespace mfx
