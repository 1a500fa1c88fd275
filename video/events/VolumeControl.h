// The object's volume, 0 (silent) to 100 (full), against the audio interface's hundredths of a
// decibel, -10000 to 0.
#pragma once

#include <windows.h>

#include <cstdint>

#include "HostRecords.h"
#include "records/VideoRunData.h"

// (volume - 100) x 100, saturating where the 32-bit product would not fit.
long VolumeToAudio(int32_t volume);
// (audio + 10000) / 100, truncated toward zero.
int32_t AudioToVolume(long audio);

// Action 35, "Set Volume to %0".
LRESULT MFX_CALL ActionSetVolume(void* record, LPARAM param1, LPARAM param2);

// Refreshes rvidVolume from the audio interface; a refused read keeps the stored value.
void ReadVolume(VideoRunData& record);
