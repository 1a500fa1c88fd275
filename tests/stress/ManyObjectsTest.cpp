// mfxrun.exe on an application of eight video objects and four blur objects over a 1280 x 720 frame
// at 50 turns a second, once on the media graph alone (tests/stress/many.json) and once, in the
// prefix kind like a stock Windows, with objects on both media engines (many-engines.json): videos
// playing and starting again at their end, one cued on its first frame from its creation, one
// pausing and going on, one paused for good, two given another file every two seconds (on the
// second application crossing from the graph to Media Foundation and back). Nothing fails, the
// cued and paused videos stand still and the playing ones keep ending and starting again to the
// last round, and between figures taken in the same turn of the application's round nothing grew:
// child windows exactly, graphs in the table exactly as many as objects stand on the graph then,
// handles and heap blocks in use no more than Wine keeps for each file the switches open and each
// Media Foundation session the objects build (measured here, in this process, with the platform's
// bare graph and the bare player).
//
// What the run does is read from the application file: which objects get a new file in which event,
// which start again, the file each was created on. Which files are Media Foundation's the table
// below says, and the platform's bare graph agrees for each file the switches open: it renders the
// graph's files and none of the others.
//
// CI runs a bounded number of turns; MFX_MANY_SECONDS=60 (or more) runs that long instead.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AppReader.h"
#include "MfxrunFigures.h"
#include "MfxrunProcess.h"
#include "TestPaths.h"
#include "mediafoundation/MfPlayer.h"

namespace {

using stress::FiguresLine;
using stress::OpeningCost;

constexpr int FIGURES_EVERY = 200;  // a whole round of each application: the pauses and both switches
// CI runs two rounds of warm-up, the application's rounds to compare, and 45 turns to make up the
// last opening's time. Each opening is a chance of the platform's faults (docs/reliability.md);
// longer runs are for MFX_MANY_SECONDS.
constexpr int WARM_UP_ROUNDS = 2;
constexpr int MAKE_UP_TURNS = 45;
constexpr int ASKED_RATE = 50;
constexpr int VIDEOS = 8;
constexpr int CLIP_TURNS = 2 * ASKED_RATE;  // every clip of both applications lasts 2 s
constexpr UINT PLAYER_NOTIFY = WM_APP + 1;

struct Application {
    const char* name;
    const char* file;  // in tests/stress
    int comparedRounds;  // in CI; the heap's median round is the middle one of three, the larger of two
    const char* cued;  // created without "Play video at start": on its first frame, all along
    const char* pausedAtTurn25;
    std::vector<std::string> alwaysPlaying;  // created playing; only start again at their end
    std::vector<std::string> playerClips;    // file names that no graph renders here
};

// An event of the application that gives an object a new file, or starts it again at its end.
struct ObjectEvent {
    int event;
    int object;
    std::string file;  // a new file: its full name
};

struct ApplicationEvents {
    mfx::app::Application app;
    std::vector<ObjectEvent> switches;
    std::vector<ObjectEvent> restarts;
};

std::string FullName(const std::string& path) {
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full) : path;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

ApplicationEvents ReadEvents(const std::string& file) {
    ApplicationEvents events;
    mfx::app::ReadError error;
    mfx::app::ReadOptions options;
    options.libraryDirs = {mfxtest::ProgramDir()};  // where mfxrun.exe finds the libraries
    std::optional<mfx::app::Application> app =
        mfx::app::ReadApplicationFile(file, mfx::app::DiskProbe(), options, &error);
    if (!app) {
        ADD_FAILURE() << error.Format();
        return events;
    }
    events.app = *app;
    for (std::size_t e = 0; e < app->events.size(); ++e) {
        const mfx::app::Event& event = app->events[e];
        for (const mfx::app::Condition& condition : event.conditions) {
            if (condition.kind == mfx::app::Condition::Kind::Object && condition.text == "%o: end of video?")
                events.restarts.push_back({static_cast<int>(e), condition.object, {}});
        }
        for (const mfx::app::Action& action : event.actions) {
            if (action.kind != mfx::app::Action::Kind::Object || action.text != "New file %0") continue;
            const std::string& name = action.parameters.at(0).text;
            const std::string path = mfx::app::IsAbsolutePath(name) ? name : mfx::app::JoinPath(app->baseDir, name);
            events.switches.push_back({static_cast<int>(e), action.object, FullName(path)});
        }
    }
    return events;
}

// Pumps this thread's messages for up to timeoutMs, taking the player's events, until it has ended.
bool PumpUntilEnded(MfPlayer& player, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != PLAYER_NOTIFY) {
                DispatchMessageW(&msg);
                continue;
            }
            MfPlayer::Event event;
            while (player.TakeEvent(&event))
                if (event == MfPlayer::Event::Ended) return true;
        }
    }
    return false;
}

// What Media Foundation keeps of each session the player builds on a file, played to its end and let
// go, with no object around it; another player keeps Media Foundation started meanwhile, as the other
// objects of the run do (with it shut down between sessions Wine keeps far less). Each new file of an
// object on Media Foundation builds such a session, and so does each start again at the end (a cue
// builds the session anew): in the player alone both keep the same, a registry key and some 36 KB of
// heap on the silent MP4, of which the grabber's callback, which Wine's grabber never lets go, is 40
// bytes.
OpeningCost BarePlayerCost(const std::string& file, int sessions) {
    const std::wstring path(file.begin(), file.end());
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    std::unique_ptr<MfPlayer> holder;
    EXPECT_EQ(MfPlayer::Open(path.c_str(), window, PLAYER_NOTIFY, &holder), S_OK) << file;
    auto session = [&] {
        std::unique_ptr<MfPlayer> player;
        if (FAILED(MfPlayer::Open(path.c_str(), window, PLAYER_NOTIFY, &player)) || FAILED(player->Play()))
            return false;
        const bool ended = PumpUntilEnded(*player, 3 * CLIP_TURNS * 1000 / ASKED_RATE);
        player.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return ended;
    };
    session();  // the first loads what every later one shares
    OpeningCost cost;
    int counted = 0;
    for (int i = 0; i < sessions; ++i) {
        const mfx::ProcessFigures before = mfx::ProcessFigures::Take(nullptr);
        if (!session()) continue;
        const mfx::ProcessFigures after = mfx::ProcessFigures::Take(nullptr);
        cost.handles += static_cast<double>(after.handles) - before.handles;
        cost.heapBytes += static_cast<double>(after.heapBytes) - static_cast<double>(before.heapBytes);
        ++counted;
    }
    holder.reset();
    DestroyWindow(window);
    EXPECT_EQ(counted, sessions) << "sessions on " << file << " that played to their end";
    if (counted == 0) return cost;
    cost.handles = std::max(0.0, cost.handles / counted);
    cost.heapBytes = std::max(0.0, cost.heapBytes / counted);
    return cost;
}

// What the platform keeps of a file that the objects open: a graph build (every opening tries the
// graph first), and on a file no graph renders, the player's session, which each start again
// builds too.
struct FileCosts {
    OpeningCost graph;
    OpeningCost session;
};

void PrintTo(const Application& application, std::ostream* out) { *out << application.file; }

class ManyObjects : public testing::TestWithParam<Application> {};

TEST_P(ManyObjects, EightVideosAndFourBlursRunAndGrowNothing) {
    const Application& application = GetParam();
    const ApplicationEvents events = ReadEvents(mfxtest::SourcePath(std::string("tests/stress/") + application.file));
    ASSERT_FALSE(events.switches.empty()) << "no file switch in " << application.file;
    const mfx::app::Application& app = events.app;
    std::vector<int> videos;
    std::map<int, std::string> createdOn;
    for (std::size_t o = 0; o < app.objects.size(); ++o) {
        if (app.objects[o].type != mfx::app::ObjectType::Video) continue;
        videos.push_back(static_cast<int>(o));
        createdOn[static_cast<int>(o)] = FullName(app.objects[o].file);
    }
    ASSERT_EQ(videos.size(), static_cast<std::size_t>(VIDEOS));

    // What the platform keeps of each file the switches open, and of each session on a file of Media
    // Foundation's, which the objects on it also build when they start again.
    const std::vector<std::string>& playerClips = application.playerClips;
    auto byPlayer = [&](const std::string& file) {
        return std::find(playerClips.begin(), playerClips.end(), BaseName(file)) != playerClips.end();
    };
    std::set<std::string> opened, sessionFiles;
    for (const ObjectEvent& s : events.switches) opened.insert(s.file);
    for (const std::string& file : opened) if (byPlayer(file)) sessionFiles.insert(file);
    for (const auto& [object, file] : createdOn) if (byPlayer(file)) sessionFiles.insert(file);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::map<std::string, FileCosts> costs;
    double graphHandles = 0;
    for (const std::string& file : opened) {
        FileCosts& cost = costs[file];
        cost.graph = stress::BareGraphCost(file, !byPlayer(file), 5);
        graphHandles = std::max(graphHandles, std::ceil(cost.graph.handles));
        std::printf("[ figures ] Wine's bare graph keeps per opening of %s: %.1f handles, %.0f heap bytes\n",
                    file.c_str(), cost.graph.handles, cost.graph.heapBytes);
    }
    for (const std::string& file : sessionFiles) {
        FileCosts& cost = costs[file];
        cost.session = BarePlayerCost(file, 4);
        std::printf("[ figures ] the bare player keeps per session of %s: %.1f handles, %.0f heap bytes\n",
                    file.c_str(), cost.session.handles, cost.session.heapBytes);
    }
    // Wine's WINE variables of mfxrun come from the Unix environment, as this process's do: the
    // override of the audio driver reaches it only from there (the test's registration sets it).
    std::printf("[ figures ] Wine's audio driver in this process and mfxrun's: %s\n",
                GetModuleHandleA("winealsa.drv") ? "loaded" : "left out");
    CoUninitialize();

    const std::string dir = mfxtest::FreshOutputDir("many");
    const std::string trace = dir + "\\trace.jsonl";
    std::vector<std::string> args = {application.file, "--hidden", "--figures", std::to_string(FIGURES_EVERY),
                                     "--trace", trace};
    unsigned timeoutMs = 240000;
    if (const char* seconds = std::getenv("MFX_MANY_SECONDS"); seconds && std::atoi(seconds) > 0) {
        args.insert(args.end(), {"--seconds", seconds});
        timeoutMs = static_cast<unsigned>(std::atoi(seconds)) * 1000u + 240000u;
    } else {
        const int turns = (WARM_UP_ROUNDS + application.comparedRounds) * FIGURES_EVERY + MAKE_UP_TURNS;
        args.insert(args.end(), {"--turns", std::to_string(turns)});
    }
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
    const FiguresLine& first = lines[WARM_UP_ROUNDS - 1];
    const FiguresLine& last = lines.back();

    const std::vector<nlohmann::json> records = mfxtest::ReadTrace(trace);
    ASSERT_FALSE(records.empty());
    const int64_t lastTurn = records.back()["turn"].get<int64_t>();

    // Through the trace, the file each object stands on; at each figures line, how many objects are
    // on the graph; between the compared lines, what the openings and the sessions cost the platform.
    std::map<int, std::string> current = createdOn;
    std::map<int64_t, std::size_t> graphsAt;
    double pausedTime = -1;
    double wineHandles = 0, wineHeap = 0, sessionHandles = 0;
    int openings = 0, sessions = 0;
    std::map<int, int> switchesOf;  // by event
    for (const nlohmann::json& record : records) {
        const int64_t turn = record["turn"].get<int64_t>();
        EXPECT_TRUE(record["errors"].empty()) << "turn " << turn << ": " << record["errors"].dump();
        EXPECT_EQ(record["watch"][std::string(application.cued) + ".Video Time("].get<double>(), 0.0)
            << "turn " << turn;
        // Paused in turn 25: where it stopped then, from the next turn on.
        const std::string paused = std::string(application.pausedAtTurn25) + ".Video Time(";
        if (turn == 30) pausedTime = record["watch"][paused].get<double>();
        if (turn > 30) {
            EXPECT_EQ(record["watch"][paused].get<double>(), pausedTime) << "turn " << turn;
        }

        const bool compared = turn > first.turn && turn <= last.turn;
        for (const nlohmann::json& fired : record["fired"]) {
            const int event = fired.get<int>();
            for (const ObjectEvent& r : events.restarts) {
                if (r.event != event || !byPlayer(current[r.object]) || !compared) continue;
                ++sessions;
                wineHeap += costs[current[r.object]].session.heapBytes;
                sessionHandles += costs[current[r.object]].session.handles;
            }
            for (const ObjectEvent& s : events.switches) {
                if (s.event != event) continue;
                ++switchesOf[event];
                current[s.object] = s.file;
                // Every switch opened its file (last error 0 in its turn).
                EXPECT_EQ(record["watch"][app.objects[s.object].name + ".Last Error("], 0)
                    << s.file << " in turn " << turn;
                if (!compared) continue;
                ++openings;
                const FileCosts& cost = costs[s.file];
                wineHandles += graphHandles;
                wineHeap += cost.graph.heapBytes;
                if (!byPlayer(s.file)) continue;
                ++sessions;
                wineHeap += cost.session.heapBytes;
                sessionHandles += cost.session.handles;
            }
        }
        if (turn % FIGURES_EVERY == 0) {
            std::size_t onTheGraph = 0;
            for (int video : videos) onTheGraph += byPlayer(current[video]) ? 0 : 1;
            graphsAt[turn] = onTheGraph;
        }
    }
    EXPECT_GE(pausedTime, 0.0);
    wineHandles += std::ceil(sessionHandles);
    for (const ObjectEvent& s : events.switches) {
        EXPECT_GE(switchesOf[s.event], lastTurn / (2 * FIGURES_EVERY)) << s.file << " in event " << s.event;
    }
    ASSERT_GT(openings, 0) << "no file switch between the figures";

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FiguresLine& line = lines[i];
        EXPECT_EQ(line.figures.frameChildren, first.figures.frameChildren) << "turn " << line.turn;
        ASSERT_EQ(graphsAt.count(line.turn), 1u) << "no trace line of turn " << line.turn;
        EXPECT_EQ(line.figures.graphsInTable, graphsAt[line.turn]) << "turn " << line.turn;
        EXPECT_EQ(line.figures.userObjects, first.figures.userObjects) << "turn " << line.turn;
        EXPECT_EQ(line.figures.gdiObjects, first.figures.gdiObjects) << "turn " << line.turn;
        if (i > 0) {
            // In whole milliseconds: this platform's printf can botch the carry of a rounded fraction.
            std::printf("[ figures ] round to turn %lld: %ld ms\n", static_cast<long long>(line.turn),
                        std::lround(1000 * (line.seconds - lines[i - 1].seconds)));
        }
    }

    // The playing videos went on ending and starting again to the last round.
    for (const ObjectEvent& r : events.restarts) {
        const std::string& object = app.objects[r.object].name;
        const std::vector<std::string>& playing = application.alwaysPlaying;
        if (std::find(playing.begin(), playing.end(), object) == playing.end()) continue;
        const std::vector<int64_t> again = mfxtest::FiredTurns(records, r.event);
        EXPECT_GE(static_cast<int64_t>(again.size()), lastTurn / CLIP_TURNS / 2) << object;
        EXPECT_TRUE(!again.empty() && again.back() > lastTurn - FIGURES_EVERY) << object;
    }

    const long long handlesGrew = static_cast<long long>(last.figures.handles) - first.figures.handles;
    const long long heapGrew =
        static_cast<long long>(last.figures.heapBytes) - static_cast<long long>(first.figures.heapBytes);
    const long long bytesGrew =
        static_cast<long long>(last.figures.privateBytes) - static_cast<long long>(first.figures.privateBytes);
    std::printf("[ figures ] many objects: %lld turns in %.2f s (%.2f a second), processor %.1f %% of a core\n",
                summary.turns, summary.seconds, summary.rate, summary.processorPercent);
    std::printf("[ figures ] from turn %lld to %lld, %d files opened, %d Media Foundation sessions built; grew: "
                "frame children %d, graphs %lld, handles %lld (Wine's %.0f), heap bytes %lld (Wine's %.0f), "
                "private bytes %lld\n",
                static_cast<long long>(first.turn), static_cast<long long>(last.turn), openings, sessions,
                last.figures.frameChildren - first.figures.frameChildren,
                static_cast<long long>(last.figures.graphsInTable) -
                    static_cast<long long>(first.figures.graphsInTable),
                handlesGrew, wineHandles, heapGrew, wineHeap, bytesGrew);
    stress::ExpectHandlesAndHeapWithinWines(lines, wineHandles, wineHeap);
    mfxtest::RemoveOutputDirIfAllPassed(dir);
}

// many.json: every clip is one the graph renders in either prefix kind (MJPEG AVIs in the usual one).
// many-engines.json, in the stock prefix kind: the MP4 is Media Foundation's, the AVI the graph's.
// There the heap in use at a figure also holds the frames in flight of four sessions and of those
// going away, some 45 KB up or down a round on its small clip: CI compares three rounds.
INSTANTIATE_TEST_SUITE_P(
    Applications, ManyObjects,
    testing::Values(Application{"OnTheGraph", "many.json", 2, "video4", "video6", {"video1", "video2", "video3"}, {}},
                    Application{"OnBothEngines", "many-engines.json", 3, "video4", "video6",
                                {"video1", "video2", "video3"}, {"h264_only_96x72.mp4"}}),
    [](const testing::TestParamInfo<Application>& info) { return std::string(info.param.name); });

}  // namespace
