// Pixel memory of memory surfaces. Fresh memory from the system costs a page fault per 4 KB page the
// first time it is touched; a display that makes and frees its work surfaces every turn (the blur's)
// paid as much for that as for half its passes. So the last few large blocks freed are kept and
// given, cleared, to the next surface that needs as much.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mmfs2 {

// bytes of zeroed memory, or null.
uint8_t* TakePixels(std::size_t bytes);
// Gives back what TakePixels answered for the same byte count.
void GivePixels(uint8_t* pixels, std::size_t bytes);

}  // namespace mmfs2
