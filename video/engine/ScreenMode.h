// Switching the video between the player window and full screen.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/VideoRunData.h"

// 0 while the video shows in a player window; the mode last set (OATRUE, -1) while full screen.
// One value for every video object of the application.
extern int32_t CurrentScreenMode;

// Every new graph with video starts in the player window.
inline void ResetScreenMode() { CurrentScreenMode = 0; }

// mode 0: back to the player window; anything else: full screen. 0 when done (or nothing to do),
// -1 without a video graph or when the last call did not answer S_OK, or the HRESULT of a failing
// step.
HRESULT SetScreenMode(int32_t mode, VideoRunData& record);
