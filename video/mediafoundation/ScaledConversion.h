// A decoded picture made into BGRA at the size it is drawn at rather than its own: each drawn pixel
// takes the source pixel nearest its centre (as a stretch without smoothing picks), and only the
// rows picked are converted. Drawing the result is then a copy instead of a stretch on the host's
// thread, and a large frame shown small converts a fraction of its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mediafoundation/Nv12ToBgra.h"

// For each of `to` places, the one of `from` whose span covers its centre; to and from above 0.
void NearestPicks(int from, int to, int* picks);

// Keeps its picks and a row of scratch between frames of one size. One thread's.
class ScaledConversion {
public:
    // out holds outHeight rows of outWidth * 4 bytes, outStride apart, neither size beyond the
    // picture's nor below 1; false (nothing written) otherwise.
    bool ConvertNv12(const Nv12Picture& picture, YuvMatrix matrix, uint8_t* out, ptrdiff_t outStride, int outWidth,
                     int outHeight, ConversionPath path = FastestConversionPath());
    // The same for top-down BGRA rows (rowStride apart; negative walks up from the first row given).
    bool PickBgra(const uint8_t* rows, ptrdiff_t rowStride, int width, int height, uint8_t* out,
                  ptrdiff_t outStride, int outWidth, int outHeight);

private:
    bool Prepare(int width, int height, int outWidth, int outHeight);
    void PickColumns(const uint8_t* line, uint8_t* out, int outWidth) const;

    std::vector<int> columns_, rows_;
    std::vector<uint8_t> line_;
    int from_[2] = {0, 0}, to_[2] = {0, 0};
};
