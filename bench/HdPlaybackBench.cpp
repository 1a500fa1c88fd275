// The video object playing H.264 at 30 fps, 640 x 360, 1280 x 720 and 1920 x 1080, through
// Flickbox.mfx's exports with the runner core as the host at 50 turns a second, each clip started
// again at its end as an author's loop does: the processor time of the whole process over the wall
// time (1 = one core), the drawing of a turn (DisplayRunObject and the turn's messages, where a new
// frame is drawn into the player window), the loop's gap (from the turn that sees the end to the first
// frame in the window), and the host's wait in "Goto time" (the action's own time on the host thread).
//
// Which engine plays the clips is the prefix's: the usual kind renders them in a graph, the stock kind
// only through Media Foundation. In the stock kind the same clips are also played by a bare source
// reader on one thread, each frame read when it is due, converted as the object converts it (to
// the window's size) and drawn as the object draws it into a window of that size: the least that
// playing them can cost. The graph's run leaves its figures beside the program; the stock
// run prints the rows against them and against the bare reader. The object is also measured held
// (paused) with the host turning as before: what the host's turns and an idle object cost, with no
// decoding; the bare reader has no host around it, and the host's loop alone is measured too. Each
// size takes ROUNDS rounds, the object and the bare reader in turn; the medians are shown.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "BenchVideo.h"
#include "HostRuntime.h"
#include "catalog/VideoRoutines.h"
#include "mediafoundation/MediaReader.h"
#include "mediafoundation/MfRuntime.h"
#include "records/VideoEditData.h"
#include "records/VideoOptions.h"
#include "records/VideoRunData.h"

namespace {

using mfxbench::Max;
using mfxbench::Median;
using mfxbench::ProcessCpuMs;
using mfxbench::ProgramDir;

using catalog::video::ACT_GOTO_START;
using catalog::video::ACT_GOTO_TIME;
using catalog::video::ACT_PAUSE;
using catalog::video::ACT_PLAY;

constexpr double RUN_MS = 8000;
constexpr double HELD_MS = 3000;
constexpr double HELD_SETTLE_MS = 500;
constexpr double TURN_MS = 20;  // 50 turns a second
constexpr double FRAME_MS = 1000.0 / 30;
constexpr int WINDOW_W = 480, WINDOW_H = 270;
constexpr double LOOP_GAP_LIMIT_MS = 2000;
constexpr int SEEKS = 20;
// Each size is measured in rounds, the object and the bare reader taking turns in each: the load of
// a shared machine drifts, and a side measured apart from the other drifts with it.
constexpr int ROUNDS = 3;

struct Clip {
    const char* size;
    const char* file;
};
const Clip CLIPS[] = {{"640x360", "h264_only_640x360.mp4"},
                      {"1280x720", "h264_only_1280x720.mp4"},
                      {"1920x1080", "h264_only_1920x1080.mp4"}};

struct Figures {
    double cpuShare = 0;
    double heldCpuShare = 0;  // paused, the host turning
    double drawingUs = 0;   // median of the turns
    double loopGapMs = 0;   // median of the loops
    double loopGapMaxMs = 0;
    double seekMs = 0;      // median "Goto time" on the host thread
    double seekMaxMs = 0;
};

// The rounds' figures as one: the medians, and the worst of the maxima.
Figures Combine(const std::vector<Figures>& rounds) {
    auto each = [&](double Figures::*field) {
        std::vector<double> values(rounds.size());
        for (size_t i = 0; i < rounds.size(); ++i) values[i] = rounds[i].*field;
        return values;
    };
    Figures c;
    c.cpuShare = Median(each(&Figures::cpuShare));
    c.heldCpuShare = Median(each(&Figures::heldCpuShare));
    c.drawingUs = Median(each(&Figures::drawingUs));
    c.loopGapMs = Median(each(&Figures::loopGapMs));
    c.loopGapMaxMs = Max(each(&Figures::loopGapMaxMs));
    c.seekMs = Median(each(&Figures::seekMs));
    c.seekMaxMs = Max(each(&Figures::seekMaxMs));
    return c;
}

std::string ClipPath(const Clip& clip) { return mfxbench::TestMediaPath(clip.file); }

// The clip's first frame: the white bar stands at the left edge of the bottom quarter.
bool FirstFrameShown(HWND window) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, WINDOW_W / 40, WINDOW_H * 7 / 8);
    ReleaseDC(window, dc);
    return GetRValue(c) > 180 && GetGValue(c) > 180 && GetBValue(c) > 180;
}

float TimeExpression(mfx::HostRuntime& host, mfx::Instance& object) {
    uint32_t bits = static_cast<uint32_t>(host.CallExpression(object, catalog::video::EXP_TIME));
    float seconds = 0;
    std::memcpy(&seconds, &bits, sizeof seconds);
    return seconds;
}

// Plays the clip for RUN_MS, looping, then seeks it SEEKS times. false when it did not open.
// *mediaFoundation: which engine played it.
bool MeasureObject(const Clip& clip, Figures* figures, bool* mediaFoundation) {
    mfx::HostRuntimeOptions options;
    options.showFrame = true;  // the player window's pixels are read back
    mfx::HostRuntime host(options);
    std::string error;
    mfx::ExtensionLibrary* library = host.LoadLibrary(ProgramDir() + "Flickbox.mfx", &error);
    if (!library) return false;
    mfx::Instance* object = mfxbench::CreatePlayingVideo(host, *library, ClipPath(clip), WINDOW_W, WINDOW_H);
    if (!object) return false;
    auto& r = object->as<VideoRunData>();
    *mediaFoundation = r.pMF != nullptr;
    if (!r.pMF && !r.pMC) return false;

    std::vector<double> drawing, gaps, seeks;
    const double cpuStart = ProcessCpuMs();
    const double start = mfxbench::NowMs();
    for (double next = start; mfxbench::NowMs() - start < RUN_MS; next += TURN_MS) {
        if (r.rvidPosMark == 4) {
            const double end = mfxbench::NowMs();
            host.CallAction(*object, ACT_GOTO_START);
            host.CallAction(*object, ACT_PLAY);
            for (;;) {
                host.Display(*object);
                host.PumpMessages();
                // A graph's picture reads black under Wine: there the position moving on tells.
                if (*mediaFoundation ? FirstFrameShown(r.rvidHWnd) : TimeExpression(host, *object) > 0.0f) break;
                if (mfxbench::NowMs() - end > LOOP_GAP_LIMIT_MS) break;
                Sleep(1);
            }
            gaps.push_back(mfxbench::NowMs() - end);
            next = mfxbench::NowMs();
        }
        library->handleRunObject(object->record);
        const double t1 = mfxbench::NowMs();
        host.Display(*object);
        host.PumpMessages();
        drawing.push_back((mfxbench::NowMs() - t1) * 1000);
        const double wait = next + TURN_MS - mfxbench::NowMs();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
    }
    figures->cpuShare = (ProcessCpuMs() - cpuStart) / (mfxbench::NowMs() - start);
    figures->drawingUs = Median(drawing);
    figures->loopGapMs = Median(gaps);
    figures->loopGapMaxMs = Max(gaps);

    // Seeks while it plays, a few turns apart, to 1 s and back to 0.
    for (int seek = 0; seek < SEEKS; ++seek) {
        const double t0 = mfxbench::NowMs();
        host.CallAction(*object, ACT_GOTO_TIME, seek % 2 == 0 ? 1 : 0);
        seeks.push_back(mfxbench::NowMs() - t0);
        for (int turn = 0; turn < 5; ++turn) {
            library->handleRunObject(object->record);
            host.Display(*object);
            host.PumpMessages();
            Sleep(static_cast<DWORD>(TURN_MS));
        }
        if (r.rvidPosMark == 4) host.CallAction(*object, ACT_PLAY);
    }
    figures->seekMs = Median(seeks);
    figures->seekMaxMs = Max(seeks);

    // Held: paused, and measured once what the decoders had in hand is done (half a second on).
    host.CallAction(*object, ACT_PAUSE);
    double heldCpuStart = 0, heldStart = 0;
    const double pausedAt = mfxbench::NowMs();
    for (double next = pausedAt; mfxbench::NowMs() - pausedAt < HELD_SETTLE_MS + HELD_MS; next += TURN_MS) {
        if (heldStart == 0 && mfxbench::NowMs() - pausedAt >= HELD_SETTLE_MS) {
            heldStart = mfxbench::NowMs();
            heldCpuStart = ProcessCpuMs();
        }
        library->handleRunObject(object->record);
        host.Display(*object);
        host.PumpMessages();
        const double wait = next + TURN_MS - mfxbench::NowMs();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
    }
    figures->heldCpuShare = (ProcessCpuMs() - heldCpuStart) / (mfxbench::NowMs() - heldStart);
    host.DestroyObject(object);
    return true;
}

// The host's own loop, the same 50 turns a second with the library loaded and no object: what the
// stand-in host costs by itself, which the real host's own loop replaces.
double MeasureHostAlone() {
    mfx::HostRuntimeOptions options;
    options.showFrame = true;
    mfx::HostRuntime host(options);
    std::string error;
    if (!host.LoadLibrary(ProgramDir() + "Flickbox.mfx", &error)) return -1;
    const double cpuStart = ProcessCpuMs();
    const double start = mfxbench::NowMs();
    for (double next = start; mfxbench::NowMs() - start < RUN_MS; next += TURN_MS) {
        host.PumpMessages();
        const double wait = next + TURN_MS - mfxbench::NowMs();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
    }
    return (ProcessCpuMs() - cpuStart) / (mfxbench::NowMs() - start);
}

// The bare reader: each frame read when its time comes and converted, the clip read again from its
// start at its end. The processor share over RUN_MS; negative when the clip did not open.
double MeasureBareReader(const Clip& clip) {
    HRESULT hr = S_OK;
    const MfFunctions* mf = StartMediaFoundation(&hr);
    if (!mf) return -1;
    const std::string narrow = ClipPath(clip);
    const std::wstring path(narrow.begin(), narrow.end());
    std::unique_ptr<MediaReader> reader;
    if (FAILED(MediaReader::Open(*mf, path.c_str(), &reader)) || !reader->Facts().hasVideo) return -1;
    // Converted at the window's size where the clip is larger, as the object converts it.
    const SIZE native = reader->Facts().nativeSize;
    const SIZE size = native.cx >= WINDOW_W && native.cy >= WINDOW_H ? SIZE{WINDOW_W, WINDOW_H} : native;
    std::vector<uint8_t> frame(static_cast<size_t>(size.cx) * size.cy * 4);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, WINDOW_W, WINDOW_H, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bool failed = false;
    const double cpuStart = ProcessCpuMs();
    const double start = mfxbench::NowMs();
    double passStart = start;
    while (mfxbench::NowMs() - start < RUN_MS) {
        ReadResult read;
        if (FAILED(reader->Read(MediaStream::Video, &read))) {
            failed = true;
            break;
        }
        if (read.ended) {
            if (FAILED(reader->Seek(0))) {
                failed = true;
                break;
            }
            passStart = mfxbench::NowMs();
            continue;
        }
        const double due = passStart + static_cast<double>(read.time) / 1e4;
        const double wait = due - mfxbench::NowMs();
        if (wait > 0) Sleep(static_cast<DWORD>(wait));
        const bool converted =
            read.sample && reader->ConvertFrame(read.sample.Get(), frame.data(), size.cx * 4, size.cx, size.cy);
        if (converted && window) {
            HDC dc = GetDC(window);
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchDIBits(dc, 0, 0, WINDOW_W, WINDOW_H, 0, 0, size.cx, size.cy, frame.data(), &info, DIB_RGB_COLORS,
                          SRCCOPY);
            ReleaseDC(window, dc);
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    const double share = (ProcessCpuMs() - cpuStart) / (mfxbench::NowMs() - start);
    if (window) DestroyWindow(window);
    reader.reset();
    return failed ? -1 : share;
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    const std::string saved = ProgramDir() + "hd-bench-graph.txt";
    std::vector<Figures> object(std::size(CLIPS));
    std::vector<double> bareReader(std::size(CLIPS), -1);
    bool mediaFoundation = false;
    for (size_t i = 0; i < std::size(CLIPS); ++i) {
        std::vector<Figures> rounds;
        std::vector<double> bareRounds;
        for (int round = 0; round < ROUNDS; ++round) {
            Figures f;
            if (!MeasureObject(CLIPS[i], &f, &mediaFoundation)) {
                std::printf("hd bench: %s did not open\n", CLIPS[i].file);
                return 1;
            }
            rounds.push_back(f);
            std::printf("hd bench: %s on %s, round %d: processor %.3f of a core (held %.3f), drawing %.1f us a turn, "
                        "loop gap %.1f ms (at most %.1f), Goto time %.1f ms (at most %.1f)\n",
                        CLIPS[i].size, mediaFoundation ? "Media Foundation" : "the graph", round + 1, f.cpuShare,
                        f.heldCpuShare, f.drawingUs, f.loopGapMs, f.loopGapMaxMs, f.seekMs, f.seekMaxMs);
            if (!mediaFoundation) continue;
            bareRounds.push_back(MeasureBareReader(CLIPS[i]));
            std::printf("hd bench: %s, bare reader, round %d: processor %.3f of a core\n", CLIPS[i].size, round + 1,
                        bareRounds.back());
        }
        object[i] = Combine(rounds);
        if (!bareRounds.empty() && *std::min_element(bareRounds.begin(), bareRounds.end()) > 0)
            bareReader[i] = Median(bareRounds);
    }
    if (!mediaFoundation) {
        std::ofstream out(saved);
        for (const Figures& f : object) out << f.cpuShare << " " << f.drawingUs << " " << f.heldCpuShare << "\n";
        return 0;
    }
    std::vector<Figures> graph(std::size(CLIPS));
    std::ifstream in(saved);
    bool haveGraph = true;
    for (Figures& f : graph)
        haveGraph = haveGraph && static_cast<bool>(in >> f.cpuShare >> f.drawingUs >> f.heldCpuShare);
    if (!haveGraph) std::printf("hd bench: no figures of the graph's run (run it in the usual prefix first)\n");

    const double hostAlone = MeasureHostAlone();
    std::printf("hd bench: the host's loop alone: processor %.3f of a core\n", hostAlone);
    for (size_t i = 0; i < std::size(CLIPS); ++i) {
        const std::string size = CLIPS[i].size;
        const Figures& f = object[i];
        const double bare = bareReader[i];
        const double objectAlone = f.cpuShare - std::max(hostAlone, 0.0);
        // The object's own share is the process's less the stand-in host's loop, which costs the same
        // with no object and which the real host's loop replaces; the bare reader has no host at all.
        mfxbench::Row("object's processor at most 1.1x a bare reader's",
                      size + " H.264 30 fps, playing and looping, less the host's own loop", "object", objectAlone,
                      "bare reader", bare, bare > 0 ? objectAlone / bare : 0, "<= 1.1");
        mfxbench::Row("whole process counted apart", size + ", the host's own loop included", "object", f.cpuShare,
                      "bare reader", bare, bare > 0 ? f.cpuShare / bare : 0, "(figure)");
        if (haveGraph) {
            const bool hd = size == "1920x1080";
            mfxbench::Row(hd ? "processor at most the graph's" : "processor against the graph",
                          size + " H.264 30 fps, playing and looping", "Media Foundation", f.cpuShare, "graph",
                          graph[i].cpuShare, graph[i].cpuShare > 0 ? f.cpuShare / graph[i].cpuShare : 0,
                          hd ? "<= 1.0" : "(figure)");
        }
        mfxbench::Row("held object counted apart", size + ", paused with the host turning 50 times a second",
                      "Media Foundation", f.heldCpuShare, "graph", haveGraph ? graph[i].heldCpuShare : 0, 0,
                      "(figure)");
        mfxbench::Row("playing above held counted apart", size + ", the object's share less its held share",
                      "object", f.cpuShare - f.heldCpuShare, "bare reader", bare,
                      bare > 0 ? (f.cpuShare - f.heldCpuShare) / bare : 0, "(figure)");
        mfxbench::Row("drawing counted apart", size + " into 480 x 270, DisplayRunObject and messages (us)",
                      "Media Foundation", f.drawingUs, "graph", haveGraph ? graph[i].drawingUs : 0, 0, "(figure)");
        mfxbench::Row("Goto time within the 500 ms state wait", size + ", the action on the host thread (ms)",
                      "median", f.seekMs, "at most", f.seekMaxMs, f.seekMaxMs / 500, "<= 1");
        mfxbench::Row("loop gap under a frame interval", size + ", end of video to the first frame shown (ms)",
                      "median", f.loopGapMs, "at most", f.loopGapMaxMs, f.loopGapMs / FRAME_MS, "< 1");
    }
    CoUninitialize();
    return 0;
}
