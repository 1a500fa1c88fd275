// Timing for the benchmarks: QueryPerformanceCounter, a warm-up, then the median of many runs.
// Benchmarks print figures; nothing here decides pass or fail.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace mfxbench {

inline double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Median milliseconds of one call of `work`, after `warmup` untimed calls.
inline double MedianMs(const std::function<void()>& work, int runs = 51, int warmup = 5) {
    for (int i = 0; i < warmup; ++i) work();
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        double start = NowMs();
        work();
        times.push_back(NowMs() - start);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// Median milliseconds of each of two calls, timed alternately in the same loop: on a shared machine
// the load drifts from second to second, and alternating lets both sides see the same drift.
struct PairMs {
    double first;
    double second;
};
inline PairMs MedianPairMs(const std::function<void()>& first, const std::function<void()>& second,
                           int runs = 51, int warmup = 5) {
    for (int i = 0; i < warmup; ++i) {
        first();
        second();
    }
    std::vector<double> a, b;
    a.reserve(runs);
    b.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        double start = NowMs();
        first();
        double middle = NowMs();
        second();
        b.push_back(NowMs() - middle);
        a.push_back(middle - start);
    }
    std::nth_element(a.begin(), a.begin() + runs / 2, a.end());
    std::nth_element(b.begin(), b.begin() + runs / 2, b.end());
    return {a[runs / 2], b[runs / 2]};
}

// One line of the shared table: goal, case, the two sides, their ratio and the goal's limit.
// scripts/bench collects these lines from every benchmark into one table.
inline void Row(const std::string& goal, const std::string& scenario, const std::string& ours,
                double oursValue, const std::string& reference, double referenceValue,
                double ratio, const std::string& target) {
    std::printf("ROW|%s|%s|%s %.4f|%s %.4f|%.2f|%s\n", goal.c_str(), scenario.c_str(), ours.c_str(),
                oursValue, reference.c_str(), referenceValue, ratio, target.c_str());
    std::fflush(stdout);
}

}  // namespace mfxbench
