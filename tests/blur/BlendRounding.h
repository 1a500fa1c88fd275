// How the loaded surface library rounds its 50 % blend. The tests compute expected pixels with it,
// so that they hold on any library: ours truncates, the one of tests/othersurface rounds up, or halves
// to even with its pixel loops "half-even".
#pragma once

namespace blurtest {

enum class Rounding { Truncates, RoundsUp, HalvesToEven };

// Measured on 1 x 1 surfaces, again whenever other pixel loops have been selected; any rounding but
// these three fails the test that asks.
Rounding BlendRounding();
const char* RoundingName(Rounding rounding);

// 1 when the library's mean of two channel values rounds up, 0 otherwise.
inline int BlendRoundsUp() { return BlendRounding() == Rounding::RoundsUp ? 1 : 0; }

// The mean of two channel values as one blend of the loaded library makes it.
inline int LibraryMean(int a, int b) {
    const int sum = a + b, below = sum >> 1;
    switch (BlendRounding()) {
        case Rounding::RoundsUp: return (sum + 1) >> 1;
        case Rounding::HalvesToEven: return below + (sum & below & 1);
        default: return below;
    }
}

}  // namespace blurtest
