#include "codecs/CodecSearch.h"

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

bool FindCodecInterfaces(VideoRunData& record) {
    return FindFilterInterface(record.pGB, IID_IndeoKeyText, reinterpret_cast<void**>(&record.pIndioKeyText)) !=
               FilterSearch::Stop &&
           FindFilterInterface(record.pGB, IID_IndeoVideoOptions,
                               reinterpret_cast<void**>(&record.pIndeoOptions)) != FilterSearch::Stop &&
           FindFilterInterface(record.pGB, IID_DivxSettings, reinterpret_cast<void**>(&record.pDivx)) !=
               FilterSearch::Stop;
}
