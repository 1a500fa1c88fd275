/*
 * Implements a passive DirectShow filter that plays the part of a video decoder and records how
 * its private interfaces are used. The test sets public fields first; QueryInterface reads the
 * answers flags to decide which decoder interfaces exist, and the option, key and settings calls
 * go through Logged, which notes the call and picks its result. Option blocks are copied into
 * reads and writes as they arrive, before a read overwrites them. The object starts with one
 * reference and deletes itself when the last is released, so its records must be inspected before
 * that.
 */
#include "ScriptedCodecFilter.h"

#include <algorithm>
#include <cstring>

namespace enginetest {

namespace {

// Both option blocks begin with their size in bytes.
std::vector<uint32_t> Snapshot(const void* block) {
    // The first word gives the length to copy: a block starting with 32 yields 8 words. A size of
    // 0, above 1024 or not divisible by 4 is not believed, and only the size word itself is
    // copied, so a garbage size cannot lead to a long read.
    const uint32_t* words = static_cast<const uint32_t*>(block);
    uint32_t size = words[0];
    if (size == 0 || size > 1024 || size % 4 != 0) size = 4;
    return std::vector<uint32_t>(words, words + size / 4);
}

// Any longer answer is a fault of the caller's buffer handling, not of the test.
constexpr std::size_t KEY_TEXT_LIMIT = 200;

}  // namespace

ScriptedCodecFilter* ScriptedCodecFilter::Create(CallLog* log) { return new ScriptedCodecFilter(log); }

HRESULT ScriptedCodecFilter::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The shared base interfaces all resolve to the IBaseFilter part, so a query for IUnknown
    // yields the same pointer each time, as COM identity requires.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPersist) || IsEqualGUID(iid, IID_IMediaFilter) ||
        IsEqualGUID(iid, IID_IBaseFilter))
        *object = static_cast<IBaseFilter*>(this);
    else if (answersIndeo && IsEqualGUID(iid, IID_IndeoVideoOptions))
        *object = static_cast<IIndeoVideoOptions*>(this);
    else if (answersKeyText && IsEqualGUID(iid, IID_IndeoKeyText))
        *object = static_cast<IIndeoKeyText*>(this);
    else if (answersDivx && IsEqualGUID(iid, IID_DivxSettings))
        *object = static_cast<IDivxSettings*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ScriptedCodecFilter::AddRef() { return static_cast<ULONG>(++refs); }

ULONG ScriptedCodecFilter::Release() {
    // The count is kept in a local because refs no longer exists once the object has deleted
    // itself.
    LONG left = --refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT ScriptedCodecFilter::GetClassID(CLSID* id) {
    if (!id) return E_POINTER;
    *id = GUID_NULL;
    return S_OK;
}

HRESULT ScriptedCodecFilter::GetState(DWORD, FILTER_STATE* state) {
    if (!state) return E_POINTER;
    *state = State_Stopped;
    return S_OK;
}

HRESULT ScriptedCodecFilter::GetSyncSource(IReferenceClock** clock) {
    if (!clock) return E_POINTER;
    *clock = nullptr;
    return S_OK;
}

HRESULT ScriptedCodecFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    std::memset(info, 0, sizeof(*info));
    return S_OK;
}

// The name is both the log entry and the key into results, so a test must spell it exactly as the
// callers here do. A method without an entry answers S_OK.
HRESULT ScriptedCodecFilter::Logged(const char* method) {
    if (log) log->Add(method);
    auto scripted = results.find(method);
    return scripted == results.end() ? S_OK : scripted->second;
}

HRESULT ScriptedCodecFilter::ReadBlock(const char* method, void* block, const std::map<std::size_t, uint32_t>& words) {
    HRESULT hr = Logged(method);
    // The snapshot precedes the fill and the failure check, so even a refused read shows what the
    // caller had put in the block.
    reads.push_back({method, Snapshot(block)});
    if (FAILED(hr)) return hr;
    uint32_t* target = static_cast<uint32_t*>(block);
    // The snapshot's length bounds the fill: with an 8-word block, scripted indexes 0 to 7 are
    // written and index 8 is dropped.
    std::size_t count = reads.back().words.size();
    for (const auto& [index, value] : words)
        if (index < count) target[index] = value;
    return hr;
}

HRESULT ScriptedCodecFilter::WriteBlock(const char* method, void* block) {
    HRESULT hr = Logged(method);
    writes.push_back({method, Snapshot(block)});
    return hr;
}

HRESULT ScriptedCodecFilter::ReadSequenceOptions(void* block) {
    return ReadBlock("ReadSequenceOptions", block, sequenceReadWords);
}
HRESULT ScriptedCodecFilter::ReadFrameOptions(void* block) { return ReadBlock("ReadFrameOptions", block, frameReadWords); }
HRESULT ScriptedCodecFilter::WriteSequenceOptions(void* block) { return WriteBlock("WriteSequenceOptions", block); }
HRESULT ScriptedCodecFilter::WriteFrameOptions(void* block) { return WriteBlock("WriteFrameOptions", block); }

HRESULT ScriptedCodecFilter::SetKeyText(const char* text) {
    HRESULT hr = Logged("SetKeyText");
    // A null text is recorded as an empty string, and a longer text is cut at 200 characters,
    // which also bounds the scan for a missing terminator.
    keysSet.push_back(text ? std::string(text, strnlen(text, KEY_TEXT_LIMIT)) : std::string());
    return hr;
}

HRESULT ScriptedCodecFilter::GetKeyText(char* buffer) {
    HRESULT hr = Logged("GetKeyText");
    if (buffer && keyToReport) {
        // At most 200 characters plus the terminator are written, so the buffer needs one byte
        // more than the text.
        std::size_t length = std::min(keyToReport->size(), KEY_TEXT_LIMIT);
        std::memcpy(buffer, keyToReport->data(), length);
        buffer[length] = '\0';
    }
    return hr;
}

HRESULT ScriptedCodecFilter::ReadSettings(int32_t* v1, int32_t* v2, int32_t* v3, int32_t* v4, int32_t* v5,
                                          int32_t* v6, int32_t* v7, int32_t* v8, int32_t* v9, int32_t* v10,
                                          int32_t* v11, int32_t* v12, int32_t* v13, int32_t* v14, int32_t* v15,
                                          int32_t* v16, int32_t* v17) {
    HRESULT hr = Logged("ReadSettings");
    if (FAILED(hr)) return hr;
    // The array follows parameter order, so divxValues[0] goes to v1 and divxValues[16] to v17;
    // null pointers are skipped.
    int32_t* out[DIVX_SETTING_COUNT] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15, v16, v17};
    for (int i = 0; i < DIVX_SETTING_COUNT; ++i)
        if (out[i]) *out[i] = divxValues[i];
    return hr;
}

}  // namespace enginetest
