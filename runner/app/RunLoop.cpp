#include "RunLoop.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "Clock.h"

namespace mfx::app {

namespace {

constexpr double CATCH_UP_SECONDS = 1.0;

// Processor seconds of this process so far, every thread (the media's as well as the loop's).
double ProcessorSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

}  // namespace

RunResult RunLoop(AppEngine& engine, const RunLimits& limits) {
    RunResult result;
    const double period = 1.0 / (limits.rate > 0 ? limits.rate : 50);
    const double start = Seconds();
    const double startCpu = ProcessorSeconds();
    double due = start;
    for (;;) {
        if (limits.turns && engine.turns() >= *limits.turns) break;
        if (limits.seconds && Seconds() - start >= *limits.seconds) break;
        engine.Turn();
        if (limits.afterTurn) limits.afterTurn();
        if (engine.ended()) {
            result.endedByApplication = true;
            break;
        }
        due += period;
        // Turns missed behind an action that took a while (a file opened: a few turns' time) are run
        // at once, so that the turns keep up with the clock; a loop that fell far behind (a dialog, a
        // debugger) starts afresh instead of racing.
        double now = Seconds();
        if (now - due > std::max(CATCH_UP_SECONDS, 4 * period)) due = now;
        while ((now = Seconds()) < due) {
            DWORD wait = static_cast<DWORD>((due - now) * 1000.0) + 1;
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) {
                engine.Host().PumpMessages();
            }
            if (engine.ended()) break;
        }
        if (engine.ended()) {
            result.endedByApplication = true;
            break;
        }
    }
    result.turns = engine.turns();
    result.seconds = Seconds() - start;
    result.rate = result.seconds > 0 ? static_cast<double>(result.turns) / result.seconds : 0;
    result.cpuShare = result.seconds > 0 ? (ProcessorSeconds() - startCpu) / result.seconds : 0;
    return result;
}

}  // namespace mfx::app
