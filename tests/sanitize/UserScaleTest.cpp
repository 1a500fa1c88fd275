// The shift from a decoder's picture setting to the author's scale, at the 32-bit limits, under the
// undefined-behaviour sanitizer: an addition that overflows stops the program.
#include <gtest/gtest.h>

#include <climits>

#include "UserScale.h"

namespace {

TEST(UserScale, DecoderValuesAtTheLimitsWrapWithoutOverflow) {
    const struct {
        int32_t decoder;
        int32_t user;
    } cases[] = {
        {0, 128},
        {-128, 0},
        {INT32_MAX, INT32_MIN + 127},
        {INT32_MAX - 127, INT32_MIN},
        {INT32_MAX - 128, INT32_MAX},
        {INT32_MIN, INT32_MIN + 128},
    };
    for (const auto& c : cases) {
        volatile int32_t decoder = c.decoder;  // computed at run time, where the sanitizer looks
        EXPECT_EQ(CodecToUserScale(decoder), c.user) << c.decoder;
    }
}

}  // namespace
