// Sound through waveOut (winmm, loaded at run time), where XAudio2 is missing. Its position counts
// data handed over, not played, so the player's clock never reads it.
#pragma once

#include "mediafoundation/AudioOutput.h"

HRESULT CreateWaveOutOutput(const WAVEFORMATEX& format, std::unique_ptr<AudioOutput>* out);
