// The library's blend of two colours, and how it rounds a mean that falls halfway: up, or to the even
// neighbour. The choice goes with the pixel loops that Mmfs2SelectKernels names.
#pragma once

#include <windows.h>

namespace othersurface {

enum class Halves { Up, ToEven };

// The rounding that blends use from now on; Up at load.
void SelectHalves(Halves halves);
Halves SelectedHalves();

// The mean of source and destination, each channel, with the source's weight parameter / 128
// (clamped to 0..128), rounded to nearest, halves as selected.
COLORREF Blend(COLORREF source, COLORREF destination, int parameter);

}  // namespace othersurface
