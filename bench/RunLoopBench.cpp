// mfxrun.exe's loop for a fixed time on two applications (bench/apps): a busy one (640 x 480 frame,
// a playing clip, a full-width blur with 4 + 4 passes) and a still one (nothing ever asks to be drawn
// again). Each runs as its own process, as a person would run it; the figures are the ones its summary
// reports: the turns a second held, and the processor time of the whole process (every thread, the
// media's included) while the loop ran, over the loop's wall time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    return failures ? 1 : 0;
}
