// mfxrun.exe on tests/stress/many.json: eight video objects (three playing and starting again at
// their end, one paused from its creation, one pausing and going on, one paused for good, two given
// another file every two seconds) and four blur objects over a 1280 x 720 frame at 50 turns a
// second. Nothing fails, the paused videos stand still and the playing
// ones keep ending and starting again to the last round, and between figures taken in the same turn
// of the application's round nothing grew: child windows and graphs in the table exactly, handles and
// heap blocks in use no more than Wine's own media graph keeps for each file the switches open
// (measured here, in this process, with the bare graph sequence).
//
// CI runs a bounded number of turns; MFX_MANY_SECONDS=60 (or more) runs that long instead.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MfxrunFigures.h"
#include "MfxrunProcess.h"
#include "TestPaths.h"

namespace {

using stress::FiguresLine;
using stress::OpeningCost;

constexpr int FIGURES_EVERY = 200;  // a whole round of many.json: the pauses and both switches
// Four rounds, two of them warm-up, and 45 turns to make up the last opening's time. Each opening is
// a chance of the platform fault below; longer runs are for MFX_MANY_SECONDS.
constexpr int CI_TURNS = 4 * FIGURES_EVERY + 45;
constexpr int ASKED_RATE = 50;
constexpr int VIDEOS = 8;

// many.json's events by their index: videos 1, 2 and 3, which play all the time, starting again.
const int ALWAYS_PLAYING_AGAIN_EVENTS[] = {0, 1, 2};

struct FileSwitch {
    int event;
    const char* object;
    std::string file;
};

TEST(ManyObjects, EightVideosAndFourBlursRunAndGrowNothing) {
    const std::vector<FileSwitch> switches = {
        {9, "video7", mfxtest::MediaPath("many_7.avi")},
        {10, "video7", mfxtest::SourcePath("examples/media/clip.avi")},
        {11, "video8", mfxtest::MediaPath("video_only_320x240.avi")},
        {12, "video8", mfxtest::MediaPath("many_8.avi")},
    };
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<OpeningCost> costs;
    double mostHandles = 0;
    for (const FileSwitch& s : switches) {
        costs.push_back(stress::BareGraphCost(s.file, true, 5));
        mostHandles = std::max(mostHandles, costs.back().handles);
        std::printf("[ figures ] Wine's bare graph keeps per opening of %s: %.1f handles, %.0f heap bytes\n",
                    s.file.c_str(), costs.back().handles, costs.back().heapBytes);
    }
    CoUninitialize();

    const std::string dir = mfxtest::FreshOutputDir("many");
    const std::string trace = dir + "\\trace.jsonl";
    std::vector<std::string> args = {"many.json", "--hidden", "--figures", std::to_string(FIGURES_EVERY),
                                      "--trace", trace};
    unsigned timeoutMs = 240000;
    if (const char* seconds = std::getenv("MFX_MANY_SECONDS"); seconds && std::atoi(seconds) > 0) {
        args.insert(args.end(), {"--seconds", seconds});
        timeoutMs = static_cast<unsigned>(std::atoi(seconds)) * 1000u + 240000u;
    } else {
        args.insert(args.end(), {"--turns", std::to_string(CI_TURNS)});
    }
    // Every clip here is silent. Without its audio driver Wine's filter search writes filter data 6
    // times an opening instead of 16, and so reaches the read past a buffer that the record
    // tests/platform/wine-filter-data-overread.tests describes that much less often.
    std::string overrides = "winealsa.drv=d";
    if (const char* given = std::getenv("WINEDLLOVERRIDES"); given && *given) overrides = std::string(given) + ";" + overrides;
    SetEnvironmentVariableA("WINEDLLOVERRIDES", overrides.c_str());
    mfxtest::ProcessResult run = mfxtest::RunMfxrun(args, timeoutMs, mfxtest::SourcePath("tests/stress"));
    std::printf("%s", run.out.c_str());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("objects: 12 running of 12"), std::string::npos);
    EXPECT_NE(run.out.find("errors: none"), std::string::npos);
    EXPECT_EQ(run.err.find("mfxrun:"), std::string::npos) << run.err;

    // The rate held is a figure, not a check: on a machine busy with other work (the whole suite
    // beside it) the loop gets too little of a core to make up every turn an opening costs.
    const stress::LoopSummary summary = stress::ReadLoopSummary(run.out);
    ASSERT_TRUE(summary.found) << "no summary line";
    EXPECT_EQ(summary.asked, ASKED_RATE);
    std::printf("[ figures ] rate held: %.1f turns a second of %d asked\n", summary.rate, ASKED_RATE);

    const std::vector<FiguresLine> lines = stress::RegularFigures(run.out);
    ASSERT_GE(lines.size(), 4u) << "too few figures to compare after the warm-up";
    // The first two rounds are the warm-up: libraries, filters and the allocators' pools arrive there.
    const FiguresLine& first = lines[1];
    const FiguresLine& last = lines.back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FiguresLine& line = lines[i];
        EXPECT_EQ(line.figures.frameChildren, first.figures.frameChildren) << "turn " << line.turn;
        EXPECT_EQ(line.figures.graphsInTable, static_cast<std::size_t>(VIDEOS)) << "turn " << line.turn;
        EXPECT_EQ(line.figures.userObjects, first.figures.userObjects) << "turn " << line.turn;
        EXPECT_EQ(line.figures.gdiObjects, first.figures.gdiObjects) << "turn " << line.turn;
        if (i > 0) {
            // In whole milliseconds: this platform's printf can botch the carry of a rounded fraction.
            std::printf("[ figures ] round to turn %lld: %ld ms\n", static_cast<long long>(line.turn),
                        std::lround(1000 * (line.seconds - lines[i - 1].seconds)));
        }
    }

    const std::vector<nlohmann::json> records = mfxtest::ReadTrace(trace);
    ASSERT_FALSE(records.empty());
    const int64_t lastTurn = records.back()["turn"].get<int64_t>();
    double pausedTime = -1;
    for (const nlohmann::json& record : records) {
        const int64_t turn = record["turn"].get<int64_t>();
        EXPECT_TRUE(record["errors"].empty()) << "turn " << turn << ": " << record["errors"].dump();
        // Created without "Play video at start": on its first frame, all along.
        EXPECT_EQ(record["watch"]["video4.Video Time("].get<double>(), 0.0) << "turn " << turn;
        // Paused in turn 25: where it stopped then, from the next turn on.
        if (turn == 30) pausedTime = record["watch"]["video6.Video Time("].get<double>();
        if (turn > 30) {
            EXPECT_EQ(record["watch"]["video6.Video Time("].get<double>(), pausedTime) << "turn " << turn;
        }
    }
    EXPECT_GE(pausedTime, 0.0);

    // The playing videos went on ending and starting again to the last round.
    for (const int event : ALWAYS_PLAYING_AGAIN_EVENTS) {
        const std::vector<int64_t> again = mfxtest::FiredTurns(records, event);
        const int64_t clipRuns = lastTurn / (2 * ASKED_RATE);  // a 2-second clip
        EXPECT_GE(static_cast<int64_t>(again.size()), clipRuns / 2) << "event " << event;
        EXPECT_TRUE(!again.empty() && again.back() > lastTurn - FIGURES_EVERY) << "event " << event;
    }

    // Every switch opened its file (last error 0 in its turn); count those between the figures.
    double wineHandles = 0, wineHeap = 0;
    int openings = 0;
    for (std::size_t s = 0; s < switches.size(); ++s) {
        const std::string watch = std::string(switches[s].object) + ".Last Error(";
        const std::vector<int64_t> turns = mfxtest::FiredTurns(records, switches[s].event);
        EXPECT_GE(turns.size(), static_cast<std::size_t>(lastTurn / (2 * FIGURES_EVERY))) << switches[s].file;
        for (const nlohmann::json& record : records) {
            const int64_t turn = record["turn"].get<int64_t>();
            if (std::find(turns.begin(), turns.end(), turn) == turns.end()) continue;
            EXPECT_EQ(record["watch"][watch], 0) << switches[s].file << " in turn " << turn;
            if (turn <= first.turn || turn > last.turn) continue;
            ++openings;
            wineHandles += std::ceil(mostHandles);
            wineHeap += costs[s].heapBytes;
        }
    }
    ASSERT_GT(openings, 0) << "no file switch between the figures";

    const long long handlesGrew = static_cast<long long>(last.figures.handles) - first.figures.handles;
    const long long heapGrew =
        static_cast<long long>(last.figures.heapBytes) - static_cast<long long>(first.figures.heapBytes);
    const long long bytesGrew =
        static_cast<long long>(last.figures.privateBytes) - static_cast<long long>(first.figures.privateBytes);
    std::printf("[ figures ] many objects: %lld turns in %.2f s (%.2f a second), processor %.1f %% of a core\n",
                summary.turns, summary.seconds, summary.rate, summary.processorPercent);
    std::printf("[ figures ] from turn %lld to %lld, %d files opened; grew: frame children %d, graphs %lld, "
                "handles %lld (Wine's graphs %.0f), heap bytes %lld (Wine's graphs %.0f), private bytes %lld\n",
                static_cast<long long>(first.turn), static_cast<long long>(last.turn), openings,
                last.figures.frameChildren - first.figures.frameChildren,
                static_cast<long long>(last.figures.graphsInTable) -
                    static_cast<long long>(first.figures.graphsInTable),
                handlesGrew, wineHandles, heapGrew, wineHeap, bytesGrew);
    stress::ExpectHandlesAndHeapWithinWines(lines, wineHandles, wineHeap);
    mfxtest::RemoveOutputDirIfAllPassed(dir);
}

}  // namespace
