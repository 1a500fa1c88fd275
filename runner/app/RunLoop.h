// The host's loop at a fixed rate: one turn, then sleep until the next turn is due or a message
// arrives (messages are handled while waiting), never busy.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "AppEngine.h"

namespace mfx::app {

struct RunLimits {
    int rate = 50;                   // turns per second
    std::optional<int64_t> turns;    // stop after this many turns
    std::optional<double> seconds;   // stop after this long
    std::function<void()> afterTurn;  // called after each turn, before the wait for the next
};

struct RunResult {
    int64_t turns = 0;
    double seconds = 0;   // from the first turn to the end of the last
    double rate = 0;      // turns per second held
    double cpuShare = 0;  // processor time of the whole process during the loop over its wall time
    bool endedByApplication = false;  // the end action, or the frame window closed
};

RunResult RunLoop(AppEngine& engine, const RunLimits& limits);

}  // namespace mfx::app
