/*
 * Searches a graph's filters for codec interfaces and keeps the first match of each in the record,
 * telling a failed enumeration apart from an absent codec.
 */
#include "codecs/CodecSearch.h"

// Continue does not mean found: without a match *field is null, or untouched if the graph has no
// filters. A match keeps the reference QueryInterface added.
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
    auto found = [&record](REFIID iid, auto*& field) {
        return FindFilterInterface(record.pGB, iid, reinterpret_cast<void**>(&field)) != FilterSearch::Stop;
    };
    return found(IID_IndeoKeyText, record.pIndioKeyText) && found(IID_IndeoVideoOptions, record.pIndeoOptions) &&
           found(IID_DivxSettings, record.pDivx);
}
