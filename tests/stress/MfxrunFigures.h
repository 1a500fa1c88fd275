// What the long runs through mfxrun.exe read and compare: the figures lines that --figures prints,
// and what Wine's own media graph keeps of each file it opens, with no object around it.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessFigures.h"

namespace stress {

using mfx::ProcessFigures;

struct FiguresLine {
    int64_t turn = 0;
    double seconds = 0;  // since the loop began
    ProcessFigures figures;
};

// "mfxrun: figures at turn T, S s: actions run A, frame children C, graphs in the table G, ..."
inline std::vector<FiguresLine> RegularFigures(const std::string& out) {
    std::vector<FiguresLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        long long turn = 0, actions = 0;
        unsigned long long graphs = 0, privateBytes = 0, heapBytes = 0;
        unsigned long handles = 0, user = 0, gdi = 0;
        int children = 0;
        double seconds = 0;
        if (std::sscanf(text.c_str(),
                        "mfxrun: figures at turn %lld, %lf s: actions run %lld, frame children %d, graphs in the "
                        "table %llu, private bytes %llu, handles %lu, USER objects %lu, GDI objects %lu, "
                        "heap bytes %llu",
                        &turn, &seconds, &actions, &children, &graphs, &privateBytes, &handles, &user, &gdi,
                        &heapBytes) != 10) {
            continue;
        }
        FiguresLine line;
        line.turn = turn;
        line.seconds = seconds;
        line.figures.frameChildren = children;
        line.figures.graphsInTable = graphs;
        line.figures.privateBytes = privateBytes;
        line.figures.handles = handles;
        line.figures.userObjects = user;
        line.figures.gdiObjects = gdi;
        line.figures.heapBytes = heapBytes;
        lines.push_back(line);
    }
    return lines;
}

// What Wine's media services keep of each graph opened and released, with no object around it.
struct OpeningCost {
    double handles = 0;
    double privateBytes = 0;
    double heapBytes = 0;
};

// Only openings that answer as the file deserves are counted: under load Wine's media services now
// and then fail to make one of their elements, and such an opening keeps less.
inline OpeningCost BareGraphCost(const std::string& file, bool renders, int rounds) {
    wchar_t name[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, name, MAX_PATH);
    auto open = [&] {
        IGraphBuilder* graph = nullptr;
        if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    reinterpret_cast<void**>(&graph)))) {
            ADD_FAILURE() << "no filter graph";
            return false;
        }
        const bool rendered = SUCCEEDED(graph->RenderFile(name, nullptr));
        graph->Release();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return rendered == renders;
    };
    for (int i = 0; i < 3; ++i) open();  // the first ones load the filters
    OpeningCost cost;
    int counted = 0;
    for (int i = 0; i < 3 * rounds && counted < rounds; ++i) {
        const ProcessFigures before = ProcessFigures::Take(nullptr);
        if (!open()) continue;
        const ProcessFigures after = ProcessFigures::Take(nullptr);
        cost.handles += static_cast<double>(after.handles) - before.handles;
        cost.privateBytes += static_cast<double>(after.privateBytes) - static_cast<double>(before.privateBytes);
        cost.heapBytes += static_cast<double>(after.heapBytes) - static_cast<double>(before.heapBytes);
        ++counted;
    }
    EXPECT_EQ(counted, rounds) << "openings of " << file << " that answered as the file deserves";
    if (counted == 0) return cost;
    cost.handles = std::max(0.0, cost.handles / counted);
    cost.privateBytes = std::max(0.0, cost.privateBytes / counted);
    cost.heapBytes = std::max(0.0, cost.heapBytes / counted);
    return cost;
}

// What grew from the first line after the warm-up (the second) to the last, against what Wine's own
// graphs keep of the files opened between them. Handles: Wine's and 16 (a handle left behind by
// each opening, or a window's, would be dozens over the run). The heap blocks in use, which the
// allocators' committing in steps of megabytes does not move (committed memory is printed only):
// Wine's share and 256 KB over the run; in the median round, Wine's share and 64 KB, which 1 KB
// left behind every few turns exceeds.
inline void ExpectHandlesAndHeapWithinWines(const std::vector<FiguresLine>& lines, double wineHandles,
                                            double wineHeap) {
    ASSERT_GE(lines.size(), 3u);
    const ProcessFigures& first = lines[1].figures;
    const ProcessFigures& last = lines.back().figures;
    EXPECT_LE(static_cast<double>(last.handles) - first.handles, wineHandles + 16);
    EXPECT_LE(static_cast<double>(last.heapBytes) - static_cast<double>(first.heapBytes), wineHeap + 256.0 * 1024);
    std::vector<double> rounds;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        rounds.push_back(static_cast<double>(lines[i].figures.heapBytes) -
                         static_cast<double>(lines[i - 1].figures.heapBytes));
    }
    std::sort(rounds.begin(), rounds.end());
    const double medianRound = rounds[rounds.size() / 2];
    const double wineRound = wineHeap / static_cast<double>(rounds.size());
    std::printf("[ figures ] heap bytes in the median round: %.0f (Wine's graphs %.0f)\n", medianRound, wineRound);
    EXPECT_LE(medianRound, wineRound + 64.0 * 1024);
}

// The summary's "mfxrun: FILE: T turns in S s (R turns a second, A asked)" and its processor line.
struct LoopSummary {
    bool found = false;
    long long turns = 0;
    double seconds = 0;
    double rate = 0;
    int asked = 0;
    double processorPercent = -1;
};

inline LoopSummary ReadLoopSummary(const std::string& out) {
    LoopSummary summary;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        const std::size_t at = text.find(" turns in ");
        if (text.rfind("mfxrun: ", 0) == 0 && at != std::string::npos) {
            const std::size_t count = text.rfind(' ', at - 1);
            summary.found = std::sscanf(text.c_str() + count + 1, "%lld turns in %lf s (%lf turns a second, %d asked)",
                                        &summary.turns, &summary.seconds, &summary.rate, &summary.asked) == 4;
        }
        std::sscanf(text.c_str(), "  processor: %lf %% of one core", &summary.processorPercent);
    }
    return summary;
}

}  // namespace stress
