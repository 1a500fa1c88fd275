/*
 * Plays one media source through a Media Foundation session, with at most one video branch into a
 * sample grabber and one audio branch into the audio renderer. Build resolves the path, joins the
 * branches into a topology, waits until the session has it ready, and then reads the frame layout,
 * clock and volume control. The session answers asynchronously, so Start, Pause and the destructor
 * ask and then wait, within a bound, for the matching signal in events_. Pausing and closing first
 * go through the delivery record shared with the grabber's callback. started_ and running_
 * remember what was asked with success.
 */
#include "mediafoundation/MfSession.h"

#include <mfapi.h>
#include <mferror.h>

#include <new>
#include <vector>

#include "mediafoundation/MfGrabberCallback.h"

using Microsoft::WRL::ComPtr;

namespace {

// Not in the toolchain's headers.
constexpr GUID MF_TOPOLOGY_ENUMERATE_SOURCE_TYPES = {
    0x6248c36d, 0x5d0b, 0x4f40, {0xa0, 0xbb, 0xb0, 0xb3, 0x05, 0xf7, 0x76, 0x98}};

// Bounds of the waits for the session's answers; past them the player goes on without.
constexpr DWORD TOPOLOGY_WAIT_MS = 5000;
constexpr DWORD START_WAIT_MS = 3000;
constexpr DWORD PAUSE_WAIT_MS = 2000;
constexpr DWORD CLOSE_WAIT_MS = 3000;
// From the source's end to the session's: what the sinks still hold (about 0.15 s of a clip).
constexpr DWORD END_AFTER_SOURCE_WAIT_MS = 1000;

// Turns a wait that ran out into success and passes other results through. Start and Pause use it
// so that a late answer still counts as the state asked for, while a failure the session reports
// reaches the caller.
HRESULT Finish(HRESULT waited) {
    return waited == HRESULT_FROM_WIN32(ERROR_TIMEOUT) ? S_OK : waited;
}

}  // namespace

// *out is set only at the very end. An earlier return destroys the half-built session, which is
// why the destructor tests each member before using it.
HRESULT MfSession::Build(const MfFunctions& mf, const wchar_t* path, bool withAudio,
                         std::shared_ptr<MfFrameStore> frames, std::shared_ptr<MfEventQueue> events,
                         unsigned generation, std::unique_ptr<MfSession>* out) {
    std::unique_ptr<MfSession> built(new (std::nothrow) MfSession);
    if (!built) return E_OUTOFMEMORY;

    ComPtr<IMFSourceResolver> resolver;
    HRESULT hr = mf.CreateSourceResolver(&resolver);
    if (FAILED(hr)) return hr;
    MF_OBJECT_TYPE type = MF_OBJECT_INVALID;
    ComPtr<IUnknown> object;
    hr = resolver->CreateObjectFromURL(path, MF_RESOLUTION_MEDIASOURCE, nullptr, &type, &object);
    if (FAILED(hr)) return hr;
    hr = object.As(&built->source_);
    if (FAILED(hr)) return hr;
    hr = built->source_->CreatePresentationDescriptor(&built->presentation_);
    if (FAILED(hr)) return hr;
    // A source that tells no duration is still accepted; facts_.duration then keeps its initial
    // value.
    UINT64 duration = 0;
    if (SUCCEEDED(built->presentation_->GetUINT64(MF_PD_DURATION, &duration)))
        built->facts_.duration = static_cast<LONGLONG>(duration);

    built->events_ = MfSessionEvents::Create(events, generation);
    // Shared by both sides: the grabber's callback gets this same object, and
    // KeepClearOfDeliveries waits on it before a pause or close.
    built->deliveries_ = std::make_shared<MfSampleDeliveries>();
    ComPtr<IMFSampleGrabberSinkCallback> grabberCallback;
    // Attach takes over the reference that comes with the new callback; assigning the pointer
    // instead would add a second one and leak it.
    grabberCallback.Attach(CreateGrabberCallback(frames, events, built->deliveries_, generation));
    if (!built->events_ || !grabberCallback) return E_OUTOFMEMORY;

    ComPtr<IMFTopology> topology;
    hr = mf.CreateTopology(&topology);
    if (FAILED(hr)) return hr;
    hr = built->AddBranches(mf, withAudio, topology.Get(), grabberCallback.Get());
    if (FAILED(hr)) return hr;
    built->topology_ = topology;
    // The source offers I420 first, which the loader would not convert for the grabber.
    topology->SetUINT32(MF_TOPOLOGY_ENUMERATE_SOURCE_TYPES, TRUE);

    hr = mf.CreateMediaSession(nullptr, &built->session_);
    if (FAILED(hr)) return hr;
    // Listening starts before the topology is set, so that the Ready answer has someone to receive
    // it.
    hr = built->events_->Listen(built->session_.Get());
    if (FAILED(hr)) return hr;
    hr = built->session_->SetTopology(0, topology.Get());
    // Unlike in Start and Pause, a timeout here fails the build: the layout and volume taken below
    // depend on the resolved topology.
    if (SUCCEEDED(hr)) hr = built->events_->Wait(MfSessionEvents::Ready, TOPOLOGY_WAIT_MS);
    if (FAILED(hr)) return hr;

    // A session without a clock is kept; ClockTime then answers MF_E_NO_CLOCK.
    ComPtr<IMFClock> clock;
    if (SUCCEEDED(built->session_->GetClock(&clock))) clock.As(&built->clock_);
    built->TakeFrameLayout(*frames);
    built->TakeVolume();
    *out = std::move(built);
    return S_OK;
}

// Takes the first selected video stream and the first selected audio stream, and deselects the
// others so that the source does not deliver samples no branch would consume. The facts are filled
// in on the way, and hasVideo or hasAudio turns true only once its branch is joined.
HRESULT MfSession::AddBranches(const MfFunctions& mf, bool withAudio, IMFTopology* topology,
                               IMFSampleGrabberSinkCallback* grabberCallback) {
    DWORD count = 0;
    HRESULT hr = presentation_->GetStreamDescriptorCount(&count);
    if (FAILED(hr)) return hr;
    bool audioLeftOut = false;
    for (DWORD index = 0; index < count; ++index) {
        BOOL selected = FALSE;
        ComPtr<IMFStreamDescriptor> stream;
        ComPtr<IMFMediaTypeHandler> handler;
        GUID major = GUID_NULL;
        // A stream that cannot be described is dropped instead of failing the file, which may
        // still have others to play.
        if (FAILED(presentation_->GetStreamDescriptorByIndex(index, &selected, &stream)) ||
            FAILED(stream->GetMediaTypeHandler(&handler)) || FAILED(handler->GetMajorType(&major))) {
            presentation_->DeselectStream(index);
            continue;
        }
        bool used = false;
        if (selected && major == MFMediaType_Video && !facts_.hasVideo) {
            ComPtr<IMFMediaType> native;
            // The handler may have no current type yet; the first type it offers then tells the
            // size and rate.
            if (SUCCEEDED(handler->GetCurrentMediaType(&native)) ||
                SUCCEEDED(handler->GetMediaTypeByIndex(0, &native))) {
                UINT32 width = 0, height = 0, numerator = 0, denominator = 0;
                if (SUCCEEDED(MFGetAttributeSize(native.Get(), MF_MT_FRAME_SIZE, &width, &height)))
                    facts_.nativeSize = {static_cast<LONG>(width), static_cast<LONG>(height)};
                // The rate is a fraction of frames per second, turned over into 100 ns units and
                // rounded down: 30000/1001 gives 10000000 * 1001 / 30000 = 333666. A zero
                // numerator would divide by zero, so the duration then stays as it was.
                if (SUCCEEDED(MFGetAttributeRatio(native.Get(), MF_MT_FRAME_RATE, &numerator,
                                                  &denominator)) &&
                    numerator != 0)
                    facts_.frameDuration = 10000000LL * denominator / numerator;
            }
            // Only the major type and subtype are fixed. Size and stride are left to the
            // negotiation, and TakeFrameLayout reads them back afterwards.
            ComPtr<IMFMediaType> rgb;
            ComPtr<IMFStreamSink> streamSink;
            hr = mf.CreateMediaType(&rgb);
            if (SUCCEEDED(hr)) hr = rgb->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
            if (SUCCEEDED(hr)) hr = rgb->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_RGB32);
            if (SUCCEEDED(hr))
                hr = mf.CreateSampleGrabberSinkActivate(rgb.Get(), grabberCallback, &grabberActivate_);
            if (SUCCEEDED(hr)) hr = grabberActivate_->ActivateObject(IID_PPV_ARGS(&grabberSink_));
            if (SUCCEEDED(hr)) hr = grabberSink_->GetStreamSinkByIndex(0, &streamSink);
            if (SUCCEEDED(hr)) hr = AddBranch(mf, topology, stream.Get(), streamSink.Get());
            if (FAILED(hr)) return hr;
            facts_.hasVideo = used = true;
        } else if (selected && major == MFMediaType_Audio && !facts_.hasAudio) {
            if (withAudio) {
                ComPtr<IMFStreamSink> streamSink;
                // Windows answers MF_E_NO_AUDIO_PLAYBACK_DEVICE where there is no output;
                // Wine without an audio driver answers E_FAIL. Either way the sound has nowhere
                // to go.
                if (FAILED(mf.CreateAudioRenderer(nullptr, &audioSink_)))
                    return MF_E_NO_AUDIO_PLAYBACK_DEVICE;
                hr = audioSink_->GetStreamSinkByIndex(0, &streamSink);
                if (SUCCEEDED(hr)) hr = AddBranch(mf, topology, stream.Get(), streamSink.Get());
                if (FAILED(hr)) return hr;
                facts_.hasAudio = used = true;
            } else {
                // Remembered for the result only: a file with nothing but sound, built without
                // audio, answers that there is no device rather than that its format is
                // unsupported.
                audioLeftOut = true;
            }
        }
        if (used) presentation_->SelectStream(index);
        else presentation_->DeselectStream(index);
    }
    if (facts_.hasVideo || facts_.hasAudio) return S_OK;
    return audioLeftOut ? MF_E_NO_AUDIO_PLAYBACK_DEVICE : MF_E_UNSUPPORTED_FORMAT;
}

// Joins a source node directly to an output node. No decoder or converter is added here: the
// session's topology loader puts in what is needed when the topology is set. Both branches must
// name the same source and presentation descriptor, since they belong to one presentation.
HRESULT MfSession::AddBranch(const MfFunctions& mf, IMFTopology* topology,
                             IMFStreamDescriptor* stream, IUnknown* sink) {
    ComPtr<IMFTopologyNode> sourceNode;
    ComPtr<IMFTopologyNode> outputNode;
    HRESULT hr = mf.CreateTopologyNode(MF_TOPOLOGY_SOURCESTREAM_NODE, &sourceNode);
    if (SUCCEEDED(hr)) hr = sourceNode->SetUnknown(MF_TOPONODE_SOURCE, source_.Get());
    if (SUCCEEDED(hr))
        hr = sourceNode->SetUnknown(MF_TOPONODE_PRESENTATION_DESCRIPTOR, presentation_.Get());
    if (SUCCEEDED(hr)) hr = sourceNode->SetUnknown(MF_TOPONODE_STREAM_DESCRIPTOR, stream);
    if (SUCCEEDED(hr)) hr = topology->AddNode(sourceNode.Get());
    if (SUCCEEDED(hr)) hr = mf.CreateTopologyNode(MF_TOPOLOGY_OUTPUT_NODE, &outputNode);
    if (SUCCEEDED(hr)) hr = outputNode->SetObject(sink);
    if (SUCCEEDED(hr)) hr = outputNode->SetUINT32(MF_TOPONODE_STREAMID, 0);
    if (SUCCEEDED(hr)) hr = outputNode->SetUINT32(MF_TOPONODE_NOSHUTDOWN_ON_REMOVE, FALSE);
    if (SUCCEEDED(hr)) hr = topology->AddNode(outputNode.Get());
    if (SUCCEEDED(hr)) hr = sourceNode->ConnectOutput(0, outputNode.Get(), 0);
    return hr;
}

// Tells the frame store how the grabber's samples are laid out. It must run after the topology is
// ready, when the sink's type has been negotiated; where that type cannot be read, the file's own
// size is used.
void MfSession::TakeFrameLayout(MfFrameStore& frames) {
    if (!grabberSink_) return;
    UINT32 width = static_cast<UINT32>(facts_.nativeSize.cx);
    UINT32 height = static_cast<UINT32>(facts_.nativeSize.cy);
    LONG stride = 0;
    ComPtr<IMFStreamSink> streamSink;
    ComPtr<IMFMediaTypeHandler> handler;
    ComPtr<IMFMediaType> type;
    if (SUCCEEDED(grabberSink_->GetStreamSinkByIndex(0, &streamSink)) &&
        SUCCEEDED(streamSink->GetMediaTypeHandler(&handler)) &&
        SUCCEEDED(handler->GetCurrentMediaType(&type))) {
        MFGetAttributeSize(type.Get(), MF_MT_FRAME_SIZE, &width, &height);
        // The attribute is stored unsigned but holds a signed stride, negative for bottom-up rows:
        // 0xFFFFF600 becomes -2560.
        UINT32 defaultStride = 0;
        if (SUCCEEDED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &defaultStride)))
            stride = static_cast<LONG>(defaultStride);
    }
    // With no stride told, rows are taken as packed at four bytes a pixel: a width of 640 gives
    // 2560.
    if (stride == 0) stride = static_cast<LONG>(width) * 4;
    frames.SetLayout(static_cast<int>(width), static_cast<int>(height), stride);
}

void MfSession::TakeVolume() {
    // The stream's own volume: the simple volume is the audio session's, which every player of
    // the process shares.
    for (IUnknown* owner : {static_cast<IUnknown*>(audioSink_.Get()),
                            static_cast<IUnknown*>(session_.Get())}) {
        // The renderer is asked before the session, and the search ends at the first stream
        // volume. A simple volume met on the way is kept as the fallback for SetLevel.
        ComPtr<IMFGetService> service;
        if (!owner || FAILED(owner->QueryInterface(IID_PPV_ARGS(&service)))) continue;
        if (SUCCEEDED(service->GetService(MR_STREAM_VOLUME_SERVICE, IID_PPV_ARGS(&streamVolume_))))
            return;
        if (!simpleVolume_)
            service->GetService(MR_POLICY_VOLUME_SERVICE, IID_PPV_ARGS(&simpleVolume_));
    }
}

// The order matters: the session is closed and shut down before the source and sinks it drives,
// then the nodes' references are cut, and events_ goes last because the waits above need it. By
// the bounds given, the waits can add up to 1000 + 50 + 3000 = 4050 ms.
MfSession::~MfSession() {
    if (session_) {
        // When the source ended while the session was starting, a close asked before the session's
        // own end is never answered (the close's bound ran out each time); once the source has
        // ended the session's end is near, so the close waits for it.
        if (started_ && events_ && events_->Signalled(MfSessionEvents::SourceEnded) && !Ended())
            WaitForEnd(END_AFTER_SOURCE_WAIT_MS);
        KeepClearOfDeliveries();
        // Closed is waited for only if the close was accepted. Shutdown follows in either case,
        // even when the wait runs out.
        if (events_ && SUCCEEDED(session_->Close()))
            events_->Wait(MfSessionEvents::Closed, CLOSE_WAIT_MS, false);
        session_->Shutdown();
    }
    if (source_) source_->Shutdown();
    if (grabberSink_) grabberSink_->Shutdown();
    if (grabberActivate_) grabberActivate_->ShutdownObject();
    if (audioSink_) audioSink_->Shutdown();
    // The nodes hold the source and the sinks.
    if (topology_) {
        WORD count = 0;
        topology_->GetNodeCount(&count);
        for (WORD index = 0; index < count; ++index) {
            ComPtr<IMFTopologyNode> node;
            if (FAILED(topology_->GetNode(index, &node))) continue;
            // SetObject(nullptr) drops the sink of an output node; DeleteAllItems drops the source
            // and descriptors that AddBranch stored as attributes on a source node.
            node->SetObject(nullptr);
            node->DeleteAllItems();
        }
        topology_->Clear();
    }
    if (events_) {
        // events_ is a plain pointer whose reference is given up by hand, so it must not be used
        // after this.
        events_->Detach();
        events_->Release();
    }
}

// A null position leaves the variant empty, which makes the session go on from where it stands.
// Otherwise the position is in 100 ns units, so 2 s is 20000000.
HRESULT MfSession::Start(const LONGLONG* position) {
    PROPVARIANT start;
    PropVariantInit(&start);
    if (position) {
        start.vt = VT_I8;
        start.hVal.QuadPart = *position;
    }
    // Cleared before asking: a Started signal left from an earlier start would end the wait at
    // once, and clearing it after the call could lose the new answer.
    events_->Reset(MfSessionEvents::Started);
    HRESULT hr = session_->Start(&GUID_NULL, &start);
    if (SUCCEEDED(hr)) hr = Finish(events_->Wait(MfSessionEvents::Started, START_WAIT_MS));
    if (SUCCEEDED(hr)) started_ = running_ = true;
    return hr;
}

HRESULT MfSession::Pause() {
    // Once its source has given everything, the session ends by itself, and Wine's refuses a pause
    // from then on with this answer. When the source ended while the session was starting, though,
    // the pause is taken, the end still comes, and a close asked before it is never answered. So
    // such a pause is not asked.
    if (events_->Signalled(MfSessionEvents::SourceEnded)) return MF_E_SESSION_PAUSEWHILESTOPPED;
    // Done directly before the pause, since the gap between two deliveries is short.
    KeepClearOfDeliveries();
    events_->Reset(MfSessionEvents::Paused);
    HRESULT hr = session_->Pause();
    if (SUCCEEDED(hr)) hr = Finish(events_->Wait(MfSessionEvents::Paused, PAUSE_WAIT_MS));
    // A refused pause leaves running_ true, so a later pause or close still keeps clear of the
    // grabber's timers.
    if (SUCCEEDED(hr)) running_ = false;
    return hr;
}

// A paused or ended clock has no timer left, and a session without video has no grabber.
void MfSession::KeepClearOfDeliveries() {
    // Reaching the end does not reset running_, so Ended() has to be asked as well.
    if (running_ && grabberSink_ && deliveries_ && !Ended())
        deliveries_->WaitUntilClear(clock_.Get(), facts_.frameDuration);
}

// *time is written only on success.
HRESULT MfSession::ClockTime(LONGLONG* time) const {
    if (!clock_) return MF_E_NO_CLOCK;
    MFTIME now = 0;
    HRESULT hr = clock_->GetTime(&now);
    if (SUCCEEDED(hr)) *time = now;
    return hr;
}

// Sets the same linear level on each channel, so 0.5 on a stereo stream becomes {0.5, 0.5}. The
// stream's volume is preferred; the simple volume, shared across the process, is used only without
// one.
HRESULT MfSession::SetLevel(float level) {
    if (streamVolume_) {
        UINT32 channels = 0;
        HRESULT hr = streamVolume_->GetChannelCount(&channels);
        if (FAILED(hr)) return hr;
        std::vector<float> levels(channels, level);
        return streamVolume_->SetAllVolumes(channels, levels.data());
    }
    if (simpleVolume_) return simpleVolume_->SetMasterVolume(level);
    return E_NOTIMPL;
}
