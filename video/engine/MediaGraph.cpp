#include "engine/MediaGraph.h"

#include <objbase.h>

#include <cstring>

#include "codecs/IndeoControls.h"
#include "engine/GraphNotify.h"
#include "engine/MediaFileKind.h"
#include "engine/PlayerWindowSizing.h"
#include "engine/ScreenMode.h"
#include "entry/DebugTrace.h"

namespace {

constexpr LONG VIDEO_WINDOW_STYLE = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(VIDEO_WINDOW_STYLE == 0x46000000);

template <class Interface>
void ReleaseField(Interface*& field) {
    if (field) {
        field->Release();
        field = nullptr;
    }
}

template <class Interface>
HRESULT QueryField(IUnknown* graph, REFIID iid, Interface*& field, const char* trace) {
    HRESULT hr = graph->QueryInterface(iid, reinterpret_cast<void**>(&field));
    if (FAILED(hr)) {
        field = nullptr;
        DebugTrace(trace, hr);
    }
    return hr;
}

// The name as wide text; false when it has no terminator within its field or does not convert.
bool WideFileName(const char* name, WCHAR (&wide)[VIDEO_FILE_NAME_SIZE]) {
    std::size_t length = strnlen(name, VIDEO_FILE_NAME_SIZE);
    if (length == VIDEO_FILE_NAME_SIZE) return false;
    int converted = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(length) + 1, wide,
                                        static_cast<int>(VIDEO_FILE_NAME_SIZE));
    return converted > 0;
}

}  // namespace

HRESULT OpenGraph(VideoRunData& record) {
    ResetIndeoBlocks();

    WCHAR wideName[VIDEO_FILE_NAME_SIZE];
    if (!WideFileName(record.rvidFileName, wideName)) {
        DebugTrace("FAILED(hr=0x%x) in MultiByteToWideChar(CP_ACP, 0, rdPtr->rvidFileName)\n",
                   E_INVALIDARG);
        return E_INVALIDARG;
    }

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

    // Anything but a disk file is answered as a file no filter renders: a device or a pipe would
    // keep RenderFile reading for ever.
    if (!IsDiskFile(wideName) || FAILED(record.pGB->RenderFile(wideName, nullptr)))
        return OPEN_GRAPH_NOT_RENDERED;

    IUnknown* graph = record.pGB;
    if (FAILED(hr = QueryField(graph, IID_IMediaControl, record.pMC,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IMediaControl, "
                               "(void **)&rdPtr->pMC)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IMediaEventEx, record.pME,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IMediaEventEx, "
                               "(void **)&rdPtr->pME)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IMediaSeeking, record.pMS,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IMediaSeeking, "
                               "(void **)&rdPtr->pMS)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IMediaPosition, record.pMP,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IMediaPosition, "
                               "(void **)&rdPtr->pMP)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IVideoWindow, record.pVW,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IVideoWindow, "
                               "(void **)&rdPtr->pVW)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IBasicVideo, record.pBV,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IBasicVideo, "
                               "(void **)&rdPtr->pBV)\n")))
        return hr;
    if (FAILED(hr = QueryField(graph, IID_IBasicAudio, record.pBA,
                               "FAILED(hr=0x%x) in rdPtr->pGB->QueryInterface(IID_IBasicAudio, "
                               "(void **)&rdPtr->pBA)\n")))
        return hr;

    DetectAudioOnly(record);

    OAHWND player = reinterpret_cast<OAHWND>(record.rvidHWnd);
    hr = record.pME->SetNotifyWindow(player, WM_GRAPHNOTIFY, 0);
    if (FAILED(hr)) {
        DebugTrace("FAILED(hr=0x%x) in rdPtr->pME->SetNotifyWindow((OAHWND)rdPtr->rvidHWnd, "
                   "WM_GRAPHNOTIFY, 0)\n",
                   hr);
        return hr;
    }

    if (record.rvidAudioOnly == 0) {
        if (FAILED(hr = record.pVW->put_Owner(player))) {
            DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_Owner((OAHWND)rdPtr->rvidHWnd)\n", hr);
            return hr;
        }
        if (FAILED(hr = record.pVW->put_WindowStyle(VIDEO_WINDOW_STYLE))) {
            DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_WindowStyle("
                       "WS_CHILD|WS_CLIPSIBLINGS|WS_CLIPCHILDREN)\n",
                       hr);
            return hr;
        }
        if (FAILED(hr = record.pVW->put_MessageDrain(player))) {
            DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->put_MessageDrain((OAHWND)rdPtr->rvidHWnd)\n",
                       hr);
            return hr;
        }

        CurrentScreenMode = 0;

        if (FindFilterInterface(record.pGB, IID_IndeoKeyText, reinterpret_cast<void**>(&record.pIndio)) ==
                FilterSearch::Stop ||
            FindFilterInterface(record.pGB, IID_IndeoVideoOptions,
                                reinterpret_cast<void**>(&record.pIndeo)) == FilterSearch::Stop ||
            FindFilterInterface(record.pGB, IID_DivxSettings, reinterpret_cast<void**>(&record.pDivx)) ==
                FilterSearch::Stop)
            return OPEN_GRAPH_NOT_RENDERED;

        hr = InitVideoWindow(record, 1, 1);
        if (hr < 0) {
            DebugTrace("FAILED(hr=0x%x) in InitVideoWindow(rdPtr, 1, 1)\n", hr);
            return hr;
        }
        if (FAILED(hr = record.pVW->SetWindowForeground(OATRUE))) {
            DebugTrace("FAILED(hr=0x%x) in rdPtr->pVW->SetWindowForeground(-1)\n", hr);
            return hr;
        }
    } else {
        InitPlayerWindow(record.rvidHWnd);
    }

    FitVideoToWindow(record);

    hr = RegisterGraph(record.pGB, &record.rvidRotCookie);
    if (FAILED(hr)) {
        record.rvidRotCookie = 0;
        DebugTrace("Failed to register filter graph with ROT!  hr=0x%x", hr);
    }

    SetFocus(record.rvidHWnd);
    return hr;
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

FilterSearch FindFilterInterface(IGraphBuilder* graph, REFIID iid, void** field) {
    IEnumFilters* filters = nullptr;
    if (FAILED(graph->EnumFilters(&filters)) || !filters) return FilterSearch::Stop;

    IBaseFilter* filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK) {
        HRESULT hr = filter->QueryInterface(iid, field);
        if (hr != S_OK) *field = nullptr;
        filter->Release();
        filter = nullptr;
        if (hr == S_OK) break;
    }
    filters->Release();
    return FilterSearch::Continue;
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
    ReleaseField(record.pME);
    ReleaseField(record.pMP);
    ReleaseField(record.pMS);
    ReleaseField(record.pMC);
    ReleaseField(record.pBA);
    ReleaseField(record.pBV);
    ReleaseField(record.pVW);
    ReleaseField(record.pIndeo);
    ReleaseField(record.pIndio);
    ReleaseField(record.pDivx);
    ReleaseField(record.pGB);
}

int CloseMedia(VideoRunData& record) {
    ShowWindow(record.rvidHWnd, SW_HIDE);
    if (record.pVW) record.pVW->put_Visible(OAFALSE);
    if (record.pMC) record.pMC->StopWhenReady();
    record.rvidPlayState = PLAY_STATE_STOPPED;
    record.rvidAudioOnly = 1;
    ReleaseGraph(record);
    record.rvidPlayState = PLAY_STATE_CUED;
    record.rvidPosMark = POS_MARK_NO_MEDIA;
    InitPlayerWindow(record.rvidHWnd);
    return 0;
}
