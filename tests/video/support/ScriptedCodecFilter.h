// A graph filter exposing the decoder interfaces the video object looks for: the Indeo options
// interface, the key-text interface and the DivX settings interface, each only when asked to.
//
// Use, with a ScriptedGraph (ScriptedGraph.h):
//   auto* codec = enginetest::ScriptedCodecFilter::Create(&graph->calls);  // shares the graph's log
//   codec->answersIndeo = true;                       // and/or answersKeyText, answersDivx
//   codec->sequenceReadWords[INDEO_SEQUENCE_KEY] = 77;  // what a read writes into the block
//   codec->results["ReadFrameOptions"] = E_FAIL;       // a refusing decoder
//   graph->AddFilter(codec, L"decoder");              // the graph now holds it too
//   ... open, then act ...
//   codec->writes                                      // the blocks as each write call saw them
//   EXPECT_TRUE(enginetest::ReleaseLastReference(codec, "codec"));  // after the graph is gone
// Calls are logged by method name ("WriteSequenceOptions", "SetKeyText", "ReadSettings", ...).
#pragma once

#include <windows.h>
#include <dshow.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CallLog.h"
#include "common/CodecInterfaces.h"

namespace enginetest {

struct OptionBlockCall {
    std::string method;
    std::vector<uint32_t> words;  // the whole block at the time of the call
};

class ScriptedCodecFilter final : public IBaseFilter,
                                  public IIndeoVideoOptions,
                                  public IIndeoKeyText,
                                  public IDivxSettings {
public:
    // One reference, the caller's. `log` may be null; it must outlive the filter's calls.
    static ScriptedCodecFilter* Create(CallLog* log);

    bool answersIndeo = false, answersKeyText = false, answersDivx = false;
    std::map<std::string, HRESULT> results;  // method name -> answer (default S_OK)

    // What a successful read writes into the block, word index -> value.
    std::map<std::size_t, uint32_t> sequenceReadWords, frameReadWords;
    std::vector<OptionBlockCall> writes;  // write calls, and reads too (before they fill)
    std::vector<OptionBlockCall> reads;

    std::vector<std::string> keysSet;        // texts given to SetKeyText
    std::optional<std::string> keyToReport;  // written by GetKeyText; nothing written when unset
    int32_t divxValues[DIVX_SETTING_COUNT] = {};  // what ReadSettings fills, in order

    ULONG RefCount() const { return static_cast<ULONG>(refs); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IPersist, IMediaFilter, IBaseFilter: a passive filter.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override;
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Pause() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR, IPin**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    // The three never-called slots of the options interface and the first of the DivX interface.
    HRESULT STDMETHODCALLTYPE Unused1() override { return Logged("Unused1"); }
    HRESULT STDMETHODCALLTYPE Unused2() override { return Logged("Unused2"); }
    HRESULT STDMETHODCALLTYPE Unused3() override { return Logged("Unused3"); }
    HRESULT STDMETHODCALLTYPE ReadSequenceOptions(void* block) override;
    HRESULT STDMETHODCALLTYPE ReadFrameOptions(void* block) override;
    HRESULT STDMETHODCALLTYPE WriteSequenceOptions(void* block) override;
    HRESULT STDMETHODCALLTYPE WriteFrameOptions(void* block) override;

    HRESULT STDMETHODCALLTYPE SetKeyText(const char* text) override;
    HRESULT STDMETHODCALLTYPE GetKeyText(char* buffer) override;

    HRESULT STDMETHODCALLTYPE ReadSettings(int32_t* v1, int32_t* v2, int32_t* v3, int32_t* v4, int32_t* v5,
                                           int32_t* v6, int32_t* v7, int32_t* v8, int32_t* v9, int32_t* v10,
                                           int32_t* v11, int32_t* v12, int32_t* v13, int32_t* v14,
                                           int32_t* v15, int32_t* v16, int32_t* v17) override;

private:
    explicit ScriptedCodecFilter(CallLog* log) : log(log) {}
    ~ScriptedCodecFilter() = default;
    HRESULT Logged(const char* method);
    HRESULT ReadBlock(const char* method, void* block, const std::map<std::size_t, uint32_t>& words);
    HRESULT WriteBlock(const char* method, void* block);

    LONG refs = 1;
    CallLog* log;
};

}  // namespace enginetest
