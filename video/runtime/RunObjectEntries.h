// The run-time entry points of a video object, as the host calls them. Creation and the open actions
// call the display step directly too.
#pragma once

#include <windows.h>

#include "HostRecords.h"
#include "records/VideoEditData.h"
#include "records/VideoRunData.h"

extern "C" {
LRESULT MFX_CALL CreateRunObject(VideoRunData* record, VideoEditData* editData, void* creation);
LRESULT MFX_CALL DestroyRunObject(VideoRunData* record, LPARAM unused);
LRESULT MFX_CALL HandleRunObject(VideoRunData* record);
LRESULT MFX_CALL DisplayRunObject(VideoRunData* record);
// The procedure of the "VidPlayer" window class.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
