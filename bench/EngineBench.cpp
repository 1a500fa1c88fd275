// A video object playing an ISO clip through the media graph against one playing the same clip
// through Media Foundation, through Flickbox.mfx's exports with the runner core as the host, at 50
// turns a second: the processor time of the whole process over the wall time (1 = one core), and
// the loop turn (HandleRunObject) with the display and the messages (where the Media Foundation
// engine draws each new frame) counted apart.
//
// Which engine plays the clip is the prefix's: the usual one renders it in a graph, the stock kind
// only through Media Foundation. scripts/bench runs this program in both; the graph's run leaves its
// figures in a file beside the program, and the stock run prints the rows against them.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "HostRuntime.h"
#include "records/VideoEditData.h"
#include "records/VideoOptions.h"
#include "records/VideoRunData.h"

namespace {

constexpr double RUN_MS = 6000;
constexpr double TURN_MS = 20;  // 50 turns a second

struct EngineFigures {
    double cpuShare = 0;
    double turnUs = 0;     // median HandleRunObject
    double drawingUs = 0;  // median DisplayRunObject plus the turn's messages
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

std::string ProgramDir() {
    char buffer[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of("\\/") + 1);
}

// Plays the clip from its start; false when the object could not be made. *player: whether it
// plays through Media Foundation.
bool Measure(EngineFigures* figures, bool* player) {
    mfx::HostRuntime host;
    std::string error;
    mfx::ExtensionLibrary* library = host.LoadLibrary(ProgramDir() + "Flickbox.mfx", &error);
    if (!library) return false;
    std::string clip = std::string("Z:") + MFX_SOURCE_DIR + "/tests/media/h264_only_320x240.mp4";
    std::replace(clip.begin(), clip.end(), '/', '\\');
    VideoEditData setup{};
    setup.edWidth = 320;
    setup.edHeight = 240;
    setup.edOptions = VOPT_PLAY_AT_START;
    std::strncpy(setup.edFileName, clip.c_str(), sizeof(setup.edFileName) - 1);
    mfx::Instance* object = host.CreateObject(*library, &setup, sizeof setup, 0, 0);
    if (!object) return false;
    auto& r = object->as<VideoRunData>();
    *player = r.pMF != nullptr;
    if (!r.pMF && !r.pMC) return false;

    std::vector<double> turns, drawing;
    const double cpuStart = ProcessCpuMs();
    const double start = mfxbench::NowMs();
    for (double next = start; mfxbench::NowMs() - start < RUN_MS; next += TURN_MS) {
        // The clip starts again at its end, as an author's loop does.
        if (r.rvidPosMark == 4) {
            host.CallAction(*object, 10);  // Goto beginning
            host.CallAction(*object, 0);   // Play video
        }
        const double t0 = mfxbench::NowMs();
        library->handleRunObject(object->record);
        const double t1 = mfxbench::NowMs();
        host.Display(*object);
        host.PumpMessages();
        const double t2 = mfxbench::NowMs();
        turns.push_back((t1 - t0) * 1000);
        drawing.push_back((t2 - t1) * 1000);
        const double wait = next + TURN_MS - mfxbench::NowMs();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
    }
    figures->cpuShare = (ProcessCpuMs() - cpuStart) / (mfxbench::NowMs() - start);
    figures->turnUs = Median(turns);
    figures->drawingUs = Median(drawing);
    host.DestroyObject(object);
    return true;
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    EngineFigures figures;
    bool player = false;
    if (!Measure(&figures, &player)) {
        std::printf("engine bench: the clip did not open\n");
        return 1;
    }
    const std::string saved = ProgramDir() + "engine-bench-graph.txt";
    std::printf("engine bench: %s, processor %.3f of a core, turn %.1f us, display and messages %.1f us\n",
                player ? "Media Foundation" : "graph", figures.cpuShare, figures.turnUs, figures.drawingUs);
    if (!player) {
        std::ofstream(saved) << figures.cpuShare << " " << figures.turnUs << " " << figures.drawingUs << "\n";
        return 0;
    }
    EngineFigures graph;
    std::ifstream in(saved);
    if (!(in >> graph.cpuShare >> graph.turnUs >> graph.drawingUs)) {
        std::printf("engine bench: no figures of the graph's run (run it in the usual prefix first)\n");
        return 0;
    }
    mfxbench::Row("processor share at most 2x the graph's", "ISO clip playing, 50 turns/s", "Media Foundation",
                  figures.cpuShare, "graph", graph.cpuShare,
                  graph.cpuShare > 0 ? figures.cpuShare / graph.cpuShare : 0, "<= 2");
    mfxbench::Row("loop turn under 20 us", "HandleRunObject, ISO clip playing (us)", "Media Foundation",
                  figures.turnUs, "graph", graph.turnUs, graph.turnUs > 0 ? figures.turnUs / graph.turnUs : 0,
                  "< 20 us");
    mfxbench::Row("drawing counted apart", "DisplayRunObject and messages (us)", "Media Foundation",
                  figures.drawingUs, "graph", graph.drawingUs,
                  graph.drawingUs > 0 ? figures.drawingUs / graph.drawingUs : 0, "(figure)");
    CoUninitialize();
    return 0;
}
