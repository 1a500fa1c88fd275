// Choosing the seeking time format of a freshly built graph.
#pragma once

#include <windows.h>

#include "records/VideoRunData.h"

// 0 when the seeking interface takes the format (S_OK only); -1 otherwise, and -1 without pMS.
int UseTimeFormat(VideoRunData& record, GUID format);

// Frames with "Frame mode", media time without.
GUID OptionTimeFormat(const VideoRunData& record);
