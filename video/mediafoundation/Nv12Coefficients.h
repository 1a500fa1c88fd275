// The conversion's fixed-point coefficients (times 64), shared by the reference and the vector paths
// so that they cannot drift apart. Studio range: luma 16-235, chroma 16-240 around 128.
#pragma once

#include <cstdint>

#include "mediafoundation/Nv12ToBgra.h"

struct YuvCoefficients {
    int16_t luma;      // Y - 16
    int16_t vToRed;    // V - 128
    int16_t uToGreen;  // U - 128, subtracted
    int16_t vToGreen;  // V - 128, subtracted
    int16_t uToBlue;   // U - 128
};

constexpr YuvCoefficients BT601_COEFFICIENTS{75, 102, 25, 52, 129};
constexpr YuvCoefficients BT709_COEFFICIENTS{75, 115, 14, 34, 135};
constexpr int COEFFICIENT_SHIFT = 6;
constexpr int ROUNDING = 1 << (COEFFICIENT_SHIFT - 1);

inline const YuvCoefficients& CoefficientsOf(YuvMatrix matrix) {
    return matrix == YuvMatrix::Bt709 ? BT709_COEFFICIENTS : BT601_COEFFICIENTS;
}

// The vector paths add in 16 bits with saturation. Only a blue or red sum above 32767 saturates,
// and any sum that large clamps to 255 anyway; the luma term alone stays below 32767 (239 * 75) and
// every negative sum above -32768, so the reference in plain ints gives the same bytes.
inline int SaturatedSum(int a, int b) {
    const int sum = a + b;
    return sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum);
}

inline uint8_t ClampToByte(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}
