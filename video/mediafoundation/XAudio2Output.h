// Sound through XAudio2 (xaudio2_9, else xaudio2_8, loaded at run time): one engine and one source
// voice a player. Its volume is the voice's own, exact.
#pragma once

#include "mediafoundation/AudioOutput.h"

// S_OK with *out set; the load or creation failure otherwise (XAudio2 missing: ERROR_MOD_NOT_FOUND).
HRESULT CreateXAudio2Output(const WAVEFORMATEX& format, std::unique_ptr<AudioOutput>* out);
