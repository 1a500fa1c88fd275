// mfxrun.exe's loop for a fixed time on two applications (bench/apps): a busy one (640 x 480 frame,
// a playing clip, a full-width blur with 4 + 4 passes) and a still one (nothing ever asks to be drawn
// again); then on many objects at once: four blurs over a 1280 x 720 frame with 0, 1, 4 and 8 video
// objects, each playing a clip of its own and starting it again at its end, so that the cost of each
// video shows. Each runs as its own process, as a person would run it; the figures are the ones its
// summary reports: the turns a second held, and the processor time of the whole process (every
// thread, the media's included) while the loop ran, over the loop's wall time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTimer.h"

namespace {

constexpr double RUN_SECONDS = 8;
constexpr double ASKED_RATE = 50;

std::string ProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

struct LoopFigures {
    bool ok = false;
    double rate = 0;       // turns a second, as mfxrun counts them
    double cpuShare = 0;   // processor time over wall time, 1 = one whole core
    std::string output;
};

LoopFigures RunApplication(const std::string& app) {
    LoopFigures figures;
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // Room for the whole summary: it is read once the run has ended.
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16)) return figures;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string command = "\"" + ProgramDir() + "mfxrun.exe\" \"" + app + "\" --seconds " +
                          std::to_string(static_cast<int>(RUN_SECONDS));
    std::string mutableCommand = command;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessA(nullptr, mutableCommand.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        figures.output = "cannot start " + command;
        return figures;
    }
    // A run that does not end (a media deadlock) is ended here and reported, not waited for.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(1000 * (RUN_SECONDS + 60))) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
        figures.output = "did not end within a minute of its time; ended. ";
    }
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof(chunk), &got, nullptr) && got > 0) figures.output.append(chunk, got);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    // Wine gives no processor times of another process, so mfxrun measures its own loop and says so.
    const char* rate = std::strstr(figures.output.c_str(), " s (");
    const char* processor = std::strstr(figures.output.c_str(), "processor: ");
    figures.ok = rate && processor;
    if (rate) figures.rate = std::atof(rate + 4);
    if (processor) figures.cpuShare = std::atof(processor + 11) / 100;
    return figures;
}

// Four blurs along the bottom of a 1280 x 720 frame and `videos` video objects above them, laid out
// as in tests/stress/many.json, every clip playing and starting again at its end.
std::string ManyObjectsApp(int videos) {
    const std::string source = MFX_SOURCE_DIR;
    std::string objects, events;
    for (int i = 0; i < videos; ++i) {
        const std::string name = "video" + std::to_string(i + 1);
        objects += "{\"name\": \"" + name + "\", \"type\": \"video\", \"x\": " + std::to_string(16 + 312 * (i % 4)) +
                   ", \"y\": " + std::to_string(16 + 208 * (i / 4)) + ", \"width\": 256, \"height\": 192, " +
                   "\"file\": \"" + source + "/tests/media/many_" + std::to_string(i + 1) + ".avi\", " +
                   "\"options\": [\"Play video at start\"]},\n";
        events += std::string(events.empty() ? "" : ",\n") + "{\"conditions\": [{\"object\": \"" + name +
                  "\", \"condition\": \"%o: end of video?\"}], \"actions\": [{\"object\": \"" + name +
                  "\", \"action\": \"Goto beginning\"}, {\"object\": \"" + name + "\", \"action\": \"Play video\"}]}";
    }
    const int passes[4][2] = {{2, 2}, {4, 4}, {6, 2}, {4, 4}};
    for (int i = 0; i < 4; ++i) {
        objects += std::string(i ? ",\n" : "") + "{\"name\": \"blur" + std::to_string(i + 1) +
                   "\", \"type\": \"blur\", \"x\": " + std::to_string(16 + 312 * i) +
                   ", \"y\": 432, \"width\": 296, \"height\": 272, \"blurX\": " + std::to_string(passes[i][0]) +
                   ", \"blurY\": " + std::to_string(passes[i][1]) +
                   (i == 3 ? ", \"mask\": true, \"maskPicture\": \"" + source + "/examples/media/mask.png\"" : "") + "}";
    }
    return "{\"title\": \"bench: many objects\",\n"
           "\"frame\": {\"width\": 1280, \"height\": 720, \"background\": {\"picture\": \"" +
           source + "/examples/media/background.png\", \"scroll\": [1, 0]}},\n"
           "\"run\": {\"rate\": 50},\n\"objects\": [\n" + objects + "],\n\"events\": [\n" + events + "]}\n";
}

// Written beside the benchmark, where a person can run it again by hand.
std::string WriteManyObjectsApp(int videos) {
    const std::string path = ProgramDir() + "bench-many-" + std::to_string(videos) + ".json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        const std::string text = ManyObjectsApp(videos);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The many-objects cases, each run three times, taking turns, so that a drift of the machine's load
// spreads over them all; the medians are reported.
int ManyObjects() {
    const int counts[] = {0, 1, 4, 8};
    constexpr int ROUNDS = 3;
    std::vector<double> rates[4], shares[4];
    int failures = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        for (int c = 0; c < 4; ++c) {
            LoopFigures f = RunApplication(WriteManyObjectsApp(counts[c]));
            if (!f.ok) {
                std::fprintf(stderr, "bench: %d videos gave no summary:\n%s\n", counts[c], f.output.c_str());
                ++failures;
                continue;
            }
            rates[c].push_back(f.rate);
            shares[c].push_back(f.cpuShare);
        }
    }
    const double blursAlone = Median(shares[0]);
    for (int c = 0; c < 4; ++c) {
        if (rates[c].empty()) continue;
        const std::string scenario = "1280x720: 4 blurs + " + std::to_string(counts[c]) +
                                     (counts[c] == 1 ? " video playing" : " videos playing");
        const double rate = Median(rates[c]);
        const double share = Median(shares[c]);
        mfxbench::Row("3 many rate", scenario, "turns/s", rate, "asked", ASKED_RATE, rate / ASKED_RATE, ">= 0.98");
        char perVideo[64] = "the blurs alone";
        if (counts[c] > 0) {
            std::snprintf(perVideo, sizeof(perVideo), "none; per video %.2f %% of a core",
                          100 * (share - blursAlone) / counts[c]);
        }
        mfxbench::Row("3 many CPU", scenario, "CPU % of a core", 100 * share, "4 blurs alone %", 100 * blursAlone,
                      blursAlone > 0 ? share / blursAlone : 0, perVideo);
    }
    return failures;
}

}  // namespace

int main() {
    const std::string apps = std::string(MFX_SOURCE_DIR) + "/bench/apps/";
    struct Case {
        const char* file;
        const char* scenario;
        double cpuLimit;  // share of one core
    };
    const Case cases[] = {
        {"busy.json", "busy 640x480: clip + full-width blur 4+4", 1.0 / 3.0},
        {"still.json", "still 640x480: nothing redisplays", 0.02},
    };
    int failures = 0;
    for (const Case& c : cases) {
        LoopFigures f = RunApplication(apps + c.file);
        if (!f.ok) {
            std::fprintf(stderr, "bench: %s gave no summary:\n%s\n", c.file, f.output.c_str());
            ++failures;
            continue;
        }
        mfxbench::Row("3 loop rate", c.scenario, "turns/s", f.rate, "asked", ASKED_RATE, f.rate / ASKED_RATE,
                      ">= 0.98");
        char limit[32];
        std::snprintf(limit, sizeof(limit), "<= 1 (%.0f %%)", 100 * c.cpuLimit);
        mfxbench::Row("3 loop CPU", c.scenario, "CPU % of a core", 100 * f.cpuShare, "limit %",
                      100 * c.cpuLimit, f.cpuShare / c.cpuLimit, limit);
    }
    failures += ManyObjects();
    return failures ? 1 : 0;
}
