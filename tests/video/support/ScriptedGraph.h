// A scripted filter graph manager, for what real media cannot make DirectShow do: failing calls,
// frame seeking (which Wine's splitter refuses), decoder filters, full screen without a display.
//
// Use:
//   enginetest::ScriptedGraph* graph = enginetest::ScriptedGraph::Create();
//   graph->results["put_Owner"] = E_FAIL;          // any method, by name: answer this instead
//   graph->refused.push_back(IID_IBasicAudio);      // QueryInterface refuses it
//   graph->AddFilter(codecFilter, L"decoder");      // EnumFilters yields it (see ScriptedCodecFilter.h)
//   {
//       enginetest::ScriptedGraphRegistration registration(graph);  // CoCreateInstance(CLSID_FilterGraph)
//       ... code under test builds its graph: it gets `graph` ...
//   }                                               // revoked: the real graph manager again
//   graph->calls.Only({"Run", "Pause"}) ...          // what was called, in order
//   EXPECT_TRUE(enginetest::ReleaseLastReference(graph, "graph"));  // fails on a leaked reference
//
// Control (Run/Pause/Stop) moves `state`, which GetState reports unless `reportedState` is set, or
// `stateUnknown` makes GetState deliver nothing. Seeking keeps positions in the current time format
// (frames or 100 ns). QueueEvent and PostNotify feed a window procedure like the graph does.
// Single-threaded: everything runs on the test's thread, as in the host.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CallLog.h"

namespace enginetest {

struct GraphEvent {
    long code;
    LONG_PTR param1;
    LONG_PTR param2;
};

#define SCRIPTED_UNUSED(name, params) \
    HRESULT STDMETHODCALLTYPE name params override { return Unused(#name); }

class ScriptedGraph final : public IGraphBuilder,
                            public IMediaControl,
                            public IMediaEventEx,
                            public IMediaSeeking,
                            public IMediaPosition,
                            public IVideoWindow,
                            public IBasicVideo,
                            public IBasicAudio,
                            public IMarshal {
public:
    // One reference, the caller's.
    static ScriptedGraph* Create();

    // ---- script ----------------------------------------------------------------------------------
    std::map<std::string, HRESULT> results;  // method name -> answer in place of the normal one
    std::vector<GUID> refused;               // interfaces QueryInterface refuses
    // When set, registering the graph in the Running Object Table fails with this result (the
    // graph then answers IMarshal and refuses to be marshalled).
    std::optional<HRESULT> marshalFailure;

    OAFilterState state = State_Stopped;
    std::optional<OAFilterState> reportedState;  // GetState delivers this instead of `state`
    bool stateUnknown = false;                   // GetState delivers nothing

    bool acceptsFrames = true;  // TIME_FORMAT_FRAME supported
    GUID timeFormat = TIME_FORMAT_MEDIA_TIME;
    LONGLONG currentFrame = 0, stopFrame = 50, durationFrames = 50;
    REFTIME currentSeconds = 0.0, durationSeconds = 2.0;
    REFTIME timePerFrame = 0.04;
    long videoWidth = 320, videoHeight = 240;

    std::deque<GraphEvent> events;

    // Called with each method's name once the call is recorded: a test acts there on the world
    // around the graph (takes a window away, say) as something else might in the middle of a build.
    std::function<void(const std::string& method)> onCall;

    // ---- what the code under test did ------------------------------------------------------------
    CallLog calls;
    std::wstring renderedFile;
    LONGLONG lastSeekCurrent = 0;
    DWORD lastSeekCurrentFlags = 0, lastSeekStopFlags = 0;
    GUID lastSeekFormat = GUID_NULL;
    OAHWND notifyWindow = 0;
    long notifyMessage = 0;
    LONG_PTR notifyInstance = 0;
    OAHWND owner = 0, messageDrain = 0;
    long windowStyle = 0, visible = OAFALSE, fullScreen = OAFALSE, borderColor = 0, volume = 0;
    long cursorHidden = 0;
    RECT windowPosition{};  // left, top, width, height as the interface takes them
    RECT destination{};     // likewise
    bool defaultDestination = true;
    std::vector<IBaseFilter*> filters;  // held references

    // ---- helpers ---------------------------------------------------------------------------------
    void QueueEvent(long code, LONG_PTR param1 = 0, LONG_PTR param2 = 0) { events.push_back({code, param1, param2}); }
    // Posts the notification message to the window given to SetNotifyWindow, as the graph does.
    bool PostNotify() const;
    ULONG RefCount() const { return static_cast<ULONG>(refs); }
    int LiveEnumerators() const { return liveEnumerators; }

    // ---- IUnknown, IDispatch ---------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    SCRIPTED_UNUSED(GetTypeInfoCount, (UINT*))
    SCRIPTED_UNUSED(GetTypeInfo, (UINT, LCID, ITypeInfo**))
    SCRIPTED_UNUSED(GetIDsOfNames, (REFIID, LPOLESTR*, UINT, LCID, DISPID*))
    SCRIPTED_UNUSED(Invoke, (DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*))

    // ---- IFilterGraph, IGraphBuilder -------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    SCRIPTED_UNUSED(RemoveFilter, (IBaseFilter*))
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** enumerator) override;
    SCRIPTED_UNUSED(FindFilterByName, (LPCWSTR, IBaseFilter**))
    SCRIPTED_UNUSED(ConnectDirect, (IPin*, IPin*, const AM_MEDIA_TYPE*))
    SCRIPTED_UNUSED(Reconnect, (IPin*))
    SCRIPTED_UNUSED(Disconnect, (IPin*))
    SCRIPTED_UNUSED(SetDefaultSyncSource, ())
    SCRIPTED_UNUSED(Connect, (IPin*, IPin*))
    SCRIPTED_UNUSED(Render, (IPin*))
    HRESULT STDMETHODCALLTYPE RenderFile(LPCWSTR file, LPCWSTR playList) override;
    SCRIPTED_UNUSED(AddSourceFilter, (LPCWSTR, LPCWSTR, IBaseFilter**))
    SCRIPTED_UNUSED(SetLogFile, (DWORD_PTR))
    SCRIPTED_UNUSED(Abort, ())
    SCRIPTED_UNUSED(ShouldOperationContinue, ())

    // ---- IMediaControl ---------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE Run() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GetState(LONG timeout, OAFilterState* answer) override;
    SCRIPTED_UNUSED(RenderFile, (BSTR))
    SCRIPTED_UNUSED(AddSourceFilter, (BSTR, IDispatch**))
    SCRIPTED_UNUSED(get_FilterCollection, (IDispatch**))
    SCRIPTED_UNUSED(get_RegFilterCollection, (IDispatch**))
    HRESULT STDMETHODCALLTYPE StopWhenReady() override;

    // ---- IMediaEvent, IMediaEventEx --------------------------------------------------------------
    SCRIPTED_UNUSED(GetEventHandle, (OAEVENT*))
    HRESULT STDMETHODCALLTYPE GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeout) override;
    SCRIPTED_UNUSED(WaitForCompletion, (long, long*))
    SCRIPTED_UNUSED(CancelDefaultHandling, (long))
    SCRIPTED_UNUSED(RestoreDefaultHandling, (long))
    HRESULT STDMETHODCALLTYPE FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) override;
    HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND window, long message, LONG_PTR instance) override;
    SCRIPTED_UNUSED(SetNotifyFlags, (long))
    SCRIPTED_UNUSED(GetNotifyFlags, (long*))

    // ---- IMediaSeeking ---------------------------------------------------------------------------
    SCRIPTED_UNUSED(GetCapabilities, (DWORD*))
    SCRIPTED_UNUSED(CheckCapabilities, (DWORD*))
    HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* format) override;
    SCRIPTED_UNUSED(QueryPreferredFormat, (GUID*))
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
    SCRIPTED_UNUSED(IsUsingTimeFormat, (const GUID*))
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
    SCRIPTED_UNUSED(GetStopPosition, (LONGLONG*))
    SCRIPTED_UNUSED(GetCurrentPosition, (LONGLONG*))
    SCRIPTED_UNUSED(ConvertTimeFormat, (LONGLONG*, const GUID*, LONGLONG, const GUID*))
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags) override;
    HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
    SCRIPTED_UNUSED(GetAvailable, (LONGLONG*, LONGLONG*))
    SCRIPTED_UNUSED(SetRate, (double))
    SCRIPTED_UNUSED(GetRate, (double*))
    SCRIPTED_UNUSED(GetPreroll, (LONGLONG*))

    // ---- IMediaPosition --------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE get_Duration(REFTIME* length) override;
    HRESULT STDMETHODCALLTYPE put_CurrentPosition(REFTIME time) override;
    HRESULT STDMETHODCALLTYPE get_CurrentPosition(REFTIME* time) override;
    SCRIPTED_UNUSED(get_StopTime, (REFTIME*))
    SCRIPTED_UNUSED(put_StopTime, (REFTIME))
    SCRIPTED_UNUSED(get_PrerollTime, (REFTIME*))
    SCRIPTED_UNUSED(put_PrerollTime, (REFTIME))
    SCRIPTED_UNUSED(put_Rate, (double))
    SCRIPTED_UNUSED(get_Rate, (double*))
    SCRIPTED_UNUSED(CanSeekForward, (LONG*))
    SCRIPTED_UNUSED(CanSeekBackward, (LONG*))

    // ---- IBasicAudio -----------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE put_Volume(long value) override;
    HRESULT STDMETHODCALLTYPE get_Volume(long* value) override;
    SCRIPTED_UNUSED(put_Balance, (long))
    SCRIPTED_UNUSED(get_Balance, (long*))

    // ---- IVideoWindow ----------------------------------------------------------------------------
    SCRIPTED_UNUSED(put_Caption, (BSTR))
    SCRIPTED_UNUSED(get_Caption, (BSTR*))
    HRESULT STDMETHODCALLTYPE put_WindowStyle(long style) override;
    SCRIPTED_UNUSED(get_WindowStyle, (long*))
    SCRIPTED_UNUSED(put_WindowStyleEx, (long))
    SCRIPTED_UNUSED(get_WindowStyleEx, (long*))
    SCRIPTED_UNUSED(put_AutoShow, (long))
    SCRIPTED_UNUSED(get_AutoShow, (long*))
    SCRIPTED_UNUSED(put_WindowState, (long))
    SCRIPTED_UNUSED(get_WindowState, (long*))
    SCRIPTED_UNUSED(put_BackgroundPalette, (long))
    SCRIPTED_UNUSED(get_BackgroundPalette, (long*))
    HRESULT STDMETHODCALLTYPE put_Visible(long value) override;
    HRESULT STDMETHODCALLTYPE get_Visible(long* value) override;
    SCRIPTED_UNUSED(put_Left, (long))
    SCRIPTED_UNUSED(get_Left, (long*))
    SCRIPTED_UNUSED(put_Width, (long))
    SCRIPTED_UNUSED(get_Width, (long*))
    SCRIPTED_UNUSED(put_Top, (long))
    SCRIPTED_UNUSED(get_Top, (long*))
    SCRIPTED_UNUSED(put_Height, (long))
    SCRIPTED_UNUSED(get_Height, (long*))
    HRESULT STDMETHODCALLTYPE put_Owner(OAHWND window) override;
    SCRIPTED_UNUSED(get_Owner, (OAHWND*))
    HRESULT STDMETHODCALLTYPE put_MessageDrain(OAHWND window) override;
    SCRIPTED_UNUSED(get_MessageDrain, (OAHWND*))
    HRESULT STDMETHODCALLTYPE get_BorderColor(long* colour) override;
    HRESULT STDMETHODCALLTYPE put_BorderColor(long colour) override;
    HRESULT STDMETHODCALLTYPE get_FullScreenMode(long* mode) override;
    HRESULT STDMETHODCALLTYPE put_FullScreenMode(long mode) override;
    HRESULT STDMETHODCALLTYPE SetWindowForeground(long focus) override;
    SCRIPTED_UNUSED(NotifyOwnerMessage, (OAHWND, long, LONG_PTR, LONG_PTR))
    HRESULT STDMETHODCALLTYPE SetWindowPosition(long left, long top, long width, long height) override;
    HRESULT STDMETHODCALLTYPE GetWindowPosition(long* left, long* top, long* width, long* height) override;
    SCRIPTED_UNUSED(GetMinIdealImageSize, (long*, long*))
    SCRIPTED_UNUSED(GetMaxIdealImageSize, (long*, long*))
    SCRIPTED_UNUSED(GetRestorePosition, (long*, long*, long*, long*))
    HRESULT STDMETHODCALLTYPE HideCursor(long hide) override;
    SCRIPTED_UNUSED(IsCursorHidden, (long*))

    // ---- IBasicVideo -----------------------------------------------------------------------------
    HRESULT STDMETHODCALLTYPE get_AvgTimePerFrame(REFTIME* time) override;
    SCRIPTED_UNUSED(get_BitRate, (long*))
    SCRIPTED_UNUSED(get_BitErrorRate, (long*))
    SCRIPTED_UNUSED(get_VideoWidth, (long*))
    SCRIPTED_UNUSED(get_VideoHeight, (long*))
    SCRIPTED_UNUSED(put_SourceLeft, (long))
    SCRIPTED_UNUSED(get_SourceLeft, (long*))
    SCRIPTED_UNUSED(put_SourceWidth, (long))
    SCRIPTED_UNUSED(get_SourceWidth, (long*))
    SCRIPTED_UNUSED(put_SourceTop, (long))
    SCRIPTED_UNUSED(get_SourceTop, (long*))
    SCRIPTED_UNUSED(put_SourceHeight, (long))
    SCRIPTED_UNUSED(get_SourceHeight, (long*))
    SCRIPTED_UNUSED(put_DestinationLeft, (long))
    SCRIPTED_UNUSED(get_DestinationLeft, (long*))
    SCRIPTED_UNUSED(put_DestinationWidth, (long))
    SCRIPTED_UNUSED(get_DestinationWidth, (long*))
    SCRIPTED_UNUSED(put_DestinationTop, (long))
    SCRIPTED_UNUSED(get_DestinationTop, (long*))
    SCRIPTED_UNUSED(put_DestinationHeight, (long))
    SCRIPTED_UNUSED(get_DestinationHeight, (long*))
    SCRIPTED_UNUSED(SetSourcePosition, (long, long, long, long))
    SCRIPTED_UNUSED(GetSourcePosition, (long*, long*, long*, long*))
    SCRIPTED_UNUSED(SetDefaultSourcePosition, ())
    HRESULT STDMETHODCALLTYPE SetDestinationPosition(long left, long top, long width, long height) override;
    HRESULT STDMETHODCALLTYPE GetDestinationPosition(long* left, long* top, long* width, long* height) override;
    HRESULT STDMETHODCALLTYPE SetDefaultDestinationPosition() override;
    HRESULT STDMETHODCALLTYPE GetVideoSize(long* width, long* height) override;
    SCRIPTED_UNUSED(GetVideoPaletteEntries, (long, long, long*, long*))
    SCRIPTED_UNUSED(GetCurrentImage, (long*, long*))
    SCRIPTED_UNUSED(IsUsingDefaultSource, ())
    HRESULT STDMETHODCALLTYPE IsUsingDefaultDestination() override;

    // ---- IMarshal: answered only with marshalFailure set, and then refusing ---------------------
    HRESULT STDMETHODCALLTYPE GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID*) override;
    HRESULT STDMETHODCALLTYPE GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD*) override;
    HRESULT STDMETHODCALLTYPE MarshalInterface(IStream*, REFIID, void*, DWORD, void*, DWORD) override;
    SCRIPTED_UNUSED(UnmarshalInterface, (IStream*, REFIID, void**))
    SCRIPTED_UNUSED(ReleaseMarshalData, (IStream*))
    SCRIPTED_UNUSED(DisconnectObject, (DWORD))

private:
    friend class ScriptedFilterEnumerator;
    ScriptedGraph() = default;
    ~ScriptedGraph();
    // Records the call and answers the scripted result, or `normal`.
    HRESULT Answer(const char* method, HRESULT normal = S_OK);
    HRESULT Unused(const char* method) { return Answer(method, E_NOTIMPL); }
    bool InFrames() const { return IsEqualGUID(timeFormat, TIME_FORMAT_FRAME) != 0; }

    LONG refs = 1;
    int liveEnumerators = 0;
};

#undef SCRIPTED_UNUSED

// While it lives, CoCreateInstance(CLSID_FilterGraph) on this thread hands out `graph` (or answers
// `createResult` when that is a failure).
class ScriptedGraphRegistration {
public:
    explicit ScriptedGraphRegistration(ScriptedGraph* graph, HRESULT createResult = S_OK);
    ~ScriptedGraphRegistration();
    ScriptedGraphRegistration(const ScriptedGraphRegistration&) = delete;
    ScriptedGraphRegistration& operator=(const ScriptedGraphRegistration&) = delete;
    bool Registered() const { return cookie != 0; }

private:
    IClassFactory* factory = nullptr;
    DWORD cookie = 0;
};

// Releases the caller's reference and reports whether it was the last one; a test that expects
// true fails when the code under test kept (leaked) a reference.
template <class Object>
bool ReleaseLastReference(Object* object, const char* what) {
    ULONG left = object->Release();
    if (left != 0) ADD_FAILURE() << what << " still holds " << left << " reference(s) besides the test's";
    return left == 0;
}

}  // namespace enginetest
