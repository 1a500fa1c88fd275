/*
 * Implements a fake filter graph manager whose state is plain fields, so a test can script it
 * beforehand and read afterwards what was done to it. Interface calls are generally routed through
 * Answer, which logs the name, runs the test's hook and returns either the scripted result or the
 * normal one; setters then store their values only if that result is a success. Filters added to
 * the graph are held by reference and handed out through a snapshot enumerator.
 * ScriptedGraphRegistration puts a class factory in front of the graph, and must be alive when the
 * code under test creates its graph through COM.
 */
#include "ScriptedGraph.h"

#include <algorithm>

#include "CountedObject.h"

namespace enginetest {

namespace {

// Converts between the seconds kept in the fields and the units of IMediaSeeking: 2.0 seconds
// become 20000000.
constexpr double UNITS_PER_SECOND = 10000000.0;  // 100 ns

}  // namespace

// Walks a snapshot of the graph's filters; the graph counts live enumerators to catch a leak.
class ScriptedFilterEnumerator final : public CountedObject<IEnumFilters> {
public:
    // The list is copied and each filter referenced, so filters added to the graph later do not
    // disturb a walk in progress. The reference on the graph keeps it alive until the destructor
    // has lowered its counter.
    explicit ScriptedFilterEnumerator(ScriptedGraph* graph) : graph(graph), filters(graph->filters) {
        graph->AddRef();
        graph->liveEnumerators++;
        for (IBaseFilter* filter : filters) filter->AddRef();
    }

    // Hands out up to count filters, each with a reference the caller must release. With three
    // filters and a count of 2, the first call gives two and S_OK, the second gives one and
    // S_FALSE, the third none and S_FALSE.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IBaseFilter** out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG taken = 0;
        while (taken < count && position < filters.size()) {
            out[taken] = filters[position++];
            out[taken]->AddRef();
            taken++;
        }
        if (fetched) *fetched = taken;
        return taken == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        // The position is capped at the end of the list, so a large skip leaves nothing for Next
        // to deliver.
        position = std::min<std::size_t>(filters.size(), position + count);
        return position < filters.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFilters**) override { return E_NOTIMPL; }

private:
    ~ScriptedFilterEnumerator() {
        for (IBaseFilter* filter : filters) filter->Release();
        // The counter must be lowered before the graph is released, since that release may delete
        // the graph.
        graph->liveEnumerators--;
        graph->Release();
    }

    ScriptedGraph* graph;
    std::vector<IBaseFilter*> filters;
    std::size_t position = 0;
};

ScriptedGraph* ScriptedGraph::Create() { return new ScriptedGraph(); }

ScriptedGraph::~ScriptedGraph() {
    // Gives back the references AddFilter took. A live enumerator holds the graph, so this cannot
    // run while one is still walking.
    for (IBaseFilter* filter : filters) filter->Release();
}

// The order matters: the call is logged first, so the hook already finds it in calls, and results
// is searched only after the hook, so the hook can still script the answer to the very call it is
// told about. A scripted entry replaces the normal answer even when it is a success code.
HRESULT ScriptedGraph::Answer(const char* method, HRESULT normal) {
    calls.Add(method);
    if (onCall) onCall(method);
    auto scripted = results.find(method);
    return scripted == results.end() ? normal : scripted->second;
}

bool ScriptedGraph::PostNotify() const {
    // Nothing is posted before SetNotifyWindow has succeeded, or after the window was reset to 0.
    // The message carries the instance value in lParam and 0 in wParam; the event itself has to be
    // put in the queue separately with QueueEvent.
    if (!notifyWindow) return false;
    return PostMessageW(reinterpret_cast<HWND>(notifyWindow), static_cast<UINT>(notifyMessage), 0,
                        notifyInstance) != FALSE;
}

// ---- IUnknown ------------------------------------------------------------------------------------

HRESULT ScriptedGraph::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Refusals are checked before anything else, so they win over every interface the graph
    // implements. The match is by exact identifier: refusing IID_IMediaEvent still leaves
    // IID_IMediaEventEx available.
    for (const GUID& refusedIid : refused)
        if (IsEqualGUID(iid, refusedIid)) return E_NOINTERFACE;

    // IUnknown is inherited through several bases, so one of them has to be chosen for good; the
    // IGraphBuilder part serves as the object's COM identity. IMarshal is offered further down
    // only when marshalFailure is set, as COM otherwise falls back to its standard marshalling.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IFilterGraph) ||
        IsEqualGUID(iid, IID_IGraphBuilder))
        *object = static_cast<IGraphBuilder*>(this);
    else if (IsEqualGUID(iid, IID_IMediaControl))
        *object = static_cast<IMediaControl*>(this);
    else if (IsEqualGUID(iid, IID_IMediaEvent) || IsEqualGUID(iid, IID_IMediaEventEx))
        *object = static_cast<IMediaEventEx*>(this);
    else if (IsEqualGUID(iid, IID_IMediaSeeking))
        *object = static_cast<IMediaSeeking*>(this);
    else if (IsEqualGUID(iid, IID_IMediaPosition))
        *object = static_cast<IMediaPosition*>(this);
    else if (IsEqualGUID(iid, IID_IVideoWindow))
        *object = static_cast<IVideoWindow*>(this);
    else if (IsEqualGUID(iid, IID_IBasicVideo))
        *object = static_cast<IBasicVideo*>(this);
    else if (IsEqualGUID(iid, IID_IBasicAudio))
        *object = static_cast<IBasicAudio*>(this);
    else if (IsEqualGUID(iid, IID_IMarshal) && marshalFailure)
        *object = static_cast<IMarshal*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ScriptedGraph::AddRef() { return static_cast<ULONG>(++refs); }

ULONG ScriptedGraph::Release() {
    // The count is held in a local because the member is gone after the deletion.
    LONG left = --refs;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// ---- IFilterGraph, IGraphBuilder -----------------------------------------------------------------

HRESULT ScriptedGraph::AddFilter(IBaseFilter* filter, LPCWSTR) {
    HRESULT hr = Answer("AddFilter");
    if (FAILED(hr)) return hr;
    if (!filter) return E_POINTER;
    // The graph takes its own reference, which its destructor releases; the caller's stays the
    // caller's. A scripted failure returns earlier, leaving the list unchanged.
    filter->AddRef();
    filters.push_back(filter);
    return hr;
}

HRESULT ScriptedGraph::EnumFilters(IEnumFilters** enumerator) {
    if (!enumerator) return E_POINTER;
    *enumerator = nullptr;
    // The out pointer is already null here, so a scripted failure leaves the caller with no
    // enumerator to release.
    HRESULT hr = Answer("EnumFilters");
    if (FAILED(hr)) return hr;
    *enumerator = new ScriptedFilterEnumerator(this);
    return hr;
}

HRESULT ScriptedGraph::RenderFile(LPCWSTR file, LPCWSTR) {
    // The path is stored before the answer is chosen, so it is known even for a failing call and
    // is already visible to the hook. A null path is stored as an empty string.
    renderedFile = file ? file : L"";
    return Answer("RenderFile");
}

// ---- IMediaControl -------------------------------------------------------------------------------

HRESULT ScriptedGraph::Run() {
    HRESULT hr = Answer("Run");
    // Any success code moves the state, a scripted S_FALSE included; a failure leaves it as it
    // was. Pause and the two stop methods work the same way.
    if (SUCCEEDED(hr)) state = State_Running;
    return hr;
}

HRESULT ScriptedGraph::Pause() {
    HRESULT hr = Answer("Pause");
    if (SUCCEEDED(hr)) state = State_Paused;
    return hr;
}

HRESULT ScriptedGraph::Stop() {
    HRESULT hr = Answer("Stop");
    if (SUCCEEDED(hr)) state = State_Stopped;
    return hr;
}

HRESULT ScriptedGraph::StopWhenReady() {
    HRESULT hr = Answer("StopWhenReady");
    if (SUCCEEDED(hr)) state = State_Stopped;
    return hr;
}

HRESULT ScriptedGraph::GetState(LONG, OAFilterState* answer) {
    HRESULT hr = Answer("GetState");
    if (!answer) return E_POINTER;
    // With stateUnknown the caller's variable stays untouched while the result is still returned,
    // so a test can see whether the caller relies on a value it never received. Otherwise
    // reportedState takes precedence, and the real state is left alone. A scripted failure does
    // not suppress the value.
    if (!stateUnknown) *answer = reportedState ? *reportedState : state;
    return hr;
}

// ---- IMediaEventEx -------------------------------------------------------------------------------

HRESULT ScriptedGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long) {
    HRESULT hr = Answer("GetEvent");
    if (FAILED(hr)) return hr;
    // An empty queue answers E_ABORT at once, without waiting for the timeout, which ends a
    // caller's drain loop. Events leave in the order they were queued, each delivered once; a
    // scripted failure returns before this and consumes none.
    if (events.empty()) return E_ABORT;
    *code = events.front().code;
    *param1 = events.front().param1;
    *param2 = events.front().param2;
    events.pop_front();
    return hr;
}

HRESULT ScriptedGraph::FreeEventParams(long, LONG_PTR, LONG_PTR) { return Answer("FreeEventParams"); }

HRESULT ScriptedGraph::SetNotifyWindow(OAHWND window, long message, LONG_PTR instance) {
    HRESULT hr = Answer("SetNotifyWindow");
    // These three values are what PostNotify uses. A failed call keeps the previous registration.
    if (SUCCEEDED(hr)) {
        notifyWindow = window;
        notifyMessage = message;
        notifyInstance = instance;
    }
    return hr;
}

// ---- IMediaSeeking -------------------------------------------------------------------------------

HRESULT ScriptedGraph::IsFormatSupported(const GUID* format) {
    bool frames = IsEqualGUID(*format, TIME_FORMAT_FRAME) != 0;
    bool time = IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME) != 0;
    // The condition covers both formats: media time is supported regardless, frames only while
    // acceptsFrames is set. An unsupported format answers S_FALSE, which is a success code, so
    // callers have to compare with S_OK.
    return Answer("IsFormatSupported", time || (frames && acceptsFrames) ? S_OK : S_FALSE);
}

HRESULT ScriptedGraph::GetTimeFormat(GUID* format) {
    *format = timeFormat;
    return Answer("GetTimeFormat");
}

HRESULT ScriptedGraph::SetTimeFormat(const GUID* format) {
    bool frames = IsEqualGUID(*format, TIME_FORMAT_FRAME) != 0;
    bool time = IsEqualGUID(*format, TIME_FORMAT_MEDIA_TIME) != 0;
    HRESULT hr = Answer("SetTimeFormat", time || (frames && acceptsFrames) ? S_OK : E_INVALIDARG);
    // The comparison is with S_OK exactly, so a scripted S_FALSE leaves the format unchanged. The
    // stored format decides the units in GetDuration, SetPositions and GetPositions.
    if (hr == S_OK) timeFormat = *format;
    return hr;
}

HRESULT ScriptedGraph::GetDuration(LONGLONG* duration) {
    HRESULT hr = Answer("GetDuration");
    // With the default fields this gives 50 in frame format and 20000000 in media time. The two
    // lengths are separate fields, so a test that changes one should change the other if they are
    // to agree.
    if (SUCCEEDED(hr))
        *duration = InFrames() ? durationFrames : static_cast<LONGLONG>(durationSeconds * UNITS_PER_SECOND);
    return hr;
}

HRESULT ScriptedGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    HRESULT hr = Answer("SetPositions");
    // The format and flags are recorded before the failure check, so a refused seek can be
    // inspected too. The target itself goes into lastSeekCurrent only when the call succeeds and
    // asks for a new position.
    lastSeekFormat = timeFormat;
    lastSeekCurrentFlags = currentFlags;
    lastSeekStopFlags = stopFlags;
    if (FAILED(hr)) return hr;
    // Only the positioning bits count here; other flags may be set alongside them. With no
    // positioning asked for, current may be null and the position stays where it is.
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning) {
        if (!current) return E_POINTER;
        lastSeekCurrent = *current;
        // Frames and seconds are kept apart and not converted into each other: in media time,
        // 15000000 sets currentSeconds to 1.5 and leaves currentFrame alone.
        if (InFrames())
            currentFrame = *current;
        else
            currentSeconds = static_cast<double>(*current) / UNITS_PER_SECOND;
    }
    // The stop position is only checked for a missing pointer; its value is not kept, so
    // GetPositions goes on reporting the scripted stop.
    if ((stopFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning && !stop) return E_POINTER;
    return hr;
}

HRESULT ScriptedGraph::GetPositions(LONGLONG* current, LONGLONG* stop) {
    HRESULT hr = Answer("GetPositions");
    if (FAILED(hr)) return hr;
    // Either pointer may be null. The stop is stopFrame in frame format but the full duration in
    // media time.
    if (InFrames()) {
        if (current) *current = currentFrame;
        if (stop) *stop = stopFrame;
    } else {
        if (current) *current = static_cast<LONGLONG>(currentSeconds * UNITS_PER_SECOND);
        if (stop) *stop = static_cast<LONGLONG>(durationSeconds * UNITS_PER_SECOND);
    }
    return hr;
}

// ---- IMediaPosition ------------------------------------------------------------------------------

HRESULT ScriptedGraph::get_Duration(REFTIME* length) {
    HRESULT hr = Answer("get_Duration");
    // IMediaPosition works in seconds whatever the current time format is, so no conversion takes
    // place.
    if (SUCCEEDED(hr)) *length = durationSeconds;
    return hr;
}

HRESULT ScriptedGraph::put_CurrentPosition(REFTIME time) {
    HRESULT hr = Answer("put_CurrentPosition");
    // This is the same field a media-time seek writes, so GetPositions reports it in 100 ns units;
    // currentFrame is not touched.
    if (SUCCEEDED(hr)) currentSeconds = time;
    return hr;
}

HRESULT ScriptedGraph::get_CurrentPosition(REFTIME* time) {
    HRESULT hr = Answer("get_CurrentPosition");
    if (SUCCEEDED(hr)) *time = currentSeconds;
    return hr;
}

// ---- IBasicAudio ---------------------------------------------------------------------------------

HRESULT ScriptedGraph::put_Volume(long value) {
    HRESULT hr = Answer("put_Volume");
    if (SUCCEEDED(hr)) volume = value;
    return hr;
}

HRESULT ScriptedGraph::get_Volume(long* value) {
    HRESULT hr = Answer("get_Volume");
    if (SUCCEEDED(hr)) *value = volume;
    return hr;
}

// ---- IVideoWindow --------------------------------------------------------------------------------

HRESULT ScriptedGraph::put_WindowStyle(long style) {
    HRESULT hr = Answer("put_WindowStyle");
    if (SUCCEEDED(hr)) windowStyle = style;
    return hr;
}

HRESULT ScriptedGraph::put_Visible(long value) {
    HRESULT hr = Answer("put_Visible");
    if (SUCCEEDED(hr)) visible = value;
    return hr;
}

HRESULT ScriptedGraph::get_Visible(long* value) {
    HRESULT hr = Answer("get_Visible");
    if (SUCCEEDED(hr)) *value = visible;
    return hr;
}

HRESULT ScriptedGraph::put_Owner(OAHWND window) {
    HRESULT hr = Answer("put_Owner");
    if (SUCCEEDED(hr)) owner = window;
    return hr;
}

HRESULT ScriptedGraph::put_MessageDrain(OAHWND window) {
    HRESULT hr = Answer("put_MessageDrain");
    if (SUCCEEDED(hr)) messageDrain = window;
    return hr;
}

HRESULT ScriptedGraph::get_BorderColor(long* colour) {
    HRESULT hr = Answer("get_BorderColor");
    if (SUCCEEDED(hr)) *colour = borderColor;
    return hr;
}

HRESULT ScriptedGraph::put_BorderColor(long colour) {
    HRESULT hr = Answer("put_BorderColor");
    if (SUCCEEDED(hr)) borderColor = colour;
    return hr;
}

HRESULT ScriptedGraph::get_FullScreenMode(long* mode) {
    HRESULT hr = Answer("get_FullScreenMode");
    if (SUCCEEDED(hr)) *mode = fullScreen;
    return hr;
}

HRESULT ScriptedGraph::put_FullScreenMode(long mode) {
    HRESULT hr = Answer("put_FullScreenMode");
    if (SUCCEEDED(hr)) fullScreen = mode;
    return hr;
}

HRESULT ScriptedGraph::SetWindowForeground(long) { return Answer("SetWindowForeground"); }

HRESULT ScriptedGraph::SetWindowPosition(long left, long top, long width, long height) {
    HRESULT hr = Answer("SetWindowPosition");
    // The RECT is used as four plain numbers: right holds the width and bottom the height. A call
    // with 10, 20, 320, 240 leaves right at 320, not 330, so RECT helpers that subtract edges
    // would give wrong sizes.
    if (SUCCEEDED(hr)) windowPosition = {left, top, width, height};
    return hr;
}

HRESULT ScriptedGraph::GetWindowPosition(long* left, long* top, long* width, long* height) {
    HRESULT hr = Answer("GetWindowPosition");
    if (SUCCEEDED(hr)) {
        *left = windowPosition.left;
        *top = windowPosition.top;
        *width = windowPosition.right;
        *height = windowPosition.bottom;
    }
    return hr;
}

HRESULT ScriptedGraph::HideCursor(long hide) {
    HRESULT hr = Answer("HideCursor");
    if (SUCCEEDED(hr)) cursorHidden = hide;
    return hr;
}

// ---- IBasicVideo ---------------------------------------------------------------------------------

HRESULT ScriptedGraph::get_AvgTimePerFrame(REFTIME* time) {
    HRESULT hr = Answer("get_AvgTimePerFrame");
    if (SUCCEEDED(hr)) *time = timePerFrame;
    return hr;
}

HRESULT ScriptedGraph::SetDestinationPosition(long left, long top, long width, long height) {
    HRESULT hr = Answer("SetDestinationPosition");
    if (SUCCEEDED(hr)) {
        destination = {left, top, width, height};
        // An explicit destination ends the default mode, so GetDestinationPosition stops following
        // the window.
        defaultDestination = false;
    }
    return hr;
}

HRESULT ScriptedGraph::GetDestinationPosition(long* left, long* top, long* width, long* height) {
    HRESULT hr = Answer("GetDestinationPosition");
    if (SUCCEEDED(hr)) {
        // In default mode the video fills the window, so the answer is worked out from the
        // window's current size with its origin at 0, 0. A window at 10, 20 sized 320 by 240
        // reports 0, 0, 320, 240, and a later resize shows up without another call.
        RECT current = defaultDestination ? windowPosition : destination;
        if (defaultDestination) current.left = current.top = 0;
        *left = current.left;
        *top = current.top;
        *width = current.right;
        *height = current.bottom;
    }
    return hr;
}

HRESULT ScriptedGraph::SetDefaultDestinationPosition() {
    HRESULT hr = Answer("SetDefaultDestinationPosition");
    // The last explicit rectangle stays in destination but is ignored until it is set again.
    if (SUCCEEDED(hr)) defaultDestination = true;
    return hr;
}

HRESULT ScriptedGraph::GetVideoSize(long* width, long* height) {
    HRESULT hr = Answer("GetVideoSize");
    if (SUCCEEDED(hr)) {
        *width = videoWidth;
        *height = videoHeight;
    }
    return hr;
}

HRESULT ScriptedGraph::IsUsingDefaultDestination() {
    // Both answers are success codes, so a caller testing with SUCCEEDED cannot tell them apart.
    return Answer("IsUsingDefaultDestination", defaultDestination ? S_OK : S_FALSE);
}

// ---- IMarshal ------------------------------------------------------------------------------------

HRESULT ScriptedGraph::GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID*) {
    // The marshalling methods log directly instead of going through Answer, so neither onCall nor
    // results applies to them; marshalFailure alone decides. E_FAIL covers a call made when no
    // failure is set.
    calls.Add("GetUnmarshalClass");
    return marshalFailure.value_or(E_FAIL);
}

HRESULT ScriptedGraph::GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD*) {
    calls.Add("GetMarshalSizeMax");
    return marshalFailure.value_or(E_FAIL);
}

HRESULT ScriptedGraph::MarshalInterface(IStream*, REFIID, void*, DWORD, void*, DWORD) {
    calls.Add("MarshalInterface");
    return marshalFailure.value_or(E_FAIL);
}

// ---- Registration --------------------------------------------------------------------------------

namespace {

// A class factory that creates nothing: it hands out the one scripted graph again and again. It
// holds a reference on the graph for as long as it lives.
class ScriptedGraphFactory final : public CountedObject<IClassFactory> {
public:
    ScriptedGraphFactory(ScriptedGraph* graph, HRESULT createResult) : graph(graph), createResult(createResult) {
        graph->AddRef();
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (FAILED(createResult)) return createResult;
        // Each creation adds a reference to the same object, so state and recorded calls carry
        // over from one build to the next. The graph's refused list applies here as well, and can
        // make the creation itself fail.
        return graph->QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ~ScriptedGraphFactory() { graph->Release(); }
    ScriptedGraph* graph;
    HRESULT createResult;
};

}  // namespace

// The factory pointer is this object's own reference, separate from the one COM takes on
// registering. If registering fails, the cookie is 0 and Registered() reports it; a test should
// check that, or the code under test would get the system's graph manager.
ScriptedGraphRegistration::ScriptedGraphRegistration(ScriptedGraph* graph, HRESULT createResult)
    : factory(new ScriptedGraphFactory(graph, createResult)) {
    if (FAILED(CoRegisterClassObject(CLSID_FilterGraph, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &cookie)))
        cookie = 0;
}

ScriptedGraphRegistration::~ScriptedGraphRegistration() {
    // Revoking makes COM drop its reference on the factory; releasing ours afterwards lets the
    // factory go, and with it its hold on the graph. The registration therefore has to end before
    // ReleaseLastReference can find the graph's last reference.
    if (cookie) CoRevokeClassObject(cookie);
    factory->Release();
}

}  // namespace enginetest
