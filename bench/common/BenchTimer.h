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

// Median milliseconds of each call of works, timed in turn within each round: on a shared machine
// the load drifts from second to second, and taking turns lets every side see the same drift.
inline std::vector<double> MedianEachMs(const std::vector<std::function<void()>>& works, int runs = 51,
                                        int warmup = 5) {
    for (int i = 0; i < warmup; ++i)
        for (const auto& work : works) work();
    std::vector<std::vector<double>> times(works.size());
    for (auto& t : times) t.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        for (std::size_t k = 0; k < works.size(); ++k) {
            double start = NowMs();
            works[k]();
            times[k].push_back(NowMs() - start);
        }
    }
    std::vector<double> medians;
    for (auto& t : times) {
        std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
        medians.push_back(t[runs / 2]);
    }
    return medians;
}

struct PairMs {
    double first;
    double second;
};
inline PairMs MedianPairMs(const std::function<void()>& first, const std::function<void()>& second,
                           int runs = 51, int warmup = 5) {
    std::vector<double> m = MedianEachMs({first, second}, runs, warmup);
    return {m[0], m[1]};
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

// The middle value (0 of none), and the largest.
inline double Median(const std::vector<double>& values) {
    if (values.empty()) return 0;
    std::vector<double> v(values.begin(), values.end());
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Milliseconds of processor time the whole process has used, every thread of it.
inline double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

// The folder of the running program, with its trailing separator.
inline std::string ProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

}  // namespace mfxbench
