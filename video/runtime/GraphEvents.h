// Turning the graph's events into the play state and position mark that the conditions read.
#pragma once

#include <windows.h>

#include "records/VideoRunData.h"

// Handles one WM_GRAPHNOTIFY message: fetches waiting events until one of them ends the handling.
// notifyTag is the message's lParam (GRAPHNOTIFY_AFTER_SEEK after a seek or a show).
void HandleGraphNotify(VideoRunData& record, LPARAM notifyTag);

// Shows the video window again and fits it to the player window, when there is one to show.
void RefreshVideoWindow(VideoRunData& record);
