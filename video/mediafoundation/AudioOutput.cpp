/*
 * Picks the sound interface: XAudio2 first unless the caller wants waveOut only, then waveOut if
 * XAudio2 failed for a reason other than a missing device.
 */
#include "mediafoundation/AudioOutput.h"

#include <mferror.h>

#include "mediafoundation/WaveOutOutput.h"
#include "mediafoundation/XAudio2Output.h"

HRESULT CreateAudioOutput(const WAVEFORMATEX& format, AudioDevicePreference preference,
                          std::unique_ptr<AudioOutput>* out) {
    HRESULT xaudio = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    if (preference == AudioDevicePreference::Any) {
        xaudio = CreateXAudio2Output(format, out);
        // No device is no device for waveOut either.
        if (SUCCEEDED(xaudio) || xaudio == MF_E_NO_AUDIO_PLAYBACK_DEVICE) return xaudio;
    }
    // From here the caller sees only waveOut's result; XAudio2's error is dropped.
    return CreateWaveOutOutput(format, out);
}
