// A floating-point value read as a 32-bit integer, the way the positions and lengths are answered.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Toward zero; values out of the 32-bit range saturate and NaN reads 0 instead of being undefined.
inline int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
