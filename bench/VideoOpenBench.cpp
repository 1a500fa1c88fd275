// Creating a video object with a clip (CreateRunObject through Flickbox.mfx's exports, the runner
// core as the host) against the bare sequence that it cannot do without, done in the same process
// and the same rounds: the graph from CoCreateInstance, RenderFile, the seven interfaces, and cueing
// on the first frame. And one loop turn of a playing video object: HandleRunObject + DisplayRunObject.
#include <windows.h>
#include <dshow.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "HostRuntime.h"
#include "records/VideoEditData.h"
#include "records/VideoOptions.h"

namespace {

const char* CLIP = "/tests/media/video_only_320x240.avi";

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The graph's side of an open, as few calls as it takes: what any player of the file must pay.
struct BareGraph {
    IGraphBuilder* graph = nullptr;
    IUnknown* interfaces[7] = {};

    bool Open(const std::wstring& file) {
        if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                    reinterpret_cast<void**>(&graph))))
            return false;
        HRESULT rendered = graph->RenderFile(file.c_str(), nullptr);
        if (FAILED(rendered)) return false;
        const IID* iids[7] = {&IID_IMediaControl, &IID_IMediaEventEx, &IID_IMediaSeeking, &IID_IMediaPosition,
                              &IID_IVideoWindow,  &IID_IBasicVideo,   &IID_IBasicAudio};
        for (int i = 0; i < 7; ++i) {
            if (FAILED(graph->QueryInterface(*iids[i], reinterpret_cast<void**>(&interfaces[i])))) return false;
        }
        // Cued on the first frame: paused until the graph says it is, then stopped there.
        auto* control = static_cast<IMediaControl*>(interfaces[0]);
        control->Pause();
        OAFilterState state = 0;
        while (control->GetState(500, &state) == VFW_S_STATE_INTERMEDIATE) {
        }
        control->StopWhenReady();
        return true;
    }

    void Close() {
        for (IUnknown*& i : interfaces) {
            if (i) i->Release();
            i = nullptr;
        }
        if (graph) graph->Release();
        graph = nullptr;
    }
};

VideoEditData EditData(uint16_t options, const std::string& file) {
    VideoEditData data{};
    data.edWidth = 320;
    data.edHeight = 240;
    data.edOptions = options;
    std::strncpy(data.edFileName, file.c_str(), sizeof(data.edFileName) - 1);
    return data;
}

}  // namespace

int main() {
    SetThreadAffinityMask(GetCurrentThread(), 1);
    CoInitialize(nullptr);
    const std::string file = std::string(MFX_SOURCE_DIR) + CLIP;
    const std::wstring wideFile(file.begin(), file.end());
    int status = 0;
    {
        mfx::HostRuntime host;
        std::string error;
        mfx::ExtensionLibrary* video = host.LoadLibrary("Flickbox.mfx", &error);
        if (!video) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            return 1;
        }
        const VideoEditData cued = EditData(0, file);

        // Rounds of one object creation and one bare open, each torn down outside the timing.
        std::vector<double> objectMs, bareMs;
        const int runs = 15, warmup = 2;
        for (int i = 0; i < runs + warmup; ++i) {
            double start = mfxbench::NowMs();
            LRESULT answer = -1;
            mfx::Instance* object = host.CreateObject(*video, &cued, sizeof(cued), 10, 10, &answer);
            double objectTime = mfxbench::NowMs() - start;
            host.DestroyObject(object);
            host.PumpMessages();

            BareGraph bare;
            start = mfxbench::NowMs();
            bool opened = bare.Open(wideFile);
            double bareTime = mfxbench::NowMs() - start;
            bare.Close();
            host.PumpMessages();
            if (answer != 0 || !opened) {
                std::fprintf(stderr, "bench: the clip did not open (object %ld, bare %d)\n",
                             static_cast<long>(answer), opened);
                status = 1;
                break;
            }
            if (i >= warmup) {
                objectMs.push_back(objectTime);
                bareMs.push_back(bareTime);
            }
        }
        if (!objectMs.empty()) {
            double object = Median(objectMs), bare = Median(bareMs);
            mfxbench::Row("4 video open", "320x240 clip, cued", "CreateRunObject ms", object,
                          "bare graph ms", bare, object / bare, "<= 1.15");
        }

        // A playing object's turn, as the host's loop makes it; messages are handled between turns.
        const VideoEditData playing = EditData(VOPT_PLAY_AT_START, file);
        mfx::Instance* object = host.CreateObject(*video, &playing, sizeof(playing), 10, 10);
        std::vector<double> turnUs;
        for (int i = 0; i < 2000; ++i) {
            double start = mfxbench::NowMs();
            video->handleRunObject(object->record);
            host.Display(*object);
            double elapsed = mfxbench::NowMs() - start;
            if (i >= 50) turnUs.push_back(1000 * elapsed);
            host.PumpMessages();
        }
        mfxbench::Row("4 video turn", "playing 320x240 clip", "Handle+Display us", Median(turnUs),
                      "limit us", 20, Median(turnUs) / 20, "<= 1");
        host.DestroyObject(object);
    }
    CoUninitialize();
    return status;
}
