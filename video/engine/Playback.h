// Running, pausing, stopping and seeking the media graph, and reading positions, lengths and the
// frame rate in frames (TIME_FORMAT_FRAME) or milliseconds (any other format, TIME_FORMAT_MEDIA_TIME).
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/VideoRunData.h"

// How long a state query waits for the graph.
constexpr DWORD STATE_WAIT_MS = 500;

int PlayMedia(VideoRunData& record);   // 0; -1 without pMC
int PauseMedia(VideoRunData& record);  // 0; -1 without pMC
// Rewinds and leaves the graph paused on the first frame with rvidPlayState 0. 0; -1 without pMC/pMS.
int StopMedia(VideoRunData& record);
// position: a frame number (truncated) or seconds. 0; -1 on any failure.
int SeekMedia(VideoRunData& record, GUID format, double position);
// A frame number, or milliseconds with fraction; -1.0 on failure. In frames it also refreshes
// rvidTotalFrames with the stop frame.
double GetMediaPosition(VideoRunData& record, GUID format);
// Frames, or milliseconds truncated toward zero; -1 on failure.
int32_t GetMediaLength(VideoRunData& record, GUID format);
// Frames per second; 0.0 when the video gives no time per frame.
double GetFrameRate(VideoRunData& record);
// How a freshly built graph is given its time format.
enum class TimeFormatChoice {
    SetIt,    // SetTimeFormat: 0 for S_OK, -1 for any other answer and without pMS
    AskOnly,  // IsFormatSupported: -1 only for an explicit S_FALSE; 0 otherwise and without pMS
};

int ChooseTimeFormat(VideoRunData& record, GUID format, TimeFormatChoice choice);
