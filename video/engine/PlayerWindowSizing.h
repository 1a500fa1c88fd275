// Sizing of the player window and of the graph's video window inside it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/VideoRunData.h"

// Where InitVideoWindow parks the player window until the next display or placement moves it.
constexpr int PLAYER_PARK_X = 1600;
constexpr int PLAYER_PARK_Y = 1600;
// The player window's size for media without video.
constexpr int PLAYER_NO_VIDEO_SIZE = 32;

// The largest rectangle of the video's proportions inside width x height, centred, as left, top,
// width and height (in right and bottom).
RECT AspectRectangle(long width, long height, long videoWidth, long videoHeight);

// Sizes the player window to the native video size x multiplier / divisor plus the window edges,
// parked at (1600, 1600). 1 without pBV or pVW; else the HRESULT of the last video-window call.
HRESULT InitVideoWindow(VideoRunData& record, int32_t multiplier, int32_t divisor);

// Makes the graph's video window a child of the player window (style WS_CHILD | WS_CLIPSIBLINGS |
// WS_CLIPCHILDREN) that sends its mouse and keyboard messages there. Needs pVW. S_OK, or the
// HRESULT of the first call that fails.
HRESULT AttachVideoWindow(VideoRunData& record);

// A new video's first showing: InitVideoWindow at 1:1, then the video window brought forward.
// Needs pVW. The result of the step that failed, else that of the last step.
HRESULT ShowVideoAtNativeSize(VideoRunData& record);

// Makes the window 32 by 32 where it stands. Always 0.
int InitPlayerWindow(HWND window);

// Lays the video window over the player window's whole client area. With rvidKeepAspect 1 the
// picture keeps the video's proportions, centred, the border colour filling the bars; with 0 it is
// stretched. 1 without pVW; else the HRESULT of the video-window call.
HRESULT FitVideoToWindow(VideoRunData& record);

// The colour around the picture (a host colour value, 0x00BBGGRR). Nothing without pVW.
void SetBorderColor(int32_t colour, VideoRunData& record);
