// How long the platform's audio renderers take to play a clip to its end, against the clip's length:
// through a bare DirectShow graph and through a Media Foundation session of its sound alone. On an
// audio output that takes data as fast as it is written (ALSA's null device) the audio clock runs
// ahead and a clip ends early; in the stock prefix kind the output is drained in real time. Prints
// one line per clip and engine; nothing passes or fails. A clip the engine cannot open is named so.
// Usage: platform_AudioClockPace.exe CLIP...   (run through scripts/wine-run, either prefix kind)
#include <windows.h>
#include <dshow.h>
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD END_DEADLINE_MS = 15000;
// Lets the topology loader try every type a source stream offers (the toolchain's headers lack it).
constexpr GUID TOPOLOGY_ENUMERATE_SOURCE_TYPES = {
    0x6248c36d, 0x5d0b, 0x4f40, {0xa0, 0xbb, 0xb0, 0xb3, 0x05, 0xf7, 0x76, 0x98}};

std::wstring Wide(const char* text) { return std::wstring(text, text + strlen(text)); }

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Graph(const char* clip) {
    IGraphBuilder* graph = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph)))) return;
    const HRESULT rendered = graph->RenderFile(Wide(clip).c_str(), nullptr);
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
    IMediaSeeking* seeking = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
    LONGLONG length = 0;
    if (FAILED(rendered) || !control || !events || !seeking || FAILED(seeking->GetDuration(&length))) {
        std::printf("graph   %s: not rendered (0x%08lx)\n", clip, static_cast<unsigned long>(rendered));
    } else {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        control->Run();
        long code = 0;
        const HRESULT waited = events->WaitForCompletion(END_DEADLINE_MS, &code);
        QueryPerformanceCounter(&end);
        control->Stop();
        std::printf("graph   %s: %s after %.2f s of wall time, the clip %.2f s long (rendered: 0x%lx)\n",
                    clip, waited == S_OK ? "ended" : "no end", Seconds(start, end), length / 1e7,
                    static_cast<unsigned long>(rendered));
    }
    if (seeking) seeking->Release();
    if (events) events->Release();
    if (control) control->Release();
    graph->Release();
}

// A topology of the source's first audio stream into the streaming audio renderer, the other
// streams left out; nullptr when the clip has no sound.
IMFTopology* SoundTopology(IMFMediaSource* source, IMFPresentationDescriptor* descriptor) {
    DWORD count = 0;
    descriptor->GetStreamDescriptorCount(&count);
    IMFTopology* topology = nullptr;
    for (DWORD i = 0; i < count; ++i) {
        BOOL selected = FALSE;
        IMFStreamDescriptor* stream = nullptr;
        IMFMediaTypeHandler* handler = nullptr;
        GUID major = GUID_NULL;
        descriptor->GetStreamDescriptorByIndex(i, &selected, &stream);
        stream->GetMediaTypeHandler(&handler);
        handler->GetMajorType(&major);
        handler->Release();
        if (major != MFMediaType_Audio || topology) {
            descriptor->DeselectStream(i);
            stream->Release();
            continue;
        }
        descriptor->SelectStream(i);
        MFCreateTopology(&topology);
        topology->SetUINT32(TOPOLOGY_ENUMERATE_SOURCE_TYPES, TRUE);
        IMFTopologyNode* from = nullptr;
        IMFTopologyNode* to = nullptr;
        IMFActivate* renderer = nullptr;
        MFCreateTopologyNode(MF_TOPOLOGY_SOURCESTREAM_NODE, &from);
        from->SetUnknown(MF_TOPONODE_SOURCE, source);
        from->SetUnknown(MF_TOPONODE_PRESENTATION_DESCRIPTOR, descriptor);
        from->SetUnknown(MF_TOPONODE_STREAM_DESCRIPTOR, stream);
        MFCreateTopologyNode(MF_TOPOLOGY_OUTPUT_NODE, &to);
        MFCreateAudioRendererActivate(&renderer);
        to->SetObject(renderer);
        topology->AddNode(from);
        topology->AddNode(to);
        from->ConnectOutput(0, to, 0);
        renderer->Release();
        to->Release();
        from->Release();
        stream->Release();
    }
    return topology;
}

// Waits for the session's next event of the given type: S_OK, a failed event's status, or a time-out.
HRESULT AwaitEvent(IMFMediaSession* session, MediaEventType wanted, DWORD deadline) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < deadline) {
        IMFMediaEvent* event = nullptr;
        if (FAILED(session->GetEvent(MF_EVENT_FLAG_NO_WAIT, &event))) {
            Sleep(2);
            continue;
        }
        MediaEventType type = MEUnknown;
        HRESULT status = S_OK;
        event->GetType(&type);
        event->GetStatus(&status);
        event->Release();
        if (FAILED(status)) return status;
        if (type == wanted) return S_OK;
    }
    return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

void Session(const char* clip) {
    IMFSourceResolver* resolver = nullptr;
    IUnknown* object = nullptr;
    IMFMediaSource* source = nullptr;
    IMFPresentationDescriptor* descriptor = nullptr;
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    MFCreateSourceResolver(&resolver);
    HRESULT opened = resolver->CreateObjectFromURL(Wide(clip).c_str(), MF_RESOLUTION_MEDIASOURCE, nullptr,
                                                   &type, &object);
    resolver->Release();
    if (SUCCEEDED(opened)) opened = object->QueryInterface(IID_PPV_ARGS(&source));
    if (object) object->Release();
    if (SUCCEEDED(opened)) opened = source->CreatePresentationDescriptor(&descriptor);
    if (FAILED(opened)) {
        std::printf("session %s: not opened (0x%08lx)\n", clip, static_cast<unsigned long>(opened));
        if (source) source->Release();
        return;
    }
    UINT64 length = 0;
    descriptor->GetUINT64(MF_PD_DURATION, &length);
    IMFTopology* topology = SoundTopology(source, descriptor);
    IMFMediaSession* session = nullptr;
    if (!topology) {
        std::printf("session %s: no sound\n", clip);
    } else if (SUCCEEDED(MFCreateMediaSession(nullptr, &session))) {
        session->SetTopology(0, topology);
        PROPVARIANT from;
        PropVariantInit(&from);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        HRESULT ended = session->Start(&GUID_NULL, &from);
        if (SUCCEEDED(ended)) ended = AwaitEvent(session, MEEndOfPresentation, END_DEADLINE_MS);
        QueryPerformanceCounter(&end);
        if (ended == S_OK) {
            std::printf("session %s: ended after %.2f s of wall time, the clip %.2f s long\n", clip,
                        Seconds(start, end), length / 1e7);
        } else {
            std::printf("session %s: no end (0x%08lx) after %.2f s\n", clip, static_cast<unsigned long>(ended),
                        Seconds(start, end));
        }
        session->Stop();
        session->Close();
        AwaitEvent(session, MESessionClosed, 5000);
        session->Shutdown();
        session->Release();
    }
    if (topology) topology->Release();
    source->Shutdown();
    descriptor->Release();
    source->Release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIP...\n", argv[0]);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    MFStartup(MF_VERSION, MFSTARTUP_FULL);
    for (int i = 1; i < argc; ++i) {
        Graph(argv[i]);
        Session(argv[i]);
        std::fflush(stdout);
    }
    MFShutdown();
    CoUninitialize();
    return 0;
}
