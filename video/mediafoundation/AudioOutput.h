// Where a player's decoded sound goes: a queue of PCM buffers on an audio device, started and
// stopped with the player's clock. Submit is called on the reader's thread, the rest under the
// player's lock from any of its threads; no call waits on the device's own thread.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <memory>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Queues a copy of bytes of PCM; false when the device refused it.
    virtual bool Submit(const BYTE* pcm, UINT32 bytes) = 0;
    // What is queued and not played yet, in 100 ns.
    virtual LONGLONG Queued() = 0;
    // How much the device counts as played since the last flush, in 100 ns: a count to follow the
    // device's rate by, which may run a constant time ahead of what is heard. false when the device
    // tells none.
    virtual bool Played(LONGLONG* played) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;  // holds what is queued
    virtual void Flush() = 0;  // drops what is queued
    // The linear level, 0 to 1, as the device holds it.
    virtual HRESULT SetLevel(float level) = 0;
    virtual float Level() = 0;
    virtual const char* Kind() const = 0;
};

enum class AudioDevicePreference { Any, WaveOutOnly };

// XAudio2 where the system has it, else waveOut. MF_E_NO_AUDIO_PLAYBACK_DEVICE when the system has
// no device to play on.
HRESULT CreateAudioOutput(const WAVEFORMATEX& format, AudioDevicePreference preference,
                          std::unique_ptr<AudioOutput>* out);
