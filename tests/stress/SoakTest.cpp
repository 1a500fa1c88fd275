// mfxrun.exe on a long run of tests/stress/soak.json, which gives the video another file every ten
// turns (good clips, a file that is no media, a missing file) and changes the blur every fifteen:
// every file change answers as its file deserves to the end, the process exits cleanly, and between
// figures taken in the same turn of the application's round nothing grew: child windows and graphs
// in the table exactly, handles and heap blocks in use no more than Wine's own media graph keeps for
// each file it opens (measured here, in this process, with the bare graph sequence).
//
// CI runs a bounded number of turns; MFX_SOAK_SECONDS=60 (or more) runs that long instead.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MfxrunFigures.h"
#include "MfxrunProcess.h"
#include "ProcessFigures.h"
#include "TestPaths.h"

namespace {

using mfx::ProcessFigures;
using mfxtest::MediaPath;
using stress::BareGraphCost;
using stress::FiguresLine;
using stress::OpeningCost;
using stress::RegularFigures;

constexpr int FIGURES_EVERY = 240;  // a whole round of soak.json: its files and the blur's changes
constexpr int CI_TURNS = 5 * FIGURES_EVERY;

// soak.json's file changes by their event, and the last error each leaves in its turn.
struct FileChange {
    int event;
    const char* what;
    bool opensGraph;  // a missing file is refused before any graph is built
    int lastError;
};
const FileChange FILE_CHANGES[] = {
    {0, "the test clip", true, 0},
    {1, "a missing file", false, 1},
    {2, "no media", true, -1},
    {3, "the example clip", true, 0},
};

TEST(Soak, FileChangesForAWhileInMfxrunLeaveNothingGrowing) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const OpeningCost good = BareGraphCost(MediaPath("video_only_320x240.avi"), true, 10);
    const OpeningCost bad = BareGraphCost(MediaPath("not_media.avi"), false, 10);
    std::printf("[ figures ] Wine's bare graph keeps per opening: clip %.1f handles, %.0f private bytes, "
                "%.0f heap bytes; no media %.1f handles, %.0f private bytes, %.0f heap bytes\n",
                good.handles, good.privateBytes, good.heapBytes, bad.handles, bad.privateBytes, bad.heapBytes);
    CoUninitialize();

    const std::string dir = mfxtest::FreshOutputDir("soak");
    const std::string trace = dir + "\\trace.jsonl";
    std::vector<std::string> args = {"soak.json", "--hidden", "--figures", std::to_string(FIGURES_EVERY),
                                      "--trace", trace};
    unsigned timeoutMs = 540000;  // within the test's own deadline
    if (const char* seconds = std::getenv("MFX_SOAK_SECONDS"); seconds && std::atoi(seconds) > 0) {
        args.insert(args.end(), {"--seconds", seconds});
        timeoutMs = static_cast<unsigned>(std::atoi(seconds)) * 1000u + 300000u;
    } else {
        args.insert(args.end(), {"--turns", std::to_string(CI_TURNS)});
    }
    const DWORD start = GetTickCount();
    mfxtest::ProcessResult run = mfxtest::RunMfxrun(args, timeoutMs, mfxtest::SourcePath("tests/stress"));
    std::printf("%s", run.out.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("errors: none"), std::string::npos);
    EXPECT_EQ(run.err.find("mfxrun:"), std::string::npos) << run.err;

    const std::vector<FiguresLine> lines = RegularFigures(run.out);
    ASSERT_GE(lines.size(), 3u) << "too few figures to compare after the warm-up";
    // The first two rounds are the warm-up: libraries, filters and the allocators' pools arrive there.
    const FiguresLine& first = lines[1];
    const FiguresLine& last = lines.back();
    for (const FiguresLine& line : lines) {
        EXPECT_EQ(line.figures.frameChildren, first.figures.frameChildren) << "turn " << line.turn;
        EXPECT_EQ(line.figures.graphsInTable, first.figures.graphsInTable) << "turn " << line.turn;
        EXPECT_EQ(line.figures.userObjects, first.figures.userObjects) << "turn " << line.turn;
        EXPECT_EQ(line.figures.gdiObjects, first.figures.gdiObjects) << "turn " << line.turn;
    }

    // Every file change, from the first turn to the last, answered as its file deserves.
    std::map<int, int> changes;
    int graphsOpened = 0, goodOpened = 0;
    for (const nlohmann::json& record : mfxtest::ReadTrace(trace)) {
        const int64_t turn = record["turn"].get<int64_t>();
        EXPECT_TRUE(record["errors"].empty()) << "turn " << turn << ": " << record["errors"].dump();
        for (const nlohmann::json& fired : record["fired"]) {
            for (const FileChange& change : FILE_CHANGES) {
                if (fired.get<int>() != change.event) continue;
                EXPECT_EQ(record["watch"]["clip.Last Error("], change.lastError)
                    << change.what << " in turn " << turn;
                if (turn <= first.turn || turn > last.turn) continue;
                ++changes[change.event];
                graphsOpened += change.opensGraph;
                goodOpened += change.opensGraph && change.lastError == 0;
            }
        }
    }
    int fileChanges = 0;
    for (const auto& [event, count] : changes) fileChanges += count;
    ASSERT_EQ(changes.size(), std::size(FILE_CHANGES)) << "every kind of file change ran between the figures";

    const long long handlesGrew = static_cast<long long>(last.figures.handles) - first.figures.handles;
    const long long bytesGrew =
        static_cast<long long>(last.figures.privateBytes) - static_cast<long long>(first.figures.privateBytes);
    const long long heapGrew =
        static_cast<long long>(last.figures.heapBytes) - static_cast<long long>(first.figures.heapBytes);
    const int badOpened = graphsOpened - goodOpened;
    // Wine keeps 72 or 73 handles of an opening, good clip or not media, not always the same: the
    // whole number above the larger mean, for every opening.
    const double wineHandles = graphsOpened * std::ceil(std::max(good.handles, bad.handles));
    const double wineBytes = goodOpened * good.privateBytes + badOpened * bad.privateBytes;
    const double wineHeap = goodOpened * good.heapBytes + badOpened * bad.heapBytes;
    std::printf("[ figures ] soak: %lld turns, %d file changes (%d graphs opened) from turn %lld to %lld, "
                "%lu ms in all\n",
                static_cast<long long>(last.turn - first.turn), fileChanges, graphsOpened,
                static_cast<long long>(first.turn), static_cast<long long>(last.turn),
                static_cast<unsigned long>(GetTickCount() - start));
    std::printf("[ figures ] grew: frame children %d, graphs %lld, handles %lld (Wine's graphs %.0f), "
                "heap bytes %lld (Wine's graphs %.0f), private bytes %lld (Wine's graphs %.0f)\n",
                last.figures.frameChildren - first.figures.frameChildren,
                static_cast<long long>(last.figures.graphsInTable) - static_cast<long long>(first.figures.graphsInTable),
                handlesGrew, wineHandles, heapGrew, wineHeap, bytesGrew, wineBytes);
    stress::ExpectHandlesAndHeapWithinWines(lines, wineHandles, wineHeap);
    mfxtest::RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
