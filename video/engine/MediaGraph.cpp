#include "engine/MediaGraph.h"

#include <objbase.h>

#include <cstddef>
#include <cstring>

#include "common/DebugTrace.h"
#include "engine/MediaFileKind.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ReleaseApart.h"

namespace {

// The seven interfaces every rendered graph is asked for, in the order they are asked, each with
// the record field it goes into.
struct GraphInterface {
    const IID& iid;
    std::size_t fieldOffset;
    const char* iidName;
    const char* fieldName;
};

#define GRAPH_INTERFACE(iid, field) {iid, offsetof(VideoRunData, field), #iid, #field}
const GraphInterface GRAPH_INTERFACES[] = {
    GRAPH_INTERFACE(IID_IMediaControl, pMC), GRAPH_INTERFACE(IID_IMediaEventEx, pME),
    GRAPH_INTERFACE(IID_IMediaSeeking, pMS), GRAPH_INTERFACE(IID_IMediaPosition, pMP),
    GRAPH_INTERFACE(IID_IVideoWindow, pVW),  GRAPH_INTERFACE(IID_IBasicVideo, pBV),
    GRAPH_INTERFACE(IID_IBasicAudio, pBA),
};
#undef GRAPH_INTERFACE

template <class Interface>
void ReleaseField(Interface*& field) {
    if (field) {
        field->Release();
        field = nullptr;
    }
}

}  // namespace

bool NoFilterRenders(HRESULT renderAnswer) {
    switch (renderAnswer) {
        case VFW_E_CANNOT_RENDER:
        case VFW_E_UNSUPPORTED_STREAM:
        case VFW_E_UNKNOWN_FILE_TYPE:
        case VFW_E_INVALID_FILE_FORMAT:
        case VFW_E_CANNOT_CONNECT:
        case VFW_E_NO_ACCEPTABLE_TYPES:
        case VFW_E_UNSUPPORTED_VIDEO:
        case VFW_E_UNSUPPORTED_AUDIO:
            return true;
        default:
            return false;
    }
}

HRESULT OpenGraph(VideoRunData& record, HRESULT* renderAnswer) {
    HRESULT rendered = E_ACCESSDENIED;
    if (!renderAnswer) renderAnswer = &rendered;
    *renderAnswer = E_ACCESSDENIED;
    WCHAR wideName[VIDEO_FILE_NAME_SIZE];
    if (!WideFileName(record.rvidFileName, wideName)) {
        DebugTrace("FAILED(hr=0x%x) in MultiByteToWideChar(CP_ACP, 0, rdPtr->rvidFileName)\n",
                   E_INVALIDARG);
        return E_INVALIDARG;
    }

    // The remains of a file dialog are painted away before the build, which can take a while.
    UpdateWindow(record.rvidHWnd);

    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&record.pGB));
    if (FAILED(hr)) {
        record.pGB = nullptr;
        DebugTrace("FAILED(hr=0x%x) in CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, "
                   "IID_IGraphBuilder, (void **)&rdPtr->pGB)\n",
                   hr);
        return hr;
    }

    // A name that opens as a device, a pipe or a folder is answered as a file no filter renders:
    // RenderFile would keep reading it for ever. A name that does not open (a URL) is the graph's.
    if (!MayReachGraph(wideName)) return OPEN_GRAPH_NOT_RENDERED;
    *renderAnswer = record.pGB->RenderFile(wideName, nullptr);
    if (FAILED(*renderAnswer)) return OPEN_GRAPH_NOT_RENDERED;

    for (const GraphInterface& wanted : GRAPH_INTERFACES) {
        void** field = reinterpret_cast<void**>(reinterpret_cast<char*>(&record) + wanted.fieldOffset);
        hr = record.pGB->QueryInterface(wanted.iid, field);
        if (FAILED(hr)) {
            *field = nullptr;
            DebugTrace("FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(%s, (void **)&rdPtr->%s)\n", hr,
                       wanted.iidName, wanted.fieldName);
            return hr;
        }
    }
    return S_OK;
}

void DetectAudioOnly(VideoRunData& record) {
    record.rvidAudioOnly = 0;
    if (!record.pVW || !record.pBV) {
        record.rvidAudioOnly = 1;
        return;
    }
    long visible = 0;
    if (record.pVW->get_Visible(&visible) == E_NOINTERFACE) record.rvidAudioOnly = 1;
}

HRESULT RegisterGraph(IUnknown* graph, uint32_t* cookie) {
    IRunningObjectTable* table = nullptr;
    if (FAILED(GetRunningObjectTable(0, &table)) || !table) return E_FAIL;

    WCHAR name[64];
    wsprintfW(name, L"FilterGraph %08x pid %08x", static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(graph)),
              GetCurrentProcessId());

    IMoniker* moniker = nullptr;
    HRESULT hr = CreateItemMoniker(L"!", name, &moniker);
    if (FAILED(hr)) {
        table->Release();
        return hr;
    }

    DWORD registration = 0;
    hr = table->Register(0, graph, moniker, &registration);
    *cookie = SUCCEEDED(hr) ? registration : 0;
    moniker->Release();
    table->Release();
    return hr;
}

void UnregisterGraph(uint32_t cookie) {
    IRunningObjectTable* table = nullptr;
    if (SUCCEEDED(GetRunningObjectTable(0, &table)) && table) {
        table->Revoke(cookie);
        table->Release();
    }
}

void ReleaseGraph(VideoRunData& record) {
    if (record.pVW) {
        record.pVW->put_Visible(OAFALSE);
        record.pVW->put_Owner(0);
    }
    if (record.pME) record.pME->SetNotifyWindow(0, 0, 0);
    if (record.rvidRotCookie != 0) {
        UnregisterGraph(record.rvidRotCookie);
        record.rvidRotCookie = 0;
    }
    // Under Wine the last release of a graph's system clock now and then waits forever for the
    // clock's advise thread, which is never woken (about one release in ten of a graph that was
    // stopped and cued, on a machine with many cores): held here and let go apart from the host's
    // thread, the clock outlives the graph by a moment on Windows, and under Wine a release that
    // hangs holds only a thread of its own.
    IReferenceClock* clock = TakeGraphClock(record.pGB);
    ReleaseField(record.pME);
    ReleaseField(record.pMP);
    ReleaseField(record.pMS);
    ReleaseField(record.pMC);
    ReleaseField(record.pBA);
    ReleaseField(record.pBV);
    ReleaseField(record.pVW);
    ReleaseField(record.pIndeoOptions);
    ReleaseField(record.pIndioKeyText);
    ReleaseField(record.pDivx);
    ReleaseField(record.pGB);
    ReleaseApart(clock);
}

int CloseMedia(VideoRunData& record) {
    ShowWindow(record.rvidHWnd, SW_HIDE);
    if (record.pVW) record.pVW->put_Visible(OAFALSE);
    if (record.pMC) record.pMC->StopWhenReady();
    record.rvidPlayState = PLAY_STATE_STOPPED;
    record.rvidAudioOnly = 1;
    ReleaseGraph(record);
    MarkNoMedia(record);
    return 0;
}

void MarkNoMedia(VideoRunData& record) {
    record.rvidPlayState = PLAY_STATE_CUED;
    record.rvidPosMark = POS_MARK_NO_MEDIA;
    InitPlayerWindow(record.rvidHWnd);
}
