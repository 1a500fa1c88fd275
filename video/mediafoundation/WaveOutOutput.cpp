/*
 * Plays PCM through the waveOut functions, looked up in winmm at run time. The factory at the end
 * builds an output and opens its device paused, so sound submitted early waits for Start. Submit
 * copies the samples into a block of its own, hands it to the device and keeps it in a queue. No
 * callback is registered: Submit, Queued, Played and Flush each first collect the finished blocks
 * from the front, moving their bytes from the queued count to the retired count. One mutex guards
 * the queue and both counts.
 */
#include "mediafoundation/WaveOutOutput.h"

#include <mferror.h>
#include <mmsystem.h>

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct WaveFunctions {
    decltype(&waveOutOpen) open;
    decltype(&waveOutClose) close;
    decltype(&waveOutPrepareHeader) prepare;
    decltype(&waveOutUnprepareHeader) unprepare;
    decltype(&waveOutWrite) write;
    decltype(&waveOutPause) pause;
    decltype(&waveOutRestart) restart;
    decltype(&waveOutReset) reset;
    decltype(&waveOutSetVolume) setVolume;
    decltype(&waveOutGetVolume) getVolume;
};

template <typename Function>
bool Find(HMODULE module, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return *function != nullptr;
}

// Looks the functions up once, on the first call, and gives the same table to later callers, or
// null if even one is absent. The module is never freed, so the pointers stay valid for the life
// of the process.
const WaveFunctions* LoadWaveFunctions() {
    static WaveFunctions functions{};
    static const bool found = [] {
        HMODULE module = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // Windows without support for the search flag answers ERROR_INVALID_PARAMETER; only then
        // is the plain search order used.
        if (!module && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryW(L"winmm.dll");
        return module && Find(module, "waveOutOpen", &functions.open) && Find(module, "waveOutClose", &functions.close) &&
               Find(module, "waveOutPrepareHeader", &functions.prepare) &&
               Find(module, "waveOutUnprepareHeader", &functions.unprepare) &&
               Find(module, "waveOutWrite", &functions.write) && Find(module, "waveOutPause", &functions.pause) &&
               Find(module, "waveOutRestart", &functions.restart) && Find(module, "waveOutReset", &functions.reset) &&
               Find(module, "waveOutSetVolume", &functions.setVolume) &&
               Find(module, "waveOutGetVolume", &functions.getVolume);
    }();
    return found ? &functions : nullptr;
}

// One block handed to the device: its header and its copy of the samples.
struct Block {
    WAVEHDR header{};
    std::unique_ptr<BYTE[]> pcm;
};

class WaveOutOutput final : public AudioOutput {
public:
    explicit WaveOutOutput(const WaveFunctions& wave) : wave_(wave) {}
    ~WaveOutOutput() override {
        if (!device_) return;
        // The reset must come first: the device refuses to unprepare a header it is still playing,
        // or to close while blocks are queued. After it every block is done, so Retire can empty
        // the queue without checking flags.
        wave_.reset(device_);
        std::lock_guard<std::mutex> hold(lock_);
        while (!blocks_.empty()) Retire();
        wave_.close(device_);
    }

    HRESULT Open(const WAVEFORMATEX& format) {
        format_ = format;
        const MMRESULT result = wave_.open(&device_, WAVE_MAPPER, &format_, 0, 0, CALLBACK_NULL);
        if (result != MMSYSERR_NOERROR) {
            // A null handle tells the destructor that there is nothing to reset or close.
            device_ = nullptr;
            return result == MMSYSERR_NODRIVER || result == MMSYSERR_BADDEVICEID ? MF_E_NO_AUDIO_PLAYBACK_DEVICE
                                                                                  : E_FAIL;
        }
        // Held until the player's clock starts.
        wave_.pause(device_);
        return S_OK;
    }

    bool Submit(const BYTE* pcm, UINT32 bytes) override {
        // Only whole sample frames go to the device: with a block align of 4, 4098 bytes become
        // 4096 and the last 2 are dropped. Less than one frame is refused, while an empty submit
        // counts as success.
        const UINT32 whole = bytes - bytes % format_.nBlockAlign;
        if (whole == 0) return bytes == 0;
        std::lock_guard<std::mutex> hold(lock_);
        RetireDone();
        // Each block on its own: the device holds its header's address until it is done.
        std::unique_ptr<Block> block(new (std::nothrow) Block);
        if (!block) return false;
        block->pcm.reset(new (std::nothrow) BYTE[whole]);
        if (!block->pcm) return false;
        std::memcpy(block->pcm.get(), pcm, whole);
        block->header.lpData = reinterpret_cast<LPSTR>(block->pcm.get());
        block->header.dwBufferLength = whole;
        if (wave_.prepare(device_, &block->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return false;
        try {
            blocks_.push_back(std::move(block));
        } catch (...) {
            // A push_back that throws leaves block unmoved, so its header can still be unprepared
            // here.
            wave_.unprepare(device_, &block->header, sizeof(WAVEHDR));
            return false;
        }
        if (wave_.write(device_, &blocks_.back()->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            wave_.unprepare(device_, &blocks_.back()->header, sizeof(WAVEHDR));
            // Taken off directly rather than through Retire, since its bytes were never added to
            // queuedBytes_.
            blocks_.pop_back();
            return false;
        }
        queuedBytes_ += whole;
        return true;
    }

    LONGLONG Queued() override {
        std::lock_guard<std::mutex> hold(lock_);
        RetireDone();
        // Bytes to 100-nanosecond units: at 176400 bytes a second, 88200 queued bytes give
        // 5000000, half a second.
        return static_cast<LONGLONG>(queuedBytes_ * 10000000ULL / format_.nAvgBytesPerSec);
    }

    bool Played(LONGLONG* played) override {
        // The blocks the device has given back: it marks them done as it hands them on to the mixer.
        std::lock_guard<std::mutex> hold(lock_);
        RetireDone();
        *played = static_cast<LONGLONG>(retiredBytes_ * 10000000ULL / format_.nAvgBytesPerSec);
        return true;
    }

    void Start() override { wave_.restart(device_); }
    void Stop() override { wave_.pause(device_); }
    void Flush() override {
        // A reset marks every block done and leaves the device playing: held again, as Stop left it.
        wave_.reset(device_);
        wave_.pause(device_);
        std::lock_guard<std::mutex> hold(lock_);
        RetireDone();
        // Cleared after RetireDone, which has just added the flushed blocks to this count.
        retiredBytes_ = 0;
    }

    HRESULT SetLevel(float level) override {
        // Scales 0.0 to 1.0 onto 16 bits, rounded: 0.5 gives 0x8000 and 1.0 gives 0xFFFF. The same
        // value goes into the low word (left) and the high word (right).
        const DWORD channel = static_cast<DWORD>(level * 0xFFFF + 0.5f) & 0xFFFF;
        return wave_.setVolume(device_, channel | (channel << 16)) == MMSYSERR_NOERROR ? S_OK : E_FAIL;
    }
    float Level() override {
        DWORD volume = 0;
        if (wave_.getVolume(device_, &volume) != MMSYSERR_NOERROR) return 0.0f;
        // Reads the left channel only, as SetLevel writes both alike.
        return static_cast<float>(volume & 0xFFFF) / 0xFFFF;
    }
    const char* Kind() const override { return "waveOut"; }

private:
    // Blocks finish in order: the front ones marked done are given back.
    void RetireDone() {
        while (!blocks_.empty() && (blocks_.front()->header.dwFlags & WHDR_DONE)) Retire();
    }
    // Needs a non-empty queue, and lock_ already held by the caller: the mutex is not recursive.
    // The header is unprepared before pop_front frees it together with its samples.
    void Retire() {
        Block& block = *blocks_.front();
        wave_.unprepare(device_, &block.header, sizeof(WAVEHDR));
        queuedBytes_ -= block.header.dwBufferLength;
        retiredBytes_ += block.header.dwBufferLength;
        blocks_.pop_front();
    }

    const WaveFunctions& wave_;
    WAVEFORMATEX format_{};
    HWAVEOUT device_ = nullptr;
    std::mutex lock_;
    std::deque<std::unique_ptr<Block>> blocks_;
    UINT64 queuedBytes_ = 0;
    UINT64 retiredBytes_ = 0;  // since the last flush
};

}  // namespace

HRESULT CreateWaveOutOutput(const WAVEFORMATEX& format, std::unique_ptr<AudioOutput>* out) {
    out->reset();
    const WaveFunctions* wave = LoadWaveFunctions();
    if (!wave) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    std::unique_ptr<WaveOutOutput> output(new (std::nothrow) WaveOutOutput(*wave));
    if (!output) return E_OUTOFMEMORY;
    HRESULT hr = output->Open(format);
    // On failure the new output is destroyed here and *out stays empty.
    if (FAILED(hr)) return hr;
    *out = std::move(output);
    return S_OK;
}
