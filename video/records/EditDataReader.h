// Takes over the setup record at the start of each creation: the run-time reads the options from
// the instance record afterwards, never from the edit data again.
#pragma once

#include <windows.h>

#include "VideoEditData.h"
#include "VideoRunData.h"

// File name, size, options, keep-aspect and visibility flags.
void ReadEditData(VideoRunData& record, const VideoEditData& editData);

// Extended style of the player window for these options: each border bit adds its own edge.
DWORD PlayerWindowExStyle(uint16_t options);
