// A video object playing an ISO clip through the media graph against one playing the same clip
// through Media Foundation, through Flickbox.mfx's exports with the runner core as the host, at 50
// turns a second: the processor time of the whole process over the wall time (1 = one core), and
// the loop turn (HandleRunObject) with the display and the messages (where the Media Foundation
// engine draws each new frame) counted apart, and the loop's gap: from the turn that sees the end
// (the host raises "end of video?" in it and the author's events answer "Goto beginning", "Play
// video") to the first new frame. Media Foundation's frame is read in the player window (the bar of
// the clip's bottom quarter back at the left); a graph's picture reads black under Wine, so there
// the first frame is the position moving on from the start.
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
#include "BenchVideo.h"
#include "HostRuntime.h"
#include "records/VideoEditData.h"
#include "records/VideoOptions.h"
#include "records/VideoRunData.h"

namespace {

using mfxbench::Max;
using mfxbench::Median;
using mfxbench::ProcessCpuMs;
using mfxbench::ProgramDir;

constexpr double RUN_MS = 10000;
constexpr double TURN_MS = 20;  // 50 turns a second

struct EngineFigures {
    double cpuShare = 0;
    double turnUs = 0;     // median HandleRunObject
    double drawingUs = 0;  // median DisplayRunObject plus the turn's messages
    double loopGapMs = 0;  // median of the loops
    double loopGapMaxMs = 0;
    int loops = 0;
};

constexpr int SIDE_W = 320, SIDE_H = 240;
constexpr double LOOP_GAP_LIMIT_MS = 2000;

// The first frame of the clip is in the window: its bar (a tenth of the width wide, moving right
// by 0.45 of the width a second) stands at the left edge of the bottom quarter.
bool FirstFrameShown(HWND window) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, SIDE_W / 40, SIDE_H * 7 / 8);
    ReleaseDC(window, dc);
    return GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) > 180;
}

float TimeExpression(mfx::HostRuntime& host, mfx::Instance& object) {
    uint32_t bits = static_cast<uint32_t>(host.CallExpression(object, 2));  // "Video Time("
    float seconds = 0;
    std::memcpy(&seconds, &bits, sizeof seconds);
    return seconds;
}

// Plays the clip from its start; false when the object could not be made. *player: whether it
// plays through Media Foundation.
bool Measure(EngineFigures* figures, bool* player) {
    mfx::HostRuntimeOptions options;
    options.showFrame = true;  // the player window's pixels are read back
    mfx::HostRuntime host(options);
    std::string error;
    mfx::ExtensionLibrary* library = host.LoadLibrary(ProgramDir() + "Flickbox.mfx", &error);
    if (!library) return false;
    mfx::Instance* object = mfxbench::CreatePlayingVideo(
        host, *library, mfxbench::TestMediaPath("h264_only_320x240.mp4"), SIDE_W, SIDE_H);
    if (!object) return false;
    auto& r = object->as<VideoRunData>();
    *player = r.pMF != nullptr;
    if (!r.pMF && !r.pMC) return false;

    std::vector<double> turns, drawing, gaps;
    const double cpuStart = ProcessCpuMs();
    const double start = mfxbench::NowMs();
    for (double next = start; mfxbench::NowMs() - start < RUN_MS; next += TURN_MS) {
        // The clip starts again at its end, as an author's loop does.
        if (r.rvidPosMark == 4) {
            const double end = mfxbench::NowMs();
            host.CallAction(*object, 10);  // Goto beginning
            host.CallAction(*object, 0);   // Play video
            for (;;) {
                host.Display(*object);
                host.PumpMessages();
                if (*player ? FirstFrameShown(r.rvidHWnd) : TimeExpression(host, *object) > 0.0f) break;
                if (mfxbench::NowMs() - end > LOOP_GAP_LIMIT_MS) break;
                Sleep(1);
            }
            gaps.push_back(mfxbench::NowMs() - end);
            next = mfxbench::NowMs();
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
    figures->loops = static_cast<int>(gaps.size());
    if (!gaps.empty()) figures->loopGapMaxMs = *std::max_element(gaps.begin(), gaps.end());
    figures->loopGapMs = Median(gaps);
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
    std::printf("engine bench: %s, processor %.3f of a core, turn %.1f us, display and messages %.1f us, "
                "loop gap %.1f ms (at most %.1f, %d loops)\n",
                player ? "Media Foundation" : "graph", figures.cpuShare, figures.turnUs, figures.drawingUs,
                figures.loopGapMs, figures.loopGapMaxMs, figures.loops);
    if (!player) {
        mfxbench::Row("loop gap under 100 ms on the graph", "end of video to the clip moving again (ms)", "graph",
                      figures.loopGapMs, "limit", 100, figures.loopGapMs / 100, "<= 1");
        std::ofstream(saved) << figures.cpuShare << " " << figures.turnUs << " " << figures.drawingUs << " "
                             << figures.loopGapMs << "\n";
        return 0;
    }
    mfxbench::Row("loop gap counted apart", "end of video to the first frame in the window (ms)", "Media Foundation",
                  figures.loopGapMs, "at most", figures.loopGapMaxMs, 0, "(figure)");
    EngineFigures graph;
    std::ifstream in(saved);
    if (!(in >> graph.cpuShare >> graph.turnUs >> graph.drawingUs >> graph.loopGapMs)) {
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
