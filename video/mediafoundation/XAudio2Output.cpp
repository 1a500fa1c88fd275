#include "mediafoundation/XAudio2Output.h"

#include <mferror.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>
#include <xaudio2.h>

#include <cstring>
#include <mutex>
#include <new>
#include <set>

namespace {

using XAudio2CreateFunction = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR);

// Loaded once and kept: a voice's thread may be finishing as the last output goes.
XAudio2CreateFunction FindXAudio2Create() {
    static const XAudio2CreateFunction create = [] {
        for (const wchar_t* name : {L"xaudio2_9.dll", L"xaudio2_8.dll"}) {
            HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            if (!module && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryW(name);
            if (!module) continue;
            auto found = reinterpret_cast<XAudio2CreateFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "XAudio2Create")));
            if (found) return found;
        }
        return XAudio2CreateFunction{};
    }();
    return create;
}

// Wine's XAudio2 faults on a null pointer as it makes the mastering voice of a system with no audio
// device, so the device is looked for first; Windows answers an error there, as this does.
bool HasAudioDevice() {
    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&devices))))
        return false;
    Microsoft::WRL::ComPtr<IMMDevice> device;
    return SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, &device));
}

// The buffers the voice still holds, freed as it lets each go (on its own thread) or, for those it
// never reported, once the voice is destroyed.
class BufferKeeper final : public IXAudio2VoiceCallback {
public:
    // Takes copy (made with new[]) into the keeper's hands; false, copy freed, when it cannot.
    bool Hold(BYTE* copy, UINT32 pcmBytes) {
        std::lock_guard<std::mutex> hold(lock_);
        try {
            held_.insert(copy);
        } catch (...) {
            delete[] copy;
            return false;
        }
        sizes_ += pcmBytes;
        return true;
    }
    void LetGo(BYTE* copy, UINT32 bytes) {
        std::lock_guard<std::mutex> hold(lock_);
        if (held_.erase(copy) == 0) return;
        sizes_ -= bytes;
        delete[] copy;
    }
    UINT64 HeldPcmBytes() {
        std::lock_guard<std::mutex> hold(lock_);
        return sizes_;
    }
    void FreeAll() {
        std::lock_guard<std::mutex> hold(lock_);
        for (BYTE* copy : held_) delete[] copy;
        held_.clear();
        sizes_ = 0;
    }

    void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32) override {}
    void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() override {}
    void STDMETHODCALLTYPE OnStreamEnd() override {}
    void STDMETHODCALLTYPE OnBufferStart(void*) override {}
    void STDMETHODCALLTYPE OnBufferEnd(void* context) override;
    void STDMETHODCALLTYPE OnLoopEnd(void*) override {}
    void STDMETHODCALLTYPE OnVoiceError(void*, HRESULT) override {}

private:
    std::mutex lock_;
    std::set<BYTE*> held_;
    UINT64 sizes_ = 0;
};

// Each buffer's copy starts with its size: the context the voice hands back tells it.
struct BufferHead {
    UINT32 pcmBytes;
};

void BufferKeeper::OnBufferEnd(void* context) {
    BYTE* copy = static_cast<BYTE*>(context);
    if (!copy) return;
    BufferHead head;
    std::memcpy(&head, copy, sizeof(head));
    LetGo(copy, head.pcmBytes);
}

class XAudio2Output final : public AudioOutput {
public:
    ~XAudio2Output() override {
        // DestroyVoice returns once the voice's thread no longer calls back.
        if (voice_) voice_->DestroyVoice();
        if (master_) master_->DestroyVoice();
        if (engine_) engine_->Release();
        keeper_.FreeAll();
    }

    HRESULT Create(const WAVEFORMATEX& format) {
        format_ = format;
        XAudio2CreateFunction create = FindXAudio2Create();
        if (!create) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        if (!HasAudioDevice()) return MF_E_NO_AUDIO_PLAYBACK_DEVICE;
        HRESULT hr = create(&engine_, 0, XAUDIO2_DEFAULT_PROCESSOR);
        if (FAILED(hr)) return hr;
        if (FAILED(engine_->CreateMasteringVoice(&master_))) return MF_E_NO_AUDIO_PLAYBACK_DEVICE;
        return engine_->CreateSourceVoice(&voice_, &format_, 0, XAUDIO2_DEFAULT_FREQ_RATIO, &keeper_);
    }

    bool Submit(const BYTE* pcm, UINT32 bytes) override {
        const UINT32 whole = bytes - bytes % format_.nBlockAlign;
        if (whole == 0) return bytes == 0;
        if (whole > 0x7FFFFFFF - sizeof(BufferHead)) return false;
        BYTE* copy = new (std::nothrow) BYTE[sizeof(BufferHead) + whole];
        if (!copy) return false;
        const BufferHead head{whole};
        std::memcpy(copy, &head, sizeof(head));
        std::memcpy(copy + sizeof(head), pcm, whole);
        if (!keeper_.Hold(copy, whole)) return false;
        XAUDIO2_BUFFER buffer{};
        buffer.AudioBytes = whole;
        buffer.pAudioData = copy + sizeof(BufferHead);
        buffer.pContext = copy;
        if (FAILED(voice_->SubmitSourceBuffer(&buffer, nullptr))) {
            keeper_.LetGo(copy, whole);
            return false;
        }
        return true;
    }

    LONGLONG Queued() override {
        // Whole buffers: good enough to pace the reader, which is all this is for.
        return static_cast<LONGLONG>(keeper_.HeldPcmBytes() * 10000000ULL / format_.nAvgBytesPerSec);
    }

    bool Played(LONGLONG* played) override {
        // The voice's count of samples does not go back to 0 at a flush on every version: counted
        // from where the last flush left it.
        XAUDIO2_VOICE_STATE state{};
        voice_->GetState(&state, 0);
        if (format_.nSamplesPerSec == 0 || state.SamplesPlayed < flushedAt_) return false;
        *played = static_cast<LONGLONG>((state.SamplesPlayed - flushedAt_) * 10000000ULL / format_.nSamplesPerSec);
        return true;
    }

    void Start() override { voice_->Start(0, XAUDIO2_COMMIT_NOW); }
    void Stop() override { voice_->Stop(0, XAUDIO2_COMMIT_NOW); }
    void Flush() override {
        voice_->FlushSourceBuffers();
        XAUDIO2_VOICE_STATE state{};
        voice_->GetState(&state, 0);
        flushedAt_ = state.SamplesPlayed;
    }

    HRESULT SetLevel(float level) override { return voice_->SetVolume(level, XAUDIO2_COMMIT_NOW); }
    float Level() override {
        float level = 0.0f;
        voice_->GetVolume(&level);
        return level;
    }
    const char* Kind() const override { return "XAudio2"; }

private:
    WAVEFORMATEX format_{};
    IXAudio2* engine_ = nullptr;
    IXAudio2MasteringVoice* master_ = nullptr;
    IXAudio2SourceVoice* voice_ = nullptr;
    BufferKeeper keeper_;
    UINT64 flushedAt_ = 0;  // the voice's count of samples played at the last flush
};

}  // namespace

HRESULT CreateXAudio2Output(const WAVEFORMATEX& format, std::unique_ptr<AudioOutput>* out) {
    out->reset();
    std::unique_ptr<XAudio2Output> output(new (std::nothrow) XAudio2Output);
    if (!output) return E_OUTOFMEMORY;
    HRESULT hr = output->Create(format);
    if (FAILED(hr)) return hr;
    *out = std::move(output);
    return S_OK;
}
