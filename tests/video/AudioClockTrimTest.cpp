// The Media Foundation player's clock following the sound device: two minutes of presenter passes
// against devices whose count of played sound runs true, slow, fast, in coarse steps, ahead by a
// constant, at a rate no device has, or stops. The clock is modelled as the player's is: real time
// plus every move the trim asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "mediafoundation/AudioClockTrim.h"

namespace {

constexpr LONGLONG MS = 10000;  // 100 ns
constexpr LONGLONG PASS = 20 * MS;
constexpr LONGLONG RUN = 120000 * MS;

struct Device {
    const char* name;
    std::function<LONGLONG(LONGLONG real)> played;
    bool followed;       // the clock is to keep with the count's pace
    LONGLONG mostMovedMs;  // and to move by no more than this in all
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

LONGLONG Steps(LONGLONG time, LONGLONG step) { return time / step * step; }

class AudioClockTrimCases : public testing::TestWithParam<Device> {};

TEST_P(AudioClockTrimCases, TheClockKeepsWithATrueCountAndNoOther) {
    const Device& device = GetParam();
    AudioClockTrim trim;
    LONGLONG moved = 0;
    LONGLONG lastClock = 0;
    LONGLONG worstApart = 0;
    const LONGLONG from = 8000 * MS;  // settled and judged, and time to close what drifted meanwhile
    LONGLONG playedFrom = 0, clockFrom = 0;
    for (LONGLONG real = 0; real <= RUN; real += PASS) {
        const LONGLONG played = device.played(real);
        const LONGLONG by = trim.Observe(real, played, real + moved);
        // Frames keep their order and pace: the clock moves by at most a hundredth of a pass.
        ASSERT_LE(std::llabs(by), PASS / 100) << device.name << " at " << real / MS << " ms";
        moved += by;
        ASSERT_GE(real + moved, lastClock) << device.name;
        lastClock = real + moved;
        if (real == from) playedFrom = played, clockFrom = real + moved;
        if (real > from)
            worstApart = std::max(worstApart, std::llabs((played - playedFrom) - (real + moved - clockFrom)));
    }
    // Lip sync holds within 45 ms; the trim lets them part by 30 before it closes the gap.
    if (device.followed) {
        EXPECT_LE(worstApart, 40 * MS) << device.name;
    }
    EXPECT_LE(std::llabs(moved), device.mostMovedMs * MS) << device.name;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AudioClockTrimCases,
    testing::Values(
        Device{"true", [](LONGLONG real) { return real; }, true, 0},
        Device{"true in 23 ms buffers", [](LONGLONG real) { return Steps(real, 232200); }, true, 0},
        Device{"0.3 per cent slow", [](LONGLONG real) { return real - real * 3 / 1000; }, true, 360},
        Device{"0.5 per cent fast", [](LONGLONG real) { return real + real * 5 / 1000; }, true, 600},
        Device{"0.3 per cent slow in 23 ms buffers",
               [](LONGLONG real) { return Steps(real - real * 3 / 1000, 232200); }, true, 360},
        Device{"600 ms ahead of real time", [](LONGLONG real) { return real + 600 * MS; }, true, 0},
        Device{"at 95 per cent", [](LONGLONG real) { return real * 95 / 100; }, false, 5},
        Device{"at 110 per cent", [](LONGLONG real) { return real * 110 / 100; }, false, 5},
        Device{"stopping after 10 s", [](LONGLONG real) { return std::min(real, 10000 * MS); }, false, 5}),
    [](const testing::TestParamInfo<Device>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(AudioClockTrim, AStretchBegunAgainFollowsFromItsOwnStart) {
    // A device 0.5 per cent slow, its count back at 0 after every seek at 20 s and 40 s: each stretch
    // is judged on its own, and the clock never follows the count's return to 0.
    AudioClockTrim trim;
    LONGLONG moved = 0, movedBefore = 0;
    for (LONGLONG real = 0; real <= 60000 * MS; real += PASS) {
        if (real == 20000 * MS || real == 40000 * MS) {
            trim.Reset();
            EXPECT_LT(moved - movedBefore, -50 * MS) << "the slow device was not followed before " << real / MS;
            movedBefore = moved;
        }
        const LONGLONG since = real % (20000 * MS);
        moved += trim.Observe(real, since - since * 5 / 1000, real + moved);
    }
    EXPECT_LT(moved - movedBefore, -50 * MS);
    EXPECT_GT(moved, -3 * 100 * MS) << "more than the three stretches' drift";
}

}  // namespace
